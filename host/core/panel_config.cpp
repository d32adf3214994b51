#include "panel_config.h"

#include "bmp/bmp.h"

#include "picture.h"
#include "platform/input_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace host {
namespace {

constexpr std::uint32_t MISSING_PICTURE_GREY = 0x505050;
constexpr std::uint32_t SCREEN_COLOUR = 0x1C2A3A; // where no window is open: the view outside
constexpr int MISSING_PICTURE_WIDTH = 640, MISSING_PICTURE_HEIGHT = 480;
constexpr std::uint64_t PANEL_CONFIG_SIZE_MAX = 1u << 20; // a panel of 100 windows takes some 100 KB
constexpr std::uint64_t PICTURE_MEMORY_MAX = 1u << 30;  // the windows' pictures together, decoded (4 at the largest)

std::string trim(const std::string& s) {
    std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::uint64_t image_bytes(const image& picture) {
    return std::uint64_t{4} * static_cast<std::uint64_t>(picture.width) * static_cast<std::uint64_t>(picture.height);
}

// The file a picture's name reaches, links followed: pictures are shared by it as well as by
// name, so that links to one file make one copy. "" when it cannot be found.
std::string picture_file(const std::string& panel_folder, const std::string& file) {
    std::error_code ec;
    const std::filesystem::path real = std::filesystem::canonical(std::filesystem::path(panel_folder) / file, ec);
    return ec ? std::string() : real.string();
}

// Keeps a picture read for a window under its name and its file, and counts its bytes.
std::shared_ptr<const image> keep_picture(std::map<std::string, std::shared_ptr<const image>>& pictures,
                                          std::uint64_t& bytes, const std::string& name, const std::string& file,
                                          std::shared_ptr<const image> picture) {
    bytes += image_bytes(*picture);
    if (!file.empty()) pictures[file] = picture;
    return pictures[name] = std::move(picture);
}

// Lines ended by "\r\n", "\n" or a lone "\r".
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A line without its comment: "//" anywhere, ';' at the start or after a blank.
std::string strip_comment(const std::string& line) {
    std::string s = trim(line);
    if (!s.empty() && s[0] == ';') return {};
    std::size_t slashes = s.find("//");
    if (slashes != std::string::npos) s = trim(s.substr(0, slashes));
    std::size_t semicolon = s.find(';');
    while (semicolon != std::string::npos && s[semicolon - 1] != ' ' && s[semicolon - 1] != '\t')
        semicolon = s.find(';', semicolon + 1);
    if (semicolon != std::string::npos) s = trim(s.substr(0, semicolon));
    return s;
}

std::vector<std::string> split_list(const std::string& value) {
    std::vector<std::string> items;
    std::stringstream in(value);
    std::string item;
    while (std::getline(in, item, ',')) items.push_back(trim(item));
    if (!value.empty() && value.back() == ',') items.emplace_back();
    return items;
}

bool parse_int(const std::string& text, int* result) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, *result);
    return ec == std::errc() && end == last && first != last;
}

bool parse_number(const std::string& text, double* result) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, *result);
    return ec == std::errc() && end == last && first != last;
}

// "window07" -> 7; -1 when the name is not "window" and digits.
int window_number(const std::string& lowered) {
    const std::string prefix = "window";
    if (lowered.size() <= prefix.size() || lowered.compare(0, prefix.size(), prefix) != 0) return -1;
    int n = 0;
    return parse_int(lowered.substr(prefix.size()), &n) && n >= 0 && n <= WINDOW_NUMBER_MAX ? n : -1;
}

// "gauge07" -> 7; -1 when the key is not "gauge" and digits.
int gauge_number(const std::string& lowered) {
    const std::string prefix = "gauge";
    int n = 0;
    if (lowered.size() <= prefix.size() || lowered.compare(0, prefix.size(), prefix) != 0) return -1;
    return parse_int(lowered.substr(prefix.size()), &n) && n >= 0 ? n : -1;
}

// Module and picture names stay inside their folders: a plain file name, no separators.
bool is_plain_name(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name[0] != '.';
}

class config_parser {
public:
    explicit config_parser(const std::string& name) { config_.name = name; }

    panel_config parse(const std::string& text) {
        const std::string BYTE_ORDER_MARK = "\xEF\xBB\xBF"; // a file saved as UTF-8 by Notepad
        std::vector<std::string> lines =
            split_lines(text.compare(0, 3, BYTE_ORDER_MARK) == 0 ? text.substr(3) : text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            line_ = static_cast<int>(i) + 1;
            std::string s = strip_comment(lines[i]);
            if (!s.empty()) parse_line(s);
        }
        finish();
        return std::move(config_);
    }

private:
    enum class section { none, titles, window, other };

