/*
 * Keeps pens, brushes, fonts and regions in one process-wide table and hands out numbers for them.
 * The create functions build an object, add it to the table and return its number in a typed
 * handle; find_object and delete_object go back to the table with the type that handle stands for,
 * so a number of another kind counts as unknown. Lookups return shared pointers, so an object
 * deleted while a caller still holds it lives until that caller lets go.
 */
#include "canvas_objects.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <variant>

namespace platform {
namespace {

using any_object = std::variant<std::shared_ptr<pen_object>, std::shared_ptr<brush_object>,
                                std::shared_ptr<font_object>, std::shared_ptr<region_object>>;

// Every live object by handle number. Numbers are never reused, so a deleted handle stays
// invalid. Stock objects have the numbers 1 to 9 (their GDI number + 1) and are never removed.
struct object_table {
    std::mutex lock;
    std::unordered_map<std::uint32_t, any_object> objects;
    // Starts above the stock numbers, because remove() tells a stock object by its number alone.
    std::uint32_t next = 100;

    // Fills the map without taking the lock: this runs while table() initialises its static,
    // before another thread can reach the map.
    object_table() {
        auto brush = [&](int which, colour_ref colour, brush_kind kind) {
            // stock_brush and stock_pen compute the same + 1 without looking here, so the shift
            // must stay equal in all of them.
            objects[static_cast<std::uint32_t>(which) + 1] =
                std::make_shared<brush_object>(brush_object{kind, 0, colour});
        };
        brush(STOCK_WHITE_BRUSH, rgb(255, 255, 255), brush_kind::solid);
        brush(STOCK_LIGHT_GREY_BRUSH, rgb(192, 192, 192), brush_kind::solid);
        brush(STOCK_GREY_BRUSH, rgb(128, 128, 128), brush_kind::solid);
        brush(STOCK_DARK_GREY_BRUSH, rgb(64, 64, 64), brush_kind::solid);
        brush(STOCK_BLACK_BRUSH, rgb(0, 0, 0), brush_kind::solid);
        brush(STOCK_NULL_BRUSH, 0, brush_kind::null);
        auto pen = [&](int which, int style, colour_ref colour) {
            objects[static_cast<std::uint32_t>(which) + 1] =
                std::make_shared<pen_object>(pen_object{style, colour});
        };
        pen(STOCK_WHITE_PEN, PEN_SOLID, rgb(255, 255, 255));
        pen(STOCK_BLACK_PEN, PEN_SOLID, 0);
        pen(STOCK_NULL_PEN, PEN_NULL, 0);
    }

