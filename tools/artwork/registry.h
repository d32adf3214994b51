// The pictures of every deliverable. Each gauges/<deliverable>.cpp registers its own at start-up:
//
//     const artwork::registration pictures{"standby_airspeed", {
//         {.id = 1000, .width = 181, .height = 181, .draw = draw_face},
//         ...}};
//
// A draw function paints the whole picture; what it leaves untouched is see-through black.
#pragma once

#include "colour.h"
#include "painter.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace artwork {

struct picture_plan {
    int id = 0;     // bitmap resource id; the file is BITMAP_<id>.bmp
    int width = 0;  // exact size in pixels
    int height = 0;
    void (*draw)(painter&) = nullptr;
    // What the picture will be drawn over: its antialiased edges are blended into this colour.
    colour backdrop = colour::rgb(0x161616);
    // A colour table of the picture's own (0x00RRGGBB from entry 0; every covered pixel takes the
    // nearest entry), for pictures whose indices must match another's; empty: chosen from the
    // picture.
    std::vector<std::uint32_t> palette = {};
};

struct deliverable {
    std::string name;
    std::vector<picture_plan> pictures;
};

struct registration {
    registration(std::string name, std::vector<picture_plan> pictures);
};

// nullptr for a name nobody registered.
const deliverable* find_deliverable(std::string_view name);
// In name order.
std::vector<const deliverable*> all_deliverables();

} // namespace artwork