    void problem(const std::string& text) {
        config_.problems.push_back(config_.name + ":" + std::to_string(line_) + ": " + text);
    }

    void parse_line(const std::string& s) {
        if (s.front() == '[') {
            std::size_t close = s.find(']');
            if (close == std::string::npos) {
                problem("section name without ']'");
                section_ = section::other;
                return;
            }
            open_section(trim(s.substr(1, close - 1)));
            return;
        }
        std::size_t equals = s.find('=');
        if (equals == std::string::npos) {
            if (section_ == section::titles || section_ == section::window)
                problem("expected key=value, found '" + s + "'");
            return;
        }
        std::string key = lower(trim(s.substr(0, equals)));
        std::string value = trim(s.substr(equals + 1));
        if (section_ == section::titles) title_line(key, value);
        else if (section_ == section::window) window_line(key, value);
    }

    void open_section(const std::string& name) {
        std::string lowered = lower(name);
        if (lowered == "window titles") {
            section_ = section::titles;
            return;
        }
        int number = window_number(lowered);
        int beyond = 0;
        if (number < 0 && lowered.rfind("window", 0) == 0 && parse_int(lowered.substr(6), &beyond) &&
            beyond > WINDOW_NUMBER_MAX) {
            problem("[" + name + "]: windows are numbered 0 to " + std::to_string(WINDOW_NUMBER_MAX) +
                    "; this section is left out");
            section_ = section::other;
            return;
        }
        if (number < 0) {
            section_ = section::other; // [Views], [Default View], [Color] ...: not the host's
            return;
        }
        section_ = section::window;
        for (const cfg_window& w : config_.windows) {
            if (w.number == number) {
                problem("[" + name + "] appears a second time; this section is left out");
                section_ = section::other;
                return;
            }
        }
        cfg_window window;
        window.number = number;
        window.title = name;
        config_.windows.push_back(window);
    }

    void title_line(const std::string& key, const std::string& value) {
        int number = window_number(key);
        if (number < 0) {
            problem("'" + key + "' is not a window name (Window00, Window01 ...)");
            return;
        }
        titles_.emplace_back(number, value);
    }

    void window_line(const std::string& key, const std::string& value) {
        cfg_window& w = config_.windows.back();
        if (key == "file") {
            w.file = value;
        } else if (key == "size_mm") {
            std::vector<std::string> items = split_list(value);
            double mm = 0;
            if (items.empty() || !parse_number(items[0], &mm) || !(mm >= SIZE_MM_MIN && mm <= SIZE_MM_MAX))
                problem("size_mm needs a width in millimetres, 1 to 100000, found '" + value + "'");
            else
                w.size_mm = mm;
        } else if (key == "position") {
            int position = 0;
            if (!parse_int(value, &position) || position < 0 || position > 8)
                problem("position must be 0 to 8, found '" + value + "'");
            else
                w.position = position;
        } else if (key == "visible") {
            if (value == "0" || value == "1") w.visible = value == "1";
            else problem("visible must be 0 or 1, found '" + value + "'");
        } else if (key == "ident") {
            w.ident = value;
        } else if (int number = gauge_number(key); number >= 0) {
            gauge_line(w, number, key, value);
        }
        // Other keys of the simulator's format (zorder, nomenu, ...) change nothing here.
    }

