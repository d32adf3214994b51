// Panel layouts in the simulator's own format (panel.cfg) and the panel they build.
//
//   [Window Titles]
//   Window00=Main Panel
//   Window01=Overhead
//
//   [Window00]
//   file=main.bmp              background picture, in the folder of panel.cfg
//   size_mm=356                width of that picture in millimetres (a second value is ignored)
//   position=7                 where the window sits on the screen: 0 top left ... 8 bottom right
//   visible=1                  open when the panel starts
//   ident=MAIN_PANEL           the window's identifier
//   gauge00=crt_pfd!Vitrel.PFD, 24, 140          module!gauge, x, y[, width[, height]]
//
// Sections and keys are case-insensitive; blanks around names, values and list items do not
// matter; lines starting with ';' or "//", and the rest of a line after "//" or a blank and ';',
// are comments. Gauges are drawn in the order of their numbers, whatever the order of the lines;
// of a number given twice the first line holds. Module and gauge names are matched as written,
// else regardless of case (as the simulator's file names are). A gauge without a width is scaled
// to its size_x_mm at the window's pixels per millimetre (picture width / size_mm); without a
// height it keeps its own proportions.
//
// Windows are toggled by number: Window00 with Shift+1 ... Window08 with Shift+9.
#pragma once

#include "image.h"
#include "panel.h"

#include "platform/geometry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace host {

// The simulator's panel rate.
constexpr int PANEL_FRAMES_PER_SECOND = 18;
// Limits of a panel.cfg: gauge positions and sizes in picture pixels (PANEL_COORDINATE_MAX),
// window numbers, widths.
constexpr int WINDOW_NUMBER_MAX = 99;
constexpr double SIZE_MM_MIN = 1, SIZE_MM_MAX = 100000;

// One gaugeNN= line.
struct cfg_gauge {
    std::string key;        // "gauge00"
    int number = 0;         // 00: gauges are drawn in this order, later ones on top
    std::string module;     // "standby_airspeed": Gauges/standby_airspeed.gau
    std::string gauge_name; // the gauge_header name inside the module
    int x = 0, y = 0;       // on the window's picture
    int width = 0;          // 0: from size_x_mm
    int height = 0;         // 0: from the gauge's proportions
    int line = 0;
};

// One [WindowNN] section.
struct cfg_window {
    int number = 0;        // NN
    std::string title;     // from [Window Titles]; the section name when it has none
    std::string file;      // background picture
    double size_mm = 0;    // width of the picture in millimetres; 0: not given
    int position = 0;      // 0..8
    bool visible = true;
    std::string ident;
    std::vector<cfg_gauge> gauges; // by number
};

struct panel_config {
    std::string name;                  // the file, for messages
    std::vector<cfg_window> windows;   // by number
    std::vector<std::string> problems; // "panel.cfg:12: ..." for lines that were left out
};

panel_config panel_config_parse(const std::string& text, const std::string& name);
// Reads and parses a file; an unreadable file gives no windows and one problem.
panel_config panel_config_read(const std::string& path);

// A gauge scaled to its place on a window's picture at the screen's scale, kept until the gauge
// is drawn again or moves: its picture and what it draws beyond it, each clipped to the window's
// picture.
struct gauge_piece {
    std::uint64_t drawing = 0;  // the gauge's drawings when it was scaled
    platform::rect place;       // the gauge's rectangle on the window's picture
    double scale = 0;
    bool valid = false;
    platform::rect at, beyond_at; // where the pieces lie on the window's picture
    piece pixels, beyond;
    // The part of `pixels` not scaled again from the gauge's last drawing because windows above
    // hid it then (empty: none); scaled when it shows.
    platform::rect stale;
};

// A window of the built panel.
struct panel_window {
    cfg_window config;
    std::shared_ptr<const image> background; // the window's picture (grey when its file is
                                             // missing), one copy for windows that share it
    double pixels_per_mm = 0;             // picture width / size_mm
    std::vector<gauge_instance*> gauges;  // installed gauges, in drawing order
    std::vector<gauge_piece> pieces;      // one per gauge
    std::shared_ptr<const image> scaled;  // the background at the screen's scale
    bool moved = false;                   // placed by the pilot at `place`, not by its position code
    platform::point place;                // top left, in pixels of the first window's picture
};

