/*
 * Turns the text of a panel configuration into windows and gauges, and collects messages about
 * lines it cannot use instead of stopping at them. A file's bytes are split into numbered lines,
 * stripped of comments and handed one by one to a parser that remembers which section it is in.
 * Key lines then go to the title list or to the window opened last. Titles are matched to windows
 * after the last line, when both are known, and windows and gauges are sorted by number. A parser
 * object serves for one text, since its result is moved out at the end.
 */
#include "panel_config.h"

#include "platform/input_file.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace host {

// The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
// above 127 give where char is signed.
std::string cfg_lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Refuses separators, a colon and a leading dot: "main.bmp" passes, while "..\main.bmp",
// "C:main.bmp" and ".." fail. The test for an empty name comes first because name[0] is read
// afterwards.
bool cfg_plain_name(const std::string& name) {
    return !name.empty() && name.find_first_of("/\\:") == std::string::npos && name[0] != '.';
}

namespace {

constexpr std::uint64_t PANEL_CONFIG_SIZE_MAX = 1u
                                                << 20; // a panel of 100 windows takes some 100 KB

std::string trim(const std::string& s) {
    std::size_t first = s.find_first_not_of(" \t");
    // A text of blanks has nothing to keep; without this return, substr would get npos as its
    // start and throw.
    if (first == std::string::npos) return {};
    std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

// Lines ended by "\r\n", "\n" or a lone "\r".
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            // Blank lines are kept as empty entries, so that an index plus 1 remains the line
            // number shown in messages.
            lines.push_back(line);
            line.clear();
            // Steps over the '\n' of a pair, so that "a\r\nb" gives two lines and not three.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
        }
    }
    // Keeps a last line that has no line end; a text that does end in one gets no extra empty
    // line.
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A line without its comment: "//" anywhere, ';' at the start or after a blank.
std::string strip_comment(const std::string& line) {
    std::string s = trim(line);
    if (!s.empty() && s[0] == ';') return {};
    std::size_t slashes = s.find("//");
    if (slashes != std::string::npos) s = trim(s.substr(0, slashes));
    // s cannot start with ';' here, so semicolon - 1 stays in range. A ';' inside a word is passed
    // over: "file=a;b.bmp ; main" becomes "file=a;b.bmp".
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
    while (std::getline(in, item, ','))
        items.push_back(trim(item));
    // getline gives no item after a final comma. With this one, "m!g, 1, 2," has four items, and
    // the empty fourth is reported as not a whole number instead of passing unnoticed.
    if (!value.empty() && value.back() == ',') items.emplace_back();
    return items;
}

// Takes the whole text or fails: "12" gives 12, while "12x", an empty text and a number too big
// for int give false. *result counts only after true, as "12x" has already written 12 to it.
bool parse_int(const std::string& text, int* result) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars reads a minus sign but no plus sign.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, *result);
    return ec == std::errc() && end == last && first != last;
}

// from_chars ignores the locale, so the decimal sign is a point. It also accepts "nan" and "inf",
// so the caller has to check the range.
bool parse_number(const std::string& text, double* result) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [end, ec] = std::from_chars(first, last, *result);
    return ec == std::errc() && end == last && first != last;
}

// "window07" -> 7; -1 when the name is not "window" and digits.
int window_number(const std::string& lowered) {
    const std::string prefix = "window";
    if (lowered.size() <= prefix.size() || lowered.compare(0, prefix.size(), prefix) != 0)
        return -1;
    int n = 0;
    return parse_int(lowered.substr(prefix.size()), &n) && n >= 0 && n <= WINDOW_NUMBER_MAX ? n
                                                                                            : -1;
}

// "gauge07" -> 7; -1 when the key is not "gauge" and digits.
int gauge_number(const std::string& lowered) {
    const std::string prefix = "gauge";
    int n = 0;
    if (lowered.size() <= prefix.size() || lowered.compare(0, prefix.size(), prefix) != 0)
        return -1;
    // Gauge numbers have no limit but that of int; a larger one fails in parse_int and gives -1.
    return parse_int(lowered.substr(prefix.size()), &n) && n >= 0 ? n : -1;
}

