/*
 * Builds the panel's windows from a parsed configuration, loads their gauges into the host, and
 * converts between the screen and a gauge's own pixels. The constructor fills the window list;
 * after that, a second list of indices into it, bottom to top, says which windows are open and
 * what covers what. Composing first fixes the screen size and scale, then hands rectangles,
 * pictures and that order to the compositor. Mouse lookups use the same rectangles and walk the
 * order from the top, so they depend on the size and scale set by the latest composing.
 */
#include "panel_layout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

namespace host {
namespace {

constexpr std::uint32_t MISSING_PICTURE_GREY = 0x505050;
// Also the size of the screen at scale 1 when the panel has no windows.
constexpr int MISSING_PICTURE_WIDTH = 640, MISSING_PICTURE_HEIGHT = 480;
// A picture of 1920 x 1080 counts 8,294,400 bytes, so 129 of that size fit.
constexpr std::uint64_t PICTURE_MEMORY_MAX =
    1u << 30; // the windows' pictures together, decoded (4 at the largest)

// The 64-bit 4 comes first so that the whole product is 64 bits wide: 30000 x 30000 pixels make
// 3,600,000,000 bytes, more than an int holds.
std::uint64_t image_bytes(const image& picture) {
    return std::uint64_t{4} * static_cast<std::uint64_t>(picture.width) *
           static_cast<std::uint64_t>(picture.height);
}

// The file a picture's name reaches, links followed: pictures are shared by it as well as by
// name, so that links to one file make one copy. "" when it cannot be found.
std::string picture_file(const std::string& panel_folder, const std::string& file) {
    std::error_code ec;
    // The form with an error code does not throw for a missing file, which is an ordinary case
    // here.
    const std::filesystem::path real =
        std::filesystem::canonical(std::filesystem::path(panel_folder) / file, ec);
    return ec ? std::string() : real.string();
}

// Keeps a picture read for a window under its name and its file, and counts its bytes.
// It is kept compact: the bytes counted are those of its colours, as the limit reads them.
std::shared_ptr<const compact_picture>
keep_picture(std::map<std::string, std::shared_ptr<const compact_picture>>& pictures,
             std::uint64_t& bytes, const std::string& name, const std::string& file,
             const image& picture) {
    bytes += image_bytes(picture);
    auto kept = std::make_shared<const compact_picture>(picture);
    // A file that could not be resolved gets no key, or the next unresolved one would be taken for
    // the same picture. Paths and names share the map without clashing, since a resolved path
    // holds a separator and a plain name cannot.
    if (!file.empty()) pictures[file] = kept;
    return pictures[name] = std::move(kept);
}

} // namespace

// Trouble with one window or gauge becomes a problem message and the rest of the panel is still
// built. The configuration's own problems come first in the list, the host's last.
panel_layout::panel_layout(panel& host, const panel_config& config, const std::string& panel_folder)
    : host_(host), problems_(config.problems) {
    std::map<std::string, std::shared_ptr<const compact_picture>> pictures; // by file: one each
    std::uint64_t picture_bytes = 0;                                        // all of them together
    for (const cfg_window& wc : config.windows) {
        panel_window window;
        window.config = wc;
        std::string why;
        if (wc.file.empty()) {
            problem(config.name + ": " + wc.title + " names no background picture (file=)");
        } else if (!cfg_plain_name(wc.file)) {
            problem(config.name + ": " + wc.title + ": picture '" + wc.file +
                    "' must be a file name in the folder of the panel configuration");
        } else if (auto known = pictures.find(cfg_lower(wc.file)); known != pictures.end()) {
            window.background = known->second;
        } else if (auto same = pictures.find(picture_file(panel_folder, wc.file));
                   same != pictures.end() && !same->first.empty()) {
            // Entered under this name too, so that the next window using it is served by the first
            // lookup. The lowered name makes names that differ only in case count as one picture.
            window.background = pictures[cfg_lower(wc.file)] = same->second;
        } else {
            auto picture = std::make_shared<image>();
            // The limit is compared with what is left, which cannot underflow because
            // picture_bytes never passes the maximum. With 1000 of 1024 MB taken, a picture of 30
            // MB is refused; the total stays at 1000, so a later one of 20 MB still fits.
            if (!bmp_read((std::filesystem::path(panel_folder) / wc.file).string(), picture.get(),
                          &why))
                problem(why);
            else if (const std::uint64_t bytes = image_bytes(*picture);
                     bytes > PICTURE_MEMORY_MAX - picture_bytes)
                problem(config.name + ": " + wc.title + ": picture '" + wc.file + "' (" +
                        std::to_string(picture->width) + " x " + std::to_string(picture->height) +
                        ") would take the panel's pictures past " +
                        std::to_string(PICTURE_MEMORY_MAX >> 20) + " MB; it is not shown");
            else
                window.background = keep_picture(pictures, picture_bytes, cfg_lower(wc.file),
                                                 picture_file(panel_folder, wc.file), *picture);
        }
        // Each failed branch above arrives here with no picture. The grey one keeps background
        // non-null, which rect_of() and the screen size rely on.
        if (window.background == nullptr)
            window.background = std::make_shared<const compact_picture>(
                image(MISSING_PICTURE_WIDTH, MISSING_PICTURE_HEIGHT, MISSING_PICTURE_GREY));
        // A picture 1424 pixels wide with size_mm=356 gives 4 pixels per millimetre; 0 means that
        // the scale is unknown.
        window.pixels_per_mm = wc.size_mm > 0 ? window.background->width / wc.size_mm : 0;
        // Added before its gauges are placed, so that place_gauge fills the entry kept in windows_
        // and not the local one just moved from.
        windows_.push_back(std::move(window));
        for (const cfg_gauge& line : wc.gauges)
            place_gauge(host, windows_.back(), line, config.name);
        // Indices go in by rising window number, so at the start higher numbers lie on top.
        if (wc.visible) stacking_.push_back(static_cast<int>(windows_.size()) - 1);
    }
    // Taken after the last gauge is placed, so that whatever the host noted on the way is
    // included.
    for (std::string& p : host.take_problems())
        problem(p);
    host.compositor().new_screen();
}

namespace {

// The module as its file is named in the gauges folder: `name` itself when Gauges/<name>.gau
// exists, else the one module whose name differs only in case; `name` when there is none.
std::string module_file_name(const std::string& sim_folder, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::path(sim_folder) / "Gauges";
    std::error_code ec;
    if (fs::exists(folder / (name + ".gau"), ec)) return name;
    const std::string wanted = cfg_lower(name);
    // The error code keeps a missing or unreadable folder from throwing: the loop ends and the
    // name is returned as written.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& file = it->path();
        if (file.extension() == ".gau" && cfg_lower(file.stem().string()) == wanted)
            return file.stem().string();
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
        if (by_case == nullptr && cfg_lower(name) == cfg_lower(wanted)) by_case = h;
        *held += (held->empty() ? "\"" : ", \"") + name + "\"";
    }
    return by_case;
}

} // namespace