// Where a point of the screen lands: a window, and a gauge with the point in its own pixels.
struct screen_point {
    int window = -1;                  // index into panel_layout::windows, -1: none
    gauge_instance* gauge = nullptr;  // the gauge whose mouse box holds the point (or, without
                                      // one, the topmost gauge under the point)
    int gauge_x = 0, gauge_y = 0;
    mouse_hit hit;                    // what the gauge's mouse boxes say there
};

// The panel built from a panel.cfg: its windows, which of them are open and in what stacking
// order, and how they sit on a screen of a given size.
class panel_layout {
public:
    // Loads and installs every gauge the configuration names. A missing module or gauge, an
    // unreadable picture or a bad line is reported in problems() and the rest of the panel runs.
    panel_layout(panel& host, const panel_config& config, const std::string& panel_folder);

    std::vector<panel_window>& windows() { return windows_; }
    const std::vector<std::string>& problems() const { return problems_; }

    // Opens or closes a window (an opened window comes to the top). False for no such number.
    bool toggle(int number);
    bool is_open(int index) const;
    const std::vector<int>& stacking() const { return stacking_; } // open windows, bottom first

    // The screen: the size of the first window's picture times the scale; every open window
    // drawn at the same scale, anchored by its position code.
    int screen_width(double scale) const;
    int screen_height(double scale) const;
    // The scale at which the first window fits a screen of w x h pixels.
    double scale_for(int width, int height) const;
    double scale() const { return scale_; } // of the screen compose was last given

    // Puts a window with its top left corner at `at` (pixels of the first window's picture), in
    // place of its position code; where it lies on the screen follows the screen's scale.
    void move_window(int index, platform::point at);
    // Where a window lies on the screen compose was last given.
    platform::rect window_rect(int index) const { return rect_of(index); }
    // The screen of w x h pixels: only what changed since the last call is composed again (the
    // rectangles of gauges drawn since, or moved), from the backgrounds scaled once per screen
    // size and the gauges scaled once per drawing.
    const image& compose(int width, int height);
    // The rectangles of the screen the last compose changed (the whole screen after a change of
    // size or of the open windows).
    const std::vector<platform::rect>& changed() const { return changed_; }
    // The next compose lays the whole screen again from the pieces it keeps.
    void recompose_all();
    // The next compose scales every gauge anew from its picture and lays the whole screen.
    void rescale_all();

    // Screen pixel -> window and gauge, for a screen of the size compose was last given.
    screen_point locate(int x, int y);
    // A screen point in the pixels of one gauge (for dragging beyond the gauge's edges).
    void to_gauge(const gauge_instance& gauge, int x, int y, int* gauge_x, int* gauge_y) const;

private:
    void place_gauge(panel& host, panel_window& window, const cfg_gauge& line,
                     const std::string& config_name);
    platform::rect rect_of(int index) const; // on the current screen
    void update_piece(panel_window& window, std::size_t index);
    void mark_shown();
    // The box of what shows of a rectangle of window `index`'s picture (in its pixels) on the
    // screen, below the windows above it.
    platform::rect shown_box(int index, const platform::rect& r) const;
    void compose_rect(const platform::rect& r);
    void lay_background(const panel_window& w, const platform::rect& on_screen, const platform::rect& clip);
    std::shared_ptr<const image> scaled_background(const std::shared_ptr<const image>& picture, int w, int h);
    void problem(const std::string& text) { problems_.push_back(text); }

    panel& host_;
    std::vector<panel_window> windows_;
    std::vector<int> stacking_;
    std::vector<std::string> problems_;
    int screen_w_ = 0, screen_h_ = 0;
    double scale_ = 1;
    image screen_;
    std::vector<int> composed_stacking_; // the open windows the screen shows
    std::vector<platform::rect> changed_;
    // Backgrounds at a screen's scale, by picture and size: windows sharing a picture share them.
    std::map<std::tuple<const image*, int, int>, std::shared_ptr<const image>> scaled_;
};

// Reads a BMP file (8-bit with a colour table, as the artwork generator writes them).
bool bmp_read(const std::string& path, image* result, std::string* error);

} // namespace host