// State carried from line to line: section_ tells where a key belongs, line_ goes into messages
// and gauges, titles_ waits for finish(). While section_ is window, config_.windows is not empty
// and its last entry is the one being filled.
class config_parser {
public:
    explicit config_parser(const std::string& name) { config_.name = name; }

    panel_config parse(const std::string& text) {
        const std::string BYTE_ORDER_MARK = "\xEF\xBB\xBF"; // a file saved as UTF-8 by Notepad
        // With the mark left in place the first line would not begin with '[', and its section
        // would not be opened.
        std::vector<std::string> lines =
            split_lines(text.compare(0, 3, BYTE_ORDER_MARK) == 0 ? text.substr(3) : text);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            line_ = static_cast<int>(i) + 1;
            std::string s = strip_comment(lines[i]);
            if (!s.empty()) parse_line(s);
        }
        finish();
        // A plain return would copy a member, hence the move; config_ is spent afterwards.
        return std::move(config_);
    }

private:
    // none is the text before the first section, other a section that is skipped; key lines in
    // both are dropped without a message.
    enum class section { none, titles, window, other };

    void problem(const std::string& text) {
        config_.problems.push_back(config_.name + ":" + std::to_string(line_) + ": " + text);
    }

    void parse_line(const std::string& s) {
        if (s.front() == '[') {
            std::size_t close = s.find(']');
            if (close == std::string::npos) {
                problem("section name without ']'");
                // Keys below a broken heading must not land in the window before it.
                section_ = section::other;
                return;
            }
            open_section(trim(s.substr(1, close - 1)));
            return;
        }
        // The first '=' divides the line, so a value may hold more of them: "ident=a=b" has the
        // value "a=b".
        std::size_t equals = s.find('=');
        if (equals == std::string::npos) {
            if (section_ == section::titles || section_ == section::window)
                problem("expected key=value, found '" + s + "'");
            return;
        }
        std::string key = cfg_lower(trim(s.substr(0, equals)));
        std::string value = trim(s.substr(equals + 1));
        if (section_ == section::titles)
            title_line(key, value);
        else if (section_ == section::window)
            window_line(key, value);
    }

    void open_section(const std::string& name) {
        std::string lowered = cfg_lower(name);
        if (lowered == "window titles") {
            section_ = section::titles;
            return;
        }
        int number = window_number(lowered);
        int beyond = 0;
        // window_number gives -1 for "window100" just as for "views". Reading the digits again
        // tells them apart, so that the window beyond the limit gets a message.
        if (number < 0 && lowered.rfind("window", 0) == 0 &&
            parse_int(lowered.substr(6), &beyond) && beyond > WINDOW_NUMBER_MAX) {
            problem("[" + name + "]: windows are numbered 0 to " +
                    std::to_string(WINDOW_NUMBER_MAX) + "; this section is left out");
            section_ = section::other;
            return;
        }
        if (number < 0) {
            section_ = section::other; // [Views], [Default View], [Color] ...: not the host's
            return;
        }
        section_ = section::window;
        // Compared by number, so [Window1] repeats [Window01]. Going to section::other keeps the
        // keys of the second section from changing the first window.
        for (const cfg_window& w : config_.windows) {
            if (w.number == number) {
                problem("[" + name + "] appears a second time; this section is left out");
                section_ = section::other;
                return;
            }
        }
        cfg_window window;
        window.number = number;
        // The section's name stands as the title until finish() finds a listed one.
        window.title = name;
        config_.windows.push_back(window);
    }

    void title_line(const std::string& key, const std::string& value) {
        int number = window_number(key);
        if (number < 0) {
            problem("'" + key + "' is not a window name (Window00, Window01 ...)");
            return;
        }
        // Kept aside because the window's section may come later. Of a number listed twice the
        // last title holds, as finish() applies them in order.
        titles_.emplace_back(number, value);
    }

    void window_line(const std::string& key, const std::string& value) {
        cfg_window& w = config_.windows.back();
        if (key == "file") {
            w.file = value;
        } else if (key == "size_mm") {
            std::vector<std::string> items = split_list(value);
            double mm = 0;
            // The first item counts: "356, 200" gives 356. The negated range test also turns away
            // NaN, for which both comparisons are false.
            if (items.empty() || !parse_number(items[0], &mm) ||
                !(mm >= SIZE_MM_MIN && mm <= SIZE_MM_MAX))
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
            if (value == "0" || value == "1")
                w.visible = value == "1";
            else
                problem("visible must be 0 or 1, found '" + value + "'");
        } else if (key == "ident") {
            w.ident = value;
        } else if (int number = gauge_number(key); number >= 0) {
            gauge_line(w, number, key, value);
        }
        // Other keys of the simulator's format (zorder, nomenu, ...) change nothing here.
    }

    void gauge_line(cfg_window& w, int number, const std::string& key, const std::string& value) {
        // Looks among accepted lines: one refused below never enters w.gauges, so a later line
        // with the same number can still take its place.
        for (const cfg_gauge& earlier : w.gauges) {
            if (earlier.number == number) {
                problem(key + " appears a second time; the first (line " +
                        std::to_string(earlier.line) + ") holds");
                return;
            }
        }
        std::vector<std::string> items = split_list(value);
        if (items.size() < 3 || items.size() > 5) {
            problem(key + " needs module!gauge, x, y[, width[, height]], found '" + value + "'");
            return;
        }
        // Filled aside and added at the very end, so that a line refused halfway leaves no partly
        // read gauge in the window.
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
        if (!cfg_plain_name(g.module)) {
            problem(key + ": module '" + g.module + "' must be a file name in the gauges folder");
            return;
        }
        // Item i goes to field i - 1: items[1] is x, items[4] is height. Fields without an item
        // keep 0, which means not given.
        int* fields[] = {&g.x, &g.y, &g.width, &g.height};
        static const char* field_names[] = {"x", "y", "width", "height"};
        for (std::size_t i = 1; i < items.size(); ++i) {
            if (!parse_int(items[i], fields[i - 1])) {
                problem(key + ": " + field_names[i - 1] + " '" + items[i] +
                        "' is not a whole number");
                return;
            }
            // Positions and sizes are pixels of the window's picture: bounded, so that the
            // placement's arithmetic never overflows.
            const int read = *fields[i - 1];
            const std::string found = ", found '" + items[i] + "'";
            // Items 3 and 4 are width and height. A written 0 is refused because 0 already stands
            // for a size not given.
            if (i >= 3 && read <= 0) {
                problem(key + ": " + field_names[i - 1] + " must be above 0" + found);
                return;
            }
            if (read < -PANEL_COORDINATE_MAX || read > PANEL_COORDINATE_MAX) {
                problem(
                    key + ": " + field_names[i - 1] + " must be " +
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
            const int number =
                listed; // a plain variable: lambdas cannot capture bindings in clang 14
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
        // The layout takes the screen's size from the first window, so the lowest number has to
        // come first, whatever the order of the sections.
        std::stable_sort(
            config_.windows.begin(), config_.windows.end(),
            [](const cfg_window& a, const cfg_window& b) { return a.number < b.number; });
        // The order of the list is the drawing order: gauge02 written above gauge01 still ends up
        // after it, and so on top.
        for (cfg_window& w : config_.windows)
            std::stable_sort(
                w.gauges.begin(), w.gauges.end(),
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
    // The message concerns the file as a whole, so it carries no line number, and the bytes are
    // not parsed.
    if (!file.problem.empty()) {
        panel_config config;
        config.name = path;
        config.problems.push_back(path + ": cannot read the panel configuration: " + file.problem);
        return config;
    }
    return panel_config_parse(file.bytes, path);
}

} // namespace host