    void gauge_line(cfg_window& w, int number, const std::string& key, const std::string& value) {
        for (const cfg_gauge& earlier : w.gauges) {
            if (earlier.number == number) {
                problem(key + " appears a second time; the first (line " + std::to_string(earlier.line) +
                        ") holds");
                return;
            }
        }
        std::vector<std::string> items = split_list(value);
        if (items.size() < 3 || items.size() > 5) {
            problem(key + " needs module!gauge, x, y[, width[, height]], found '" + value + "'");
            return;
        }
        cfg_gauge g;
        g.key = key;
        g.number = number;
        g.line = line_;
        std::size_t bang = items[0].find('!');
        if (bang == std::string::npos) {
            problem(key + ": '" + items[0] + "' is not module!gauge");
            return;
        }
        g.module = trim(items[0].substr(0, bang));
        g.gauge_name = trim(items[0].substr(bang + 1));
        if (g.module.empty() || g.gauge_name.empty()) {
            problem(key + ": '" + items[0] + "' names no module or no gauge");
            return;
        }
        if (!is_plain_name(g.module)) {
            problem(key + ": module '" + g.module + "' must be a file name in the gauges folder");
            return;
        }
        int* fields[] = {&g.x, &g.y, &g.width, &g.height};
        static const char* field_names[] = {"x", "y", "width", "height"};
        for (std::size_t i = 1; i < items.size(); ++i) {
            if (!parse_int(items[i], fields[i - 1])) {
                problem(key + ": " + field_names[i - 1] + " '" + items[i] + "' is not a whole number");
                return;
            }
            // Positions and sizes are pixels of the window's picture: bounded, so that the
            // placement's arithmetic never overflows.
            const int read = *fields[i - 1];
            const std::string found = ", found '" + items[i] + "'";
            if (i >= 3 && read <= 0) {
                problem(key + ": " + field_names[i - 1] + " must be above 0" + found);
                return;
            }
            if (read < -PANEL_COORDINATE_MAX || read > PANEL_COORDINATE_MAX) {
                problem(key + ": " + field_names[i - 1] + " must be " +
                        (i >= 3 ? "at most " : "-" + std::to_string(PANEL_COORDINATE_MAX) + " to ") +
                        std::to_string(PANEL_COORDINATE_MAX) + found);
                return;
            }
        }
        w.gauges.push_back(g);
    }

    void finish() {
        line_ = 0;
        for (const auto& [listed, title] : titles_) {
            const int number = listed; // a plain variable: lambdas cannot capture bindings in clang 14
            auto it = std::find_if(config_.windows.begin(), config_.windows.end(),
                                   [&](const cfg_window& w) { return w.number == number; });
            if (it == config_.windows.end()) {
                char name[32];
                std::snprintf(name, sizeof name, "Window%02d", number);
                config_.problems.push_back(config_.name + ": " + name +
                                           " is listed in [Window Titles] but has no section");
            } else {
                it->title = title;
            }
        }
        std::stable_sort(config_.windows.begin(), config_.windows.end(),
                         [](const cfg_window& a, const cfg_window& b) { return a.number < b.number; });
        for (cfg_window& w : config_.windows)
            std::stable_sort(w.gauges.begin(), w.gauges.end(),
                             [](const cfg_gauge& a, const cfg_gauge& b) { return a.number < b.number; });
    }

    panel_config config_;
    section section_ = section::none;
    int line_ = 0;
    std::vector<std::pair<int, std::string>> titles_;
};

} // namespace

panel_config panel_config_parse(const std::string& text, const std::string& name) {
    return config_parser(name).parse(text);
}

panel_config panel_config_read(const std::string& path) {
    const platform::input_file file = platform::input_file_read(path, PANEL_CONFIG_SIZE_MAX);
    if (!file.problem.empty()) {
        panel_config config;
        config.name = path;
        config.problems.push_back(path + ": cannot read the panel configuration: " + file.problem);
        return config;
    }
    return panel_config_parse(file.bytes, path);
}

// ---------------------------------------------------------------------------------------------
// Pictures