    template <typename T> std::uint32_t add(std::shared_ptr<T> object) {
        std::lock_guard guard(lock);
        std::uint32_t id = next++;
        objects.emplace(id, std::move(object));
        return id;
    }
    // Gives null for an unknown number and also for one that holds another type.
    template <typename T> std::shared_ptr<T> find(std::uint32_t id) {
        std::lock_guard guard(lock);
        auto it = objects.find(id);
        if (it == objects.end()) return nullptr;
        auto* object = std::get_if<std::shared_ptr<T>>(&it->second);
        return object ? *object : nullptr;
    }
    template <typename T> bool remove(std::uint32_t id) {
        // This test comes before the guard because find takes the same lock, and std::mutex must
        // not be locked twice by one thread. A stock number of the right type reports success
        // although nothing is erased.
        if (id >= 1 && id <= 9) return find<T>(id) != nullptr; // stock objects stay
        std::lock_guard guard(lock);
        auto it = objects.find(id);
        if (it == objects.end() || !std::holds_alternative<std::shared_ptr<T>>(it->second))
            return false;
        objects.erase(it);
        return true;
    }
};

object_table& table() {
    static object_table instance;
    return instance;
}

// GDI's ascent and descent: the Windows cell metrics scaled to the em, rounded.
int scaled(int units, int em, int units_per_em) {
    // For 1900 units, an em of 16 and 2048 units per em: (30400 + 1024) / 2048 gives 15, where
    // plain division would give 14.
    return static_cast<int>((static_cast<long long>(units) * em + units_per_em / 2) / units_per_em);
}

} // namespace

pen_handle create_pen(int style, int width, colour_ref colour) {
    (void)width;
    if (style != PEN_SOLID && style != PEN_DOT && style != PEN_NULL) style = PEN_SOLID;
    return {table().add(std::make_shared<pen_object>(pen_object{style, colour}))};
}

brush_handle create_solid_brush(colour_ref colour) {
    return {
        table().add(std::make_shared<brush_object>(brush_object{brush_kind::solid, 0, colour}))};
}

brush_handle create_hatch_brush(int hatch, colour_ref colour) {
    // brush_object::paints indexes HATCH_ROWS with this number unchecked, so a value out of range
    // must not get past here.
    if (hatch < HATCH_HORIZONTAL || hatch > HATCH_DIAGONAL_CROSS) return {};
    return {table().add(
        std::make_shared<brush_object>(brush_object{brush_kind::hatch, hatch, colour}))};
}

pen_handle stock_pen(int which) {
    if (which < STOCK_WHITE_PEN || which > STOCK_NULL_PEN) return {};
    return {static_cast<std::uint32_t>(which) + 1};
}

brush_handle stock_brush(int which) {
    if (which < STOCK_WHITE_BRUSH || which > STOCK_NULL_BRUSH) return {};
    return {static_cast<std::uint32_t>(which) + 1};
}

// A negative height gives the em directly; a positive one is a cell height, and zero means a cell
// of 16. The handle is empty when no face can be opened.
font_handle create_font(const font_description& description) {
    const std::string family = description.face.empty() ? "Arial" : description.face;
    const int weight = description.weight == 0 ? 400 : description.weight;
    auto object = std::make_shared<font_object>();
    int em = description.height < 0 ? -description.height : 0;
    if (description.height >= 0) {
        // A cell height: find the em whose ascent and descent add up to it.
        const int cell = description.height == 0 ? 16 : description.height;
        // Only the face's unit metrics are read from the probe, so its size does not matter as
        // long as it is above zero. With 2048 units per em and 2288 units of ascent plus descent,
        // a cell of 16 gives an em of 14.
        auto probe = font::open(family, weight, cell);
        if (!probe) return {};
        em = mul_div(cell, probe->units_per_em(),
                     probe->win_ascent_units() + probe->win_descent_units());
        // The em can round to 0, and mul_div returns -1 for a zero divisor; font::open refuses
        // both.
        if (em <= 0) em = 1;
    }
    object->face = font::open(family, weight, em);
    if (!object->face) return {};
    const int units = object->face->units_per_em();
    // Ascent and descent are rounded separately, so their sum can differ from the requested cell
    // height by a pixel.
    object->ascent = scaled(object->face->win_ascent_units(), em, units);
    object->descent = scaled(object->face->win_descent_units(), em, units);
    return {table().add(std::move(object))};
}

// The corners may come in any order. An empty rectangle still gets a handle, to a region that
// contains no point.
region_handle create_rect_region(int left, int top, int right, int bottom) {
    auto object = std::make_shared<region_object>();
    object->shape = region(ordered(left, top, right, bottom));
    return {table().add(std::move(object))};
}

region_handle create_round_rect_region(int left, int top, int right, int bottom, int ellipse_width,
                                       int ellipse_height) {
    auto object = std::make_shared<region_object>();
    object->shape = region::round_rect(left, top, right, bottom, ellipse_width, ellipse_height);
    return {table().add(std::move(object))};
}

bool point_in_region(region_handle handle, int x, int y) {
    auto object = find_object(handle);
    return object && object->shape.contains(x, y);
}

std::shared_ptr<pen_object> find_object(pen_handle h) {
    return table().find<pen_object>(h.id);
}
std::shared_ptr<brush_object> find_object(brush_handle h) {
    return table().find<brush_object>(h.id);
}
std::shared_ptr<font_object> find_object(font_handle h) {
    return table().find<font_object>(h.id);
}
std::shared_ptr<region_object> find_object(region_handle h) {
    return table().find<region_object>(h.id);
}

bool delete_object(pen_handle h) {
    return table().remove<pen_object>(h.id);
}
bool delete_object(brush_handle h) {
    return table().remove<brush_object>(h.id);
}
bool delete_object(font_handle h) {
    return table().remove<font_object>(h.id);
}
bool delete_object(region_handle h) {
    return table().remove<region_object>(h.id);
}

} // namespace platform