// Loads the module, picks its gauge, sets position and width, then installs it. After a successful
// load each failure unloads the gauge again, so that none stays in the host without a window.
void panel_layout::place_gauge(panel& host, panel_window& window, const cfg_gauge& line,
                               const std::string& config_name) {
    const std::string where = config_name + ":" + std::to_string(line.line) + ": ";
    // Settled before the check below, so that two spellings of one module that differ in case are
    // found to be the same.
    const std::string module = module_file_name(host.sim_folder(), line.module);
    if (host.find(module) != nullptr) {
        problem(where + "module " + module +
                " is on the panel already; it holds one gauge, "
                "shown once");
        return;
    }
    gauge_instance* gauge = nullptr;
    // When load throws there is no instance yet, so nothing is unloaded here.
    try {
        gauge = &host.load(module);
    } catch (const host_error& e) {
        problem(where + e.what());
        return;
    }
    std::string held;
    gauge_header* header = gauge_named(*gauge->linkage, line.gauge_name, &held);
    if (header == nullptr) {
        problem(where + gauge->path + " holds no gauge named \"" + line.gauge_name +
                "\" (it holds " + held + ")");
        host.unload(*gauge);
        return;
    }
    gauge->header = header;
    gauge->x = line.x;
    gauge->y = line.y;
    gauge->width = line.width;
    if (gauge->width == 0 && window.pixels_per_mm > 0) {
        // At 4 pixels per millimetre a gauge of 80 mm becomes 320 pixels wide.
        double width = std::round(header->size_x_mm * window.pixels_per_mm);
        // Tested before the cast, as converting a double beyond int's range is undefined. Written
        // as a negation so that NaN is refused too.
        if (!(width <= PANEL_COORDINATE_MAX)) {
            problem(where + "the gauge's " + std::to_string(header->size_x_mm) + " mm make " +
                    std::to_string(width) + " pixels, beyond " +
                    std::to_string(PANEL_COORDINATE_MAX) + "; give its width");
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
    // In both cases the width is still 0 at this point: without a scale it was not computed, and 0
    // mm times any scale rounds to 0.
    if (line.width == 0 && (window.pixels_per_mm <= 0 || header->size_x_mm == 0))
        host.place(*gauge, line.x, line.y, gauge->gauge_width()); // its own pixel width
    // Set last, so that a height given in the line overrides what the steps above left.
    if (line.height > 0) gauge->height = line.height;
    // Gauges arrive sorted by number, so the last in the list is the topmost; locate() walks it
    // backwards for that reason.
    window.gauges.push_back(gauge);
}

// Takes the number from the configuration, not an index: with windows 0 and 5, toggle(5) acts on
// index 1. A reopened window comes back on top of the others. False means that no window has that
// number.
bool panel_layout::toggle(int number) {
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        if (windows_[i].config.number != number) continue;
        int index = static_cast<int>(i);
        auto it = std::find(stacking_.begin(), stacking_.end(), index);
        if (it != stacking_.end())
            stacking_.erase(it);
        else
            stacking_.push_back(index);
        return true;
    }
    return false;
}

// Presence in stacking_ is what makes a window open; the visible setting just decides how the
// panel starts.
bool panel_layout::is_open(int index) const {
    return std::find(stacking_.begin(), stacking_.end(), index) != stacking_.end();
}

// The first window's picture sets the screen's size, wherever the other windows lie. At least 1,
// so that scale_for() can divide by it.
int panel_layout::screen_width(double scale) const {
    int w = windows_.empty() ? MISSING_PICTURE_WIDTH : windows_[0].background->width;
    return std::max(1, static_cast<int>(std::lround(w * scale)));
}

int panel_layout::screen_height(double scale) const {
    int h = windows_.empty() ? MISSING_PICTURE_HEIGHT : windows_[0].background->height;
    return std::max(1, static_cast<int>(std::lround(h * scale)));
}

// The smaller ratio wins, so that the first window fits both ways: a picture of 800 x 1000 on a
// screen of 1600 x 1200 gives min(2, 1.2) = 1.2. Below 0.05 it shrinks no further.
double panel_layout::scale_for(int width, int height) const {
    double sx = static_cast<double>(width) / screen_width(1);
    double sy = static_cast<double>(height) / screen_height(1);
    return std::max(0.05, std::min(sx, sy));
}

// The index must be valid; it is not checked. Sizes are kept to at least 1 pixel however small the
// scale.
platform::rect panel_layout::rect_of(int index) const {
    const panel_window& w = windows_[static_cast<std::size_t>(index)];
    int width = std::max(1, static_cast<int>(std::lround(w.background->width * scale_)));
    int height = std::max(1, static_cast<int>(std::lround(w.background->height * scale_)));
    if (w.moved)
        return platform::rect::sized(static_cast<int>(std::lround(w.place.x * scale_)),
                                     static_cast<int>(std::lround(w.place.y * scale_)), width,
                                     height);
    // Position 7 is column 1, row 2: bottom centre. A window 960 wide on a screen of 1600 then
    // starts at x = 320. One larger than the screen gets a negative start and hangs over the edge.
    int column = w.config.position % 3, row = w.config.position / 3;
    int x = column == 0 ? 0 : column == 1 ? (screen_w_ - width) / 2 : screen_w_ - width;
    int y = row == 0 ? 0 : row == 1 ? (screen_h_ - height) / 2 : screen_h_ - height;
    return platform::rect::sized(x, y, width, height);
}

// The place is in pixels at scale 1, because rect_of() multiplies it: x = 100 appears at 120 when
// the scale is 1.2. A moved window thus keeps its relative place when the screen is resized, and
// its configured position no longer counts.
void panel_layout::move_window(int index, platform::point at) {
    panel_window& w = windows_[static_cast<std::size_t>(index)];
    w.moved = true;
    w.place = at;
}

const image& panel_layout::compose(int width, int height) {
    prepare_screen(width, height);
    return host_.compositor().compose(screen_w_, screen_h_, scale_, screen_windows_, stacking_);
}

void panel_layout::compose_into(pixel_rows target) {
    // Returning before prepare_screen also leaves the scale and rectangles of the last real screen
    // in force for mouse lookups.
    if (target.width <= 0 || target.height <= 0) return; // no pixels to lay
    prepare_screen(target.width, target.height);
    host_.compositor().compose_into(target, scale_, screen_windows_, stacking_);
}

void panel_layout::prepare_screen(int width, int height) {
    screen_w_ = std::max(1, width);
    screen_h_ = std::max(1, height);
    // Must come before the loop, as the rectangles computed there read scale_ and the screen size.
    scale_ = scale_for(screen_w_, screen_h_);
    screen_windows_.resize(windows_.size());
    frame_pictures_.resize(windows_.size());
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        const int index = static_cast<int>(i);
        const platform::rect bar = is_open(index) ? frame_rect(index) : platform::rect{};
        std::shared_ptr<const image>& frame = frame_pictures_[i];
        // A title bar is drawn again only when its size has changed or its picture is gone, not at
        // each composing. A window that is closed or has no bar gives its picture up.
        if (bar.empty())
            frame.reset();
        else if (!frame || frame->width != bar.width() || frame->height != bar.height())
            frame = std::make_shared<const image>(
                frames_.draw(bar.width(), bar.height(), windows_[i].config.title));
        // The entry points at the gauge list inside windows_, so windows_ must not grow or be
        // reordered while screen_windows_ is in use.
        screen_windows_[i] = {rect_of(index), windows_[i].background, &windows_[i].gauges, bar,
                              frame};
    }
}