bool bmp_read(const std::string& path, image* result, std::string* error) {
    bmp::image picture;
    if (!bmp::read(path, &picture, error)) return false;
    image out(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) out.at(x, y) = picture.colour(x, y);
    *result = std::move(out);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The built panel

panel_layout::panel_layout(panel& host, const panel_config& config, const std::string& panel_folder)
    : host_(host), problems_(config.problems) {
    std::map<std::string, std::shared_ptr<const image>> pictures; // by file: one copy each
    std::uint64_t picture_bytes = 0;                               // all of them together
    for (const cfg_window& wc : config.windows) {
        panel_window window;
        window.config = wc;
        std::string why;
        if (wc.file.empty()) {
            problem(config.name + ": " + wc.title + " names no background picture (file=)");
        } else if (!is_plain_name(wc.file)) {
            problem(config.name + ": " + wc.title + ": picture '" + wc.file +
                    "' must be a file name in the folder of the panel configuration");
        } else if (auto known = pictures.find(lower(wc.file)); known != pictures.end()) {
            window.background = known->second;
        } else if (auto same = pictures.find(picture_file(panel_folder, wc.file)); same != pictures.end() && !same->first.empty()) {
            window.background = pictures[lower(wc.file)] = same->second;
        } else {
            auto picture = std::make_shared<image>();
            if (!bmp_read((std::filesystem::path(panel_folder) / wc.file).string(), picture.get(), &why))
                problem(why);
            else if (const std::uint64_t bytes = image_bytes(*picture); bytes > PICTURE_MEMORY_MAX - picture_bytes)
                problem(config.name + ": " + wc.title + ": picture '" + wc.file + "' (" + std::to_string(picture->width) +
                        " x " + std::to_string(picture->height) + ") would take the panel's pictures past " +
                        std::to_string(PICTURE_MEMORY_MAX >> 20) + " MB; it is not shown");
            else
                window.background = keep_picture(pictures, picture_bytes, lower(wc.file),
                                                 picture_file(panel_folder, wc.file), std::move(picture));
        }
        if (window.background == nullptr)
            window.background = std::make_shared<const image>(MISSING_PICTURE_WIDTH, MISSING_PICTURE_HEIGHT,
                                                              MISSING_PICTURE_GREY);
        window.pixels_per_mm = wc.size_mm > 0 ? window.background->width / wc.size_mm : 0;
        windows_.push_back(std::move(window));
        for (const cfg_gauge& line : wc.gauges) place_gauge(host, windows_.back(), line, config.name);
        windows_.back().pieces.resize(windows_.back().gauges.size());
        if (wc.visible) stacking_.push_back(static_cast<int>(windows_.size()) - 1);
    }
    for (std::string& p : host.take_problems()) problem(p);
}

namespace {

// The module as its file is named in the gauges folder: `name` itself when Gauges/<name>.gau
// exists, else the one module whose name differs only in case; `name` when there is none.
std::string module_file_name(const std::string& sim_folder, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(sim_folder) / "Gauges";
    std::error_code ec;
    if (fs::exists(folder / (name + ".gau"), ec)) return name;
    const std::string wanted = lower(name);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        if (file.extension() == ".gau" && lower(file.stem().string()) == wanted) return file.stem().string();
    }
    return name;
}

// The gauge of that name in a module: the name as written, else the one that differs only in case.
gauge_header* gauge_named(gauge_linkage& linkage, const std::string& wanted, std::string* held) {
    gauge_header* by_case = nullptr;
    for (gauge_header* h : linkage.gauges) { // the loader saw the list closed inside the record
        if (h == nullptr) break;
        std::string name = h->name ? h->name : "";
        if (name == wanted) return h;
        if (by_case == nullptr && lower(name) == lower(wanted)) by_case = h;
        *held += (held->empty() ? "\"" : ", \"") + name + "\"";
    }
    return by_case;
}

} // namespace

void panel_layout::place_gauge(panel& host, panel_window& window, const cfg_gauge& line,
                               const std::string& config_name) {
    const std::string where = config_name + ":" + std::to_string(line.line) + ": ";
    const std::string module = module_file_name(host.sim_folder(), line.module);
    if (host.find(module) != nullptr) {
        problem(where + "module " + module + " is on the panel already; it holds one gauge, "
                "shown once");
        return;
    }
    gauge_instance* gauge = nullptr;
    try {
        gauge = &host.load(module);
    } catch (const host_error& e) {
        problem(where + e.what());
        return;
    }
    std::string held;
    gauge_header* header = gauge_named(*gauge->linkage, line.gauge_name, &held);
    if (header == nullptr) {
        problem(where + gauge->path + " holds no gauge named \"" + line.gauge_name + "\" (it holds " +
                held + ")");
        host.unload(*gauge);
        return;
    }
    gauge->header = header;
    gauge->x = line.x;
    gauge->y = line.y;
    gauge->width = line.width;
    if (gauge->width == 0 && window.pixels_per_mm > 0) {
        double width = std::round(header->size_x_mm * window.pixels_per_mm);
        if (!(width <= PANEL_COORDINATE_MAX)) {
            problem(where + "the gauge's " + std::to_string(header->size_x_mm) + " mm make " +
                    std::to_string(width) + " pixels, beyond " + std::to_string(PANEL_COORDINATE_MAX) +
                    "; give its width");
            host.unload(*gauge);
            return;
        }
        gauge->width = static_cast<int>(width);
    }
    try {
        host.install(*gauge);
    } catch (const host_error& e) {
        problem(where + e.what());
        host.unload(*gauge);
        return;
    }
    if (line.width == 0 && (window.pixels_per_mm <= 0 || header->size_x_mm == 0))
        host.place(*gauge, line.x, line.y, gauge->gauge_width()); // its own pixel width
    if (line.height > 0) gauge->height = line.height;
    window.gauges.push_back(gauge);
}

bool panel_layout::toggle(int number) {
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        if (windows_[i].config.number != number) continue;
        int index = static_cast<int>(i);
        auto it = std::find(stacking_.begin(), stacking_.end(), index);
        if (it != stacking_.end()) stacking_.erase(it);
        else stacking_.push_back(index);
        return true;
    }
    return false;
}

