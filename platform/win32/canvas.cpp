// The canvas on GDI: drawing objects are GDI's own objects (a handle's number is the GDI handle),
// and every drawing operation is the one GDI call it mirrors, on the device context of the
// surface (the DirectDraw surface's own, or a memory context holding a DIB section).
#include "native.h"

#include <cmath>
#include <map>
#include <vector>

namespace platform {

// The clip region lives in the device context (SelectClipRgn): the canvas keeps none of its own.
class region {};

static_assert(sizeof(HGDIOBJ) == sizeof(std::uint32_t),
              "GDI handles fit the 32-bit handle numbers");

namespace {

template <typename Handle> Handle handle_of(HGDIOBJ object) {
    return Handle{static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(object))};
}
template <typename Handle> HGDIOBJ object_of(Handle handle) {
    return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(handle.id));
}
bool delete_gdi(HGDIOBJ object) {
    return object != nullptr && DeleteObject(object) != 0;
}

// Maps each live canvas to its device context, keyed by address. The constructor adds the entry
// and the destructor must remove it, or it would outlast the canvas and name a released context.
std::map<const canvas*, HDC>& dcs() {
    static std::map<const canvas*, HDC> kept;
    return kept;
}
// Null means either that the canvas has no entry or that acquiring its context failed. The drawing
// methods pass that null on to GDI and return whatever GDI answers.
HDC dc(const canvas* c) {
    auto it = dcs().find(c);
    return it == dcs().end() ? nullptr : it->second;
}

} // namespace

int mul_div(int number, int numerator, int divisor) {
    return MulDiv(number, numerator, divisor);
}

pen_handle create_pen(int style, int width, colour_ref colour) {
    return handle_of<pen_handle>(CreatePen(style, width, colour));
}
brush_handle create_solid_brush(colour_ref colour) {
    return handle_of<brush_handle>(CreateSolidBrush(colour));
}
brush_handle create_hatch_brush(int hatch, colour_ref colour) {
    return handle_of<brush_handle>(CreateHatchBrush(hatch, colour));
}
pen_handle stock_pen(int which) {
    if (which < STOCK_WHITE_PEN || which > STOCK_NULL_PEN) return {};
    return handle_of<pen_handle>(GetStockObject(which));
}
brush_handle stock_brush(int which) {
    if (which < STOCK_WHITE_BRUSH || which > STOCK_NULL_BRUSH) return {};
    return handle_of<brush_handle>(GetStockObject(which));
}

font_handle create_font(const font_description& d) {
    return handle_of<font_handle>(CreateFontA(
        d.height, 0, 0, 0, d.weight, FALSE, FALSE, FALSE, static_cast<DWORD>(d.char_set),
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
        static_cast<DWORD>(d.pitch_and_family), d.face.c_str()));
}

region_handle create_rect_region(int left, int top, int right, int bottom) {
    return handle_of<region_handle>(CreateRectRgn(left, top, right, bottom));
}
region_handle create_round_rect_region(int left, int top, int right, int bottom, int ellipse_width,
                                       int ellipse_height) {
    return handle_of<region_handle>(
        CreateRoundRectRgn(left, top, right, bottom, ellipse_width, ellipse_height));
}
bool point_in_region(region_handle region, int x, int y) {
    return region && PtInRegion(static_cast<HRGN>(object_of(region)), x, y) != 0;
}

bool delete_object(pen_handle pen) {
    return delete_gdi(object_of(pen));
}
bool delete_object(brush_handle brush) {
    return delete_gdi(object_of(brush));
}
bool delete_object(font_handle font) {
    return delete_gdi(object_of(font));
}
bool delete_object(region_handle region) {
    return delete_gdi(object_of(region));
}

// A device context starts as the canvas says it does; GDI's do.
canvas::canvas(surface& target) : target_(target) {
    dcs()[this] = surface_dc_acquire(target);
}

canvas::~canvas() {
    // Fetched before the erase, since dc would find nothing afterwards. The entry goes even when
    // no context was acquired; the reselecting and the release need a real one.
    HDC mine = dc(this);
    dcs().erase(this);
    if (mine == nullptr) return;
    // The stock objects back in, so that the objects the gauge selected can be deleted.
    SelectObject(mine, GetStockObject(BLACK_PEN));
    SelectObject(mine, GetStockObject(WHITE_BRUSH));
    SelectObject(mine, GetStockObject(SYSTEM_FONT));
    surface_dc_release(target_, mine);
}

