// Scene files: a line-based list of drawing commands for a fresh surface. Read by canvas-run (our
// canvas) and by the GDI reference program (the platform's own GDI), so both draw the same.
//
//   surface W H [8|16]        first line; every pixel starts at value 0
//   colour I R G B            palette entry I of an 8-bit surface (the others are black)
//   pen solid|dot|null WIDTH R G B
//   brush solid R G B | brush hatch STYLE R G B | brush null
//   font HEIGHT [FACE]        character height in pixels; face "Arial" by default
//   textcolour R G B | bkmode transparent|opaque | bkcolour R G B | align CODE
//   moveto X Y | lineto X Y | polyline X Y X Y ... | rectangle L T R B
//   arc L T R B XS YS XE YE | floodfill X Y R G B (border mode) | text X Y "STRING"
//   clip rect L T R B | clip roundrect L T R B W H | clip exclude L T R B | clip none
//   clear L T R B             fill with pixel value 0 (clipped to the surface only)
//
// '#' starts a comment outside a string; strings take \" \\ and \xHH escapes.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace scene {

enum class op {
    colour,
    pen,
    brush,
    font,
    text_colour,
    background_mode,
    background_colour,
    align,
    move_to,
    line_to,
    polyline,
    rectangle,
    arc,
    flood_fill,
    text,
    clip_rect,
    clip_round_rect,
    clip_exclude,
    clip_none,
    clear,
};

struct command {
    op what;
    int line;                 // in the scene file
    std::vector<int> numbers; // the command's integers in order
    std::string word;         // pen and brush kind, background mode
    std::string text;         // text string, font face
};

struct scene_file {
    int width = 0, height = 0, bits = 8;
    std::vector<command> commands;
    // Palette entries from the colour lines, 0x00RRGGBB; the rest stay black.
    unsigned palette[256] = {};
};

// On failure returns false and sets *error to "LINE: what is wrong".
bool parse_scene(std::istream& in, scene_file* out, std::string* error);

} // namespace scene