bool panel_layout::is_open(int index) const {
    return std::find(stacking_.begin(), stacking_.end(), index) != stacking_.end();
}

int panel_layout::screen_width(double scale) const {
    int w = windows_.empty() ? MISSING_PICTURE_WIDTH : windows_[0].background->width;
    return std::max(1, static_cast<int>(std::lround(w * scale)));
}

int panel_layout::screen_height(double scale) const {
    int h = windows_.empty() ? MISSING_PICTURE_HEIGHT : windows_[0].background->height;
    return std::max(1, static_cast<int>(std::lround(h * scale)));
}

double panel_layout::scale_for(int width, int height) const {
    double sx = static_cast<double>(width) / screen_width(1);
    double sy = static_cast<double>(height) / screen_height(1);
    return std::max(0.05, std::min(sx, sy));
}

platform::rect panel_layout::rect_of(int index) const {
    const panel_window& w = windows_[static_cast<std::size_t>(index)];
    int width = std::max(1, static_cast<int>(std::lround(w.background->width * scale_)));
    int height = std::max(1, static_cast<int>(std::lround(w.background->height * scale_)));
    if (w.moved)
        return platform::rect::sized(static_cast<int>(std::lround(w.place.x * scale_)),
                                     static_cast<int>(std::lround(w.place.y * scale_)), width, height);
    int column = w.config.position % 3, row = w.config.position / 3;
    int x = column == 0 ? 0 : column == 1 ? (screen_w_ - width) / 2 : screen_w_ - width;
    int y = row == 0 ? 0 : row == 1 ? (screen_h_ - height) / 2 : screen_h_ - height;
    return platform::rect::sized(x, y, width, height);
}

void panel_layout::move_window(int index, platform::point at) {
    panel_window& w = windows_[static_cast<std::size_t>(index)];
    w.moved = true;
    w.place = at;
    recompose_all();
}

namespace {

// The parts of `a` outside `b`: at most four rectangles.
void subtract(const platform::rect& a, const platform::rect& b, std::vector<platform::rect>& out) {
    const platform::rect cut = a.intersected(b);
    if (cut.empty()) {
        out.push_back(a);
        return;
    }
    const platform::rect parts[] = {{a.left, a.top, a.right, cut.top},
                                    {a.left, cut.bottom, a.right, a.bottom},
                                    {a.left, cut.top, cut.left, cut.bottom},
                                    {cut.right, cut.top, a.right, cut.bottom}};
    for (const platform::rect& part : parts)
        if (!part.empty()) out.push_back(part);
}

// The box holding every rectangle of a list (empty for none).
platform::rect box_of(const std::vector<platform::rect>& rects) {
    platform::rect box;
    for (const platform::rect& r : rects)
        if (!r.empty())
            box = box.empty() ? r
                              : platform::rect{std::min(box.left, r.left), std::min(box.top, r.top),
                                               std::max(box.right, r.right), std::max(box.bottom, r.bottom)};
    return box;
}

// The pixels of a gauge placed at `place` whose boxes meet the part `changed` of its canvas.
platform::rect scaled_part(const platform::rect& changed, const image& canvas, const platform::rect& place) {
    if (changed.empty()) return {};
    auto first = [](int source, int size, int target) {
        return std::max(0, static_cast<int>(static_cast<std::int64_t>(source) * target / size) - 1);
    };
    auto end = [](int source, int size, int target) {
        return std::min(target, static_cast<int>(static_cast<std::int64_t>(source) * target / size) + 2);
    };
    return {place.left + first(changed.left, canvas.width, place.width()),
            place.top + first(changed.top, canvas.height, place.height()),
            place.left + end(changed.right, canvas.width, place.width()),
            place.top + end(changed.bottom, canvas.height, place.height())};
}

// A gauge's rectangle on its window's picture at the screen's scale.
platform::rect scaled_place(const gauge_instance& g, double scale) {
    auto at = [&](int v) { return static_cast<int>(std::lround(v * scale)); };
    return {at(g.x), at(g.y), at(g.x + g.width), at(g.y + g.height)};
}

// `source` scaled to the w x h rectangle at (x, y), only where it falls within `bounds`: the
// scaled piece and where it lies.
piece scaled_within(const image& source, int x, int y, int w, int h, const platform::rect& bounds,
                    bool see_through, platform::rect* at) {
    *at = platform::rect::sized(x, y, w, h).intersected(bounds);
    if (at->empty() || source.width <= 0 || source.height <= 0) {
        *at = {};
        return {};
    }
    const box_filter columns(source.width, w, at->left - x, at->width());
    const box_filter rows(source.height, h, at->top - y, at->height());
    return piece_of(scale_piece(source, columns, rows, see_through));
}

// The rectangles clipped to `bounds`, those that overlap joined into one, so that no screen pixel
// is composed twice.
void merge_overlapping(std::vector<platform::rect>& rects, const platform::rect& bounds) {
    for (platform::rect& r : rects) r = r.intersected(bounds);
    std::erase_if(rects, [](const platform::rect& r) { return r.empty(); });
    for (bool joined = true; joined;) {
        joined = false;
        for (std::size_t i = 0; i < rects.size() && !joined; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !joined; ++j) {
                if (rects[i].intersected(rects[j]).empty()) continue;
                rects[i] = {std::min(rects[i].left, rects[j].left), std::min(rects[i].top, rects[j].top),
                            std::max(rects[i].right, rects[j].right), std::max(rects[i].bottom, rects[j].bottom)};
                rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
            }
    }
}

} // namespace

