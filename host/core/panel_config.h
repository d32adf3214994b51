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

#include "panel.h"

#include <string>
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
    int number = 0;     // NN
    std::string title;  // from [Window Titles]; the section name when it has none
    std::string file;   // background picture
    double size_mm = 0; // width of the picture in millimetres; 0: not given
    int position = 0;   // 0..8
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

// A name as panel.cfg compares it, in lower case.
std::string cfg_lower(std::string s);
// Module and picture names stay inside their folders: a plain file name, no separators.
bool cfg_plain_name(const std::string& name);

} // namespace host
