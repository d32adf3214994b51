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

#include "runtime/layout.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace artwork {

struct picture_plan {
    int id = 0;    // bitmap resource id; the file is BITMAP_<id>.bmp
    int width = 0; // exact size in pixels
    int height = 0;
    void (*draw)(painter&) = nullptr;
    // What the picture will be drawn over: its antialiased edges are blended into this colour.
    colour backdrop = colour::rgb(0x161616);
    // A colour table of its own (0x00RRGGBB, entry 0 black): every covered pixel takes its nearest
    // non-black entry. Pictures that must share one table (a CRT display's background and icon
    // pictures, whose pixels the display exchanges) name the same table. nullptr: the table is
    // chosen from the picture.
    const std::array<std::uint32_t, 256>* palette = nullptr;
};

// Picture k of a layout entry (an icon's pictures are id + 3k), at the size the layout gives it.
inline picture_plan picture(const picture_layout& layout, u32 k, void (*draw)(painter&),
                            colour backdrop = picture_plan{}.backdrop) {
    return {.id = layout.id_of(k),
            .width = layout.width,
            .height = layout.height,
            .draw = draw,
            .backdrop = backdrop};
}
inline picture_plan picture(const picture_layout& layout, void (*draw)(painter&),
                            colour backdrop = picture_plan{}.backdrop) {
    return picture(layout, 0, draw, backdrop);
}

// A box of a gauge's layout in picture space.
constexpr rect rect_of(const box_layout& box) {
    return rect::sized(double(box.x), double(box.y), double(box.width), double(box.height));
}
constexpr point point_of(gauge_point p) {
    return {double(p.x), double(p.y)};
}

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