std::shared_ptr<const image> panel_layout::scaled_background(const std::shared_ptr<const image>& picture,
                                                             int w, int h) {
    auto key = std::make_tuple(picture.get(), w, h);
    auto it = scaled_.find(key);
    if (it != scaled_.end()) return it->second;
    const box_filter columns(picture->width, w, 0, w), rows(picture->height, h, 0, h);
    image piece = scale_piece(*picture, columns, rows, false);
    for (std::uint32_t& c : piece.pixels) c &= 0xFFFFFF;
    return scaled_[key] = std::make_shared<const image>(std::move(piece));
}

platform::rect panel_layout::shown_box(int index, const platform::rect& r) const {
    auto above = std::find(stacking_.begin(), stacking_.end(), index);
    if (above == stacking_.end()) return {};
    const platform::rect on_screen = rect_of(index);
    std::vector<platform::rect> parts{platform::rect{r.left + on_screen.left, r.top + on_screen.top,
                                                     r.right + on_screen.left, r.bottom + on_screen.top}
                                          .intersected({0, 0, screen_w_, screen_h_})},
        rest;
    if (parts[0].empty()) return {};
    for (++above; above != stacking_.end() && !parts.empty(); ++above) {
        rest.clear();
        for (const platform::rect& part : parts) subtract(part, rect_of(*above), rest);
        parts.swap(rest);
    }
    const platform::rect box = box_of(parts);
    if (box.empty()) return {};
    return {box.left - on_screen.left, box.top - on_screen.top, box.right - on_screen.left, box.bottom - on_screen.top};
}

// Which gauges show on the screen: none of a closed window, nor one the windows above cover
// wholly. A gauge that shows again is drawn now if its drawing waited.
void panel_layout::mark_shown() {
    for (std::size_t index = 0; index < windows_.size(); ++index) {
        const bool open = is_open(static_cast<int>(index));
        for (gauge_instance* g : windows_[index].gauges) {
            // What a gauge draws beyond its picture is not followed here: such a gauge shows
            // while its window is open.
            g->shown = open && (g->beyond.width > 0 ||
                                !shown_box(static_cast<int>(index), scaled_place(*g, scale_)).empty());
            if (g->shown) draw_waiting(host_, *g);
        }
    }
}

