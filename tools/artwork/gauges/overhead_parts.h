// What the overhead switch panels have in common: the grey panel with white legends, square push
// buttons with their light lenses, the white key outlines of the lit overlays, and lever switches
// in round openings.
#pragma once

#include "legend_faces.h"
#include "painter.h"

namespace artwork::overhead {

constexpr colour PANEL = colour::rgb(0x6B7682);
constexpr colour LEGEND = colour::rgb(0xF2F2F2);
constexpr colour KEY_FACE = colour::rgb(0x1E2125);
constexpr colour LENS_DARK = colour::rgb(0x34383D);
constexpr colour LEGEND_DARK = colour::rgb(0x5E6368);
constexpr colour LIGHT_GREEN = colour::rgb(0x2EE65A);
constexpr colour LIGHT_ORANGE = colour::rgb(0xFF9A1E);
constexpr colour LIGHT_RED = colour::rgb(0xF02828);

// The panel surface: grey with a slightly lighter top and a dark edge.
void draw_panel(painter& p);

// A white legend centred on `centre`.
void draw_legend(painter& p, const char* text, point centre, const text_style& face = LEGEND_FACE);

// A push button filling `key`: bezel and dark face.
void draw_key(painter& p, rect key, colour face = KEY_FACE);

// The outline a lit overlay draws round a key.
void draw_key_outline(painter& p, rect key);

// A lamp lens across the whole picture, dark or lit in `light`, with its legend in the legend face,
// or a narrower one where that is wider than the lens.
void draw_lens(painter& p, const char* legend, bool lit, colour light);

// A round opening in the panel for a lever switch.
void draw_opening(painter& p, point centre, double radius);

// A lever switch in its opening, seen from the front: the bat points up (-1), down (+1) or at the
// viewer (0).
void draw_lever(painter& p, point centre, int direction, double length);

} // namespace artwork::overhead