// Goes from screen to window picture to the gauge's own pixels. For a gauge that is in no window
// the point comes back unchanged.
void panel_layout::to_gauge(const gauge_instance& gauge, int x, int y, int* gauge_x,
                            int* gauge_y) const {
    *gauge_x = x;
    *gauge_y = y;
    for (std::size_t i = 0; i < windows_.size(); ++i) {
        const auto& list = windows_[i].gauges;
        if (std::find(list.begin(), list.end(), &gauge) == list.end()) continue;
        platform::rect r = rect_of(static_cast<int>(i));
        // The 0.5 aims at the middle of the screen pixel. With scale 2, window left 0 and x = 101,
        // wx is 50.75; a gauge at x = 20, drawn 100 wide with 200 pixels of its own, gives 30.75 *
        // 2 = 61.5, so 61. floor, unlike a cast, turns -0.5 into -1, which keeps a point just left
        // of the gauge outside it.
        double wx = (x - r.left + 0.5) / scale_, wy = (y - r.top + 0.5) / scale_;
        double fx = gauge.width > 0 && gauge.gauge_width() > 0
                        ? static_cast<double>(gauge.gauge_width()) / gauge.width
                        : 1.0;
        double fy = gauge.height > 0 && gauge.gauge_height() > 0
                        ? static_cast<double>(gauge.gauge_height()) / gauge.height
                        : 1.0;
        *gauge_x = static_cast<int>(std::floor((wx - gauge.x) * fx));
        *gauge_y = static_cast<int>(std::floor((wy - gauge.y) * fy));
        return;
    }
}