// Scales a gauge to its place anew when it was drawn since, or moved, or the scale changed, only
// where it shows (what windows above hide waits in `stale`); the screen rectangles it covered and
// covers are marked changed.
void panel_layout::update_piece(panel_window& window, std::size_t index) {
    const gauge_instance& g = *window.gauges[index];
    gauge_piece& piece = window.pieces[index];
    const platform::rect place = scaled_place(g, scale_);
    const bool shown = g.installed && g.canvas.width > 0;
    const int window_index = static_cast<int>(&window - windows_.data());
    const platform::rect on_screen = rect_of(window_index);
    auto mark = [&](const platform::rect& r) {
        if (!r.empty())
            changed_.push_back(platform::rect{r.left + on_screen.left, r.top + on_screen.top,
                                              r.right + on_screen.left, r.bottom + on_screen.top});
    };
    // Scales the parts of the piece again where they show; what stays hidden is kept stale.
    auto rescale = [&](const std::vector<platform::rect>& parts) {
        std::vector<platform::rect> hidden;
        platform::rect scaled;
        for (const platform::rect& part : parts) {
            const platform::rect seen = part.intersected(shown_box(window_index, part));
            if (seen.empty()) {
                hidden.push_back(part);
                continue;
            }
            subtract(part, seen, hidden);
            const box_filter columns(g.canvas.width, place.width(), seen.left - place.left, seen.width());
            const box_filter rows(g.canvas.height, place.height(), seen.top - place.top, seen.height());
            piece.pixels.scale_in(g.canvas, columns, rows, true, seen.left - piece.at.left, seen.top - piece.at.top);
            piece.pixels.find_runs(seen.top - piece.at.top, seen.bottom - piece.at.top);
            scaled = box_of({scaled, seen});
        }
        piece.stale = box_of(hidden);
        mark(scaled);
    };
    const bool same_place = piece.valid && piece.place == place && piece.scale == scale_;
    if (piece.valid == shown && (!shown || (piece.drawing == g.drawings && same_place))) {
        // Nothing drawn since: only what was hidden and shows now.
        if (shown && !piece.stale.empty() && !shown_box(window_index, piece.stale).empty()) rescale({piece.stale});
        return;
    }
    if (shown && same_place && piece.drawing + 1 == g.drawings && g.beyond.width <= 0 &&
        piece.pixels.colour.width == piece.at.width()) {
        // Drawn once since: only the part of the piece over what that drawing changed.
        piece.drawing = g.drawings;
        std::vector<platform::rect> parts;
        for (const platform::rect& changed : g.changed) {
            const platform::rect part = scaled_part(changed, g.canvas, place).intersected(piece.at);
            if (!part.empty()) parts.push_back(part);
        }
        if (!piece.stale.empty()) parts.push_back(piece.stale);
        if (!parts.empty()) rescale(parts);
        return;
    }
    if (piece.valid) {
        mark(piece.at);
        mark(piece.beyond_at);
    }
    piece = gauge_piece{};
    piece.valid = shown;
    if (!shown) return;
    piece.drawing = g.drawings;
    piece.place = place;
    piece.scale = scale_;
    const platform::rect bounds{0, 0, window.scaled->width, window.scaled->height};
    piece.pixels = scaled_within(g.canvas, place.left, place.top, place.width(), place.height(), bounds,
                                 true, &piece.at);
    piece.beyond = beyond_piece(g, place, bounds, &piece.beyond_at);
    mark(piece.at);
    mark(piece.beyond_at);
}

// A window's background within `clip` of the screen, except where a whole run of one of its
// pieces will cover it: those pixels are laid once, by the piece.
void panel_layout::lay_background(const panel_window& w, const platform::rect& on_screen, const platform::rect& clip) {
    struct covered_span {
        int y, left, right;
        bool operator<(const covered_span& o) const { return y != o.y ? y < o.y : left < o.left; }
    };
    thread_local std::vector<covered_span> covered;
    covered.clear();
    for (const gauge_piece& piece : w.pieces) {
        if (!piece.valid) continue;
        const int x0 = on_screen.left + piece.at.left, y0 = on_screen.top + piece.at.top;
        const auto& runs = piece.pixels.runs;
        auto run = std::lower_bound(runs.begin(), runs.end(), clip.top - y0,
                                    [](const piece::run& r, int row) { return r.y < row; });
        for (; run != runs.end() && y0 + run->y < clip.bottom; ++run) {
            if (!run->whole) continue;
            const int left = std::max(x0 + run->x, clip.left), right = std::min(x0 + run->x + run->length, clip.right);
            if (left < right) covered.push_back({y0 + run->y, left, right});
        }
    }
    std::sort(covered.begin(), covered.end());
    auto copy = [&](int y, int left, int right) {
        if (left < right)
            std::memcpy(screen_.row(y) + left, w.scaled->row(y - on_screen.top) + (left - on_screen.left),
                        static_cast<std::size_t>(right - left) * sizeof(std::uint32_t));
    };
    auto span = covered.begin();
    for (int y = clip.top; y < clip.bottom; ++y) {
        int x = clip.left;
        for (; span != covered.end() && span->y == y; ++span) {
            copy(y, x, span->left);
            x = std::max(x, span->right);
        }
        copy(y, x, clip.right);
    }
}