pen_handle canvas::select(pen_handle pen) {
    // An empty handle leaves the current selection alone and returns an empty handle. Otherwise
    // the object replaced is returned, so that the caller can select it again later.
    if (!pen) return {};
    return handle_of<pen_handle>(SelectObject(dc(this), object_of(pen)));
}
brush_handle canvas::select(brush_handle brush) {
    if (!brush) return {};
    return handle_of<brush_handle>(SelectObject(dc(this), object_of(brush)));
}
font_handle canvas::select(font_handle font) {
    if (!font) return {};
    return handle_of<font_handle>(SelectObject(dc(this), object_of(font)));
}

int canvas::select_clip(region_handle clip) {
    // An empty handle removes the clipping altogether. GDI works with a copy of the region, so the
    // caller still owns its own and may delete it afterwards.
    return SelectClipRgn(dc(this), clip ? static_cast<HRGN>(object_of(clip)) : nullptr);
}
int canvas::exclude_clip(int left, int top, int right, int bottom) {
    return ExcludeClipRect(dc(this), left, top, right, bottom);
}

int canvas::set_background_mode(int mode) {
    return SetBkMode(dc(this), mode);
}
colour_ref canvas::set_background_colour(colour_ref colour) {
    return SetBkColor(dc(this), colour);
}
colour_ref canvas::set_text_colour(colour_ref colour) {
    return SetTextColor(dc(this), colour);
}
unsigned canvas::set_text_align(unsigned align) {
    return SetTextAlign(dc(this), align);
}

bool canvas::move_to(int x, int y, point* previous) {
    POINT before{};
    if (!MoveToEx(dc(this), x, y, &before)) return false;
    if (previous) *previous = {before.x, before.y};
    return true;
}
bool canvas::line_to(int x, int y) {
    return LineTo(dc(this), x, y) != 0;
}

bool canvas::polyline(const point* points, int count) {
    if (points == nullptr || count < 0) return false;
    std::vector<POINT> corners(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        corners[static_cast<std::size_t>(i)] = {points[i].x, points[i].y};
    return Polyline(dc(this), corners.data(), count) != 0;
}

bool canvas::rectangle(int left, int top, int right, int bottom) {
    return Rectangle(dc(this), left, top, right, bottom) != 0;
}
bool canvas::arc(int left, int top, int right, int bottom, int x_start, int y_start, int x_end,
                 int y_end) {
    return Arc(dc(this), left, top, right, bottom, x_start, y_start, x_end, y_end) != 0;
}
bool canvas::flood_fill(int x, int y, colour_ref border, unsigned mode) {
    return ExtFloodFill(dc(this), x, y, border, mode) != 0;
}
// With PANEL_CANVAS_NO_TEXT=1 in the environment no text is drawn: the checks of the Windows
// build compare its pictures with the Linux build's outside text by drawing both without.
bool canvas::text_out(int x, int y, const char* text, int length) {
    static const bool no_text = [] {
        char value[4] = {};
        return GetEnvironmentVariableA("PANEL_CANVAS_NO_TEXT", value, sizeof value) == 1 &&
               value[0] == '1';
    }();
    if (no_text) return text != nullptr;
    return text != nullptr && TextOutA(dc(this), x, y, text, length) != 0;
}

// The screen's pixels per inch scaled by the surface's inch scale.
int canvas::device_caps(int index) const {
    const int value = GetDeviceCaps(dc(this), index);
    if (index == LOGPIXELSX)
        return static_cast<int>(std::lround(value * target_.pixels_inch_scale().x));
    if (index == LOGPIXELSY)
        return static_cast<int>(std::lround(value * target_.pixels_inch_scale().y));
    return value;
}

// The palette index (8 bits) or 5-5-5 colour (16 bits) GDI draws the colour as.
std::uint32_t canvas::pixel_value(colour_ref colour) {
    // Red is in the lowest byte and blue in the third. For 16 bits each channel drops its low
    // three bits, so pure red 0x0000FF becomes 31 << 10, or 0x7C00.
    const int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    if (target_.bytes_per_pixel() == 2)
        return static_cast<std::uint32_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    const palette* colours = target_.attached_palette();
    if (colours == nullptr) return 0;
    std::uint32_t best = 0;
    long best_distance = -1;
    for (std::uint32_t i = 0; i < 256; ++i) {
        const palette_entry& e = colours->entries()[i];
        // Squared distance over the three channels. For red 200, an entry with red 190 scores 100
        // and one with red 255 scores 3025, other channels being equal, so the first wins. The
        // largest possible sum, 3 * 255 * 255 = 195075, fits a long.
        const long dr = e.red - r, dg = e.green - g, db = e.blue - b;
        const long distance = dr * dr + dg * dg + db * db;
        // The negative start value makes entry 0 the first candidate. The strict comparison keeps
        // the lowest index among equally near entries.
        if (best_distance < 0 || distance < best_distance) {
            best = i;
            best_distance = distance;
        }
    }
    return best;
}

} // namespace platform