void panel_layout::set_frames(window_frames frames) {
    frames_ = std::move(frames);
    // Pictures drawn by the former functions go, so that the next composing draws them anew even
    // at the same size.
    frame_pictures_.clear();
}

// The window at index 0 has no title bar. Both functions must be set, so that no bar takes up
// mouse points without being drawn.
platform::rect panel_layout::frame_rect(int index) const {
    if (index <= 0 || !frames_.bar || !frames_.draw) return {};
    return frames_.bar(rect_of(index));
}

// Returns an index into windows_, or -1. A window body met first hides any title bar beneath it,
// hence the early -1.
int panel_layout::frame_at(int x, int y) const {
    for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
        if (frame_rect(*it).contains(x, y)) return *it;
        if (rect_of(*it).contains(x, y)) return -1;
    }
    return -1;
}

// The topmost window under the point decides, and windows below it are not looked at. A point on
// bare background gives a window without a gauge; a point outside the open windows gives the
// default result.
screen_point panel_layout::locate(int x, int y) {
    screen_point result;
    for (auto it = stacking_.rbegin(); it != stacking_.rend(); ++it) {
        if (frame_rect(*it).contains(x, y)) {
            result.window = *it;
            result.on_frame = true;
            return result;
        }
        if (!rect_of(*it).contains(x, y)) continue;
        result.window = *it;
        const auto& gauges = windows_[static_cast<std::size_t>(*it)].gauges;
        for (auto g = gauges.rbegin(); g != gauges.rend(); ++g) {
            int gx = 0, gy = 0;
            to_gauge(**g, x, y, &gx, &gy);
            mouse_hit hit = host_.hit_test(**g, gx, gy);
            bool over = gx >= 0 && gy >= 0 && gx < (*g)->gauge_width() && gy < (*g)->gauge_height();
            // The topmost gauge under the point is remembered, but the search goes on for one
            // whose hit has a child, and that one replaces it. A gauge lying over another
            // therefore does not block the other's mouse areas where it has none itself.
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