// One rectangle of the screen from the open windows' pieces, bottom window first; each window
// only where no window above it covers the rectangle (a window's picture covers its rectangle).
void panel_layout::compose_rect(const platform::rect& r) {
    std::vector<platform::rect> parts{r}, rest;
    for (auto above = stacking_.rbegin(); above != stacking_.rend(); ++above) {
        rest.clear();
        for (const platform::rect& part : parts) subtract(part, rect_of(*above), rest);
        parts.swap(rest);
    }
    for (const platform::rect& part : parts) fill_rect(screen_, part, SCREEN_COLOUR);
    for (std::size_t i = 0; i < stacking_.size(); ++i) {
        const int index = stacking_[i];
        const panel_window& w = windows_[static_cast<std::size_t>(index)];
        const platform::rect on_screen = rect_of(index);
        // What of the rectangle this window shows: its own part, less the windows above.
        parts.assign(1, on_screen.intersected(r));
        if (parts[0].empty()) continue;
        for (std::size_t j = i + 1; j < stacking_.size() && !parts.empty(); ++j) {
            rest.clear();
            for (const platform::rect& part : parts) subtract(part, rect_of(stacking_[j]), rest);
            parts.swap(rest);
        }
        for (const platform::rect& clip : parts) {
            lay_background(w, on_screen, clip);
            for (const gauge_piece& piece : w.pieces) {
                if (!piece.valid) continue;
                lay_piece(piece.pixels, screen_, on_screen.left + piece.at.left, on_screen.top + piece.at.top, clip);
                lay_piece(piece.beyond, screen_, on_screen.left + piece.beyond_at.left,
                          on_screen.top + piece.beyond_at.top, clip);
            }
        }
    }
}

void panel_layout::recompose_all() { composed_stacking_.clear(); }

void panel_layout::rescale_all() {
    for (panel_window& window : windows_)
        for (gauge_piece& piece : window.pieces) piece = gauge_piece{};
    recompose_all();
}

const image& panel_layout::compose(int width, int height) {
    changed_.clear();
    const int w = std::max(1, width), h = std::max(1, height);
    const bool resized = w != screen_w_ || h != screen_h_ || screen_.width != w;
    screen_w_ = w;
    screen_h_ = h;
    scale_ = scale_for(screen_w_, screen_h_);
    if (resized) {
        screen_ = image(w, h, SCREEN_COLOUR);
        scaled_.clear();
    }
    const bool whole = resized || composed_stacking_ != stacking_;
    mark_shown();
    for (int index : stacking_) {
        panel_window& window = windows_[static_cast<std::size_t>(index)];
        const platform::rect r = rect_of(index);
        window.scaled = scaled_background(window.background, r.width(), r.height());
        for (std::size_t i = 0; i < window.gauges.size(); ++i) update_piece(window, i);
    }
    if (whole) changed_.assign(1, platform::rect{0, 0, w, h});
    merge_overlapping(changed_, platform::rect{0, 0, w, h});
    for (const platform::rect& r : changed_) compose_rect(r);
    composed_stacking_ = stacking_;
    return screen_;
}

void panel_layout::to_gauge(const gauge_instance& gauge, int x, int y, int* gauge_x, int* gauge_y) const {
    *gauge_x = x;
    *gauge_y = y;
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        const auto& list = windows_[i].gauges;
        if (std::find(list.begin(), list.end(), &gauge) == list.end()) continue;
        platform::rect r = rect_of(static_cast<int>(i));
        double wx = (x - r.left + 0.5) / scale_, wy = (y - r.top + 0.5) / scale_;
        double fx = gauge.width > 0 && gauge.gauge_width() > 0
                        ? static_cast<double>(gauge.gauge_width()) / gauge.width : 1.0;
        double fy = gauge.height > 0 && gauge.gauge_height() > 0
                        ? static_cast<double>(gauge.gauge_height()) / gauge.height : 1.0;
        *gauge_x = static_cast<int>(std::floor((wx - gauge.x) * fx));
        *gauge_y = static_cast<int>(std::floor((wy - gauge.y) * fy));
        return;
    }
}

screen_point panel_layout::locate(int x, int y) {
    screen_point result;
    for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
        if (!rect_of(*it).contains(x, y)) continue;
        result.window = *it;
        const auto& gauges = windows_[static_cast<std::size_t>(*it)].gauges;
        for (auto g = gauges.rbegin(); g != gauges.rend(); ++g) {
            int gx = 0, gy = 0;
            to_gauge(**g, x, y, &gx, &gy);
            mouse_hit hit = host_.hit_test(**g, gx, gy);
            bool over = gx >= 0 && gy >= 0 && gx < (*g)->gauge_width() && gy < (*g)->gauge_height();
            if (hit.child != nullptr || (over && result.gauge == nullptr)) {
                result.gauge = *g;
                result.gauge_x = gx;
                result.gauge_y = gy;
                result.hit = hit;
                if (hit.child != nullptr) break;
            }
        }
        return result;
    }
    return result;
}

} // namespace host
