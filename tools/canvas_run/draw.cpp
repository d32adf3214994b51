/*
 * Replays a parsed scene on an off-screen surface and copies the resulting pixels out as a
 * picture. draw_scene drives it: it sets up device, surface and context, runs the commands in
 * order, releases the context and then locks the surface to read it. Commands share the context's
 * state, so a pen, colour or clip set by one stays in force for later ones until replaced.
 * Failures in setup or locking come back as false with a message in `error`; the drawing commands
 * report nothing.
 */
#include "draw.h"

#include "platform/surface.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace scene {
namespace {

using namespace platform;

// Reads three consecutive numbers as red, green and blue. The caller must make sure that i + 2 is
// still inside `n`.
colour_ref colour_at(const std::vector<int>& n, std::size_t i) {
    return rgb(n[i], n[i + 1], n[i + 2]);
}

// The objects a scene has made; each is deleted when the next one of its kind is selected.
struct scene_objects {
    pen_handle pen;
    brush_handle brush;
    font_handle font;

    // The new pen is selected first, which takes the old one out of the context before it is
    // deleted. The brush and font overloads keep the same order.
    void use(canvas& c, pen_handle made) {
        c.select(made);
        delete_object(pen);
        pen = made;
    }
    void use(canvas& c, brush_handle made) {
        c.select(made);
        delete_object(brush);
        brush = made;
    }
    void use(canvas& c, font_handle made) {
        c.select(made);
        delete_object(font);
        font = made;
    }
    ~scene_objects() {
        delete_object(pen);
        delete_object(brush);
        delete_object(font);
    }
};

// Indexes cmd.numbers without checking its length, so each command must already carry as many
// numbers as its case reads.
void run(const command& cmd, canvas& c, surface& target, scene_objects& objects) {
    const std::vector<int>& n = cmd.numbers;
    switch (cmd.what) {
    case op::colour:
        break; // the palette was set up with the surface
    case op::pen: {
        // Any word other than "solid" or "dot" gives the null pen.
        const int style = cmd.word == "solid" ? PEN_SOLID : cmd.word == "dot" ? PEN_DOT : PEN_NULL;
        objects.use(c, create_pen(style, n[0], colour_at(n, 1)));
        break;
    }
    case op::brush:
        // The stock brush bypasses scene_objects, which would otherwise delete it later. The last
        // brush the scene made stays recorded there and is deleted when another is made or the
        // scene ends.
        if (cmd.word == "null")
            c.select(stock_brush(STOCK_NULL_BRUSH));
        else if (cmd.word == "solid")
            objects.use(c, create_solid_brush(colour_at(n, 0)));
        else
            objects.use(c, create_hatch_brush(n[0], colour_at(n, 1)));
        break;
    case op::font: {
        font_description d;
        // The scene gives a positive size and it is passed negated, so 12 becomes -12; in GDI's
        // convention a negative height means character height, not cell height.
        d.height = -n[0];
        d.char_set = 1;
        d.pitch_and_family = 0x31;
        d.face = cmd.text;
        objects.use(c, create_font(d));
        break;
    }
    case op::text_colour:
        c.set_text_colour(colour_at(n, 0));
        break;
    case op::background_mode:
        c.set_background_mode(cmd.word == "opaque" ? BACKGROUND_OPAQUE : BACKGROUND_TRANSPARENT);
        break;
    case op::background_colour:
        c.set_background_colour(colour_at(n, 0));
        break;
    case op::align:
        c.set_text_align(static_cast<unsigned>(n[0]));
        break;
    case op::move_to:
        c.move_to(n[0], n[1]);
        break;
    case op::line_to:
        c.line_to(n[0], n[1]);
        break;
    case op::polyline: {
        std::vector<point> points;
        // Numbers are taken in x, y pairs. The i + 1 test drops an unpaired last number: five
        // numbers give two points.
        for (std::size_t i = 0; i + 1 < n.size(); i += 2)
            points.push_back({n[i], n[i + 1]});
        c.polyline(points.data(), static_cast<int>(points.size()));
        break;
    }
    case op::rectangle:
        c.rectangle(n[0], n[1], n[2], n[3]);
        break;
    case op::arc:
        c.arc(n[0], n[1], n[2], n[3], n[4], n[5], n[6], n[7]);
        break;
    case op::flood_fill:
        c.flood_fill(n[0], n[1], colour_at(n, 2), FLOOD_FILL_BORDER);
        break;
    case op::text:
        c.text_out(n[0], n[1], cmd.text.data(), static_cast<int>(cmd.text.size()));
        break;
    case op::clip_rect:
    case op::clip_round_rect: {
        // The region serves this one command, so it is deleted here and not tracked in
        // scene_objects.
        region_handle r = cmd.what == op::clip_rect
                              ? create_rect_region(n[0], n[1], n[2], n[3])
                              : create_round_rect_region(n[0], n[1], n[2], n[3], n[4], n[5]);
        c.select_clip(r);
        delete_object(r);
        break;
    }
    case op::clip_exclude:
        c.exclude_clip(n[0], n[1], n[2], n[3]);
        break;
    case op::clip_none:
        c.select_clip({});
        break;
    case op::clear: {
        // Clearing fills the surface directly and not through the context, so the selected brush
        // plays no part.
        rect area{n[0], n[1], n[2], n[3]};
        target.fill(&area, 0, FILL_COLOUR | FILL_WAIT);
        break;
    }
    }
}

} // namespace

bool scene_surface::create(const scene_file& file, std::string* error) {
    char message[96];
    // Always returns false, so that a step can report its message and leave create in one
    // statement. Every step yields a result code in which nonzero means failure.
    auto failed = [&](const char* step, surface_result result) {
        std::snprintf(message, sizeof message, "%s failed with %08X", step, result);
        *error = message;
        return false;
    };
    if (auto r = draw_device::create(&device)) return failed("creating the device", r);
    if (auto r = device->set_cooperative_level(nullptr, COOPERATIVE_NORMAL))
        return failed("setting the cooperative level", r);
    surface_description d;
    // The flags name the fields of the description that are filled in below.
    d.flags =
        SURFACE_DESC_CAPS | SURFACE_DESC_WIDTH | SURFACE_DESC_HEIGHT | SURFACE_DESC_PIXEL_FORMAT;
    d.width = file.width;
    d.height = file.height;
    d.caps = SURFACE_CAPS_OFFSCREEN_PLAIN | SURFACE_CAPS_SYSTEM_MEMORY | SURFACE_CAPS_OWN_DC;
    // A bit depth other than 8 is set up as 16-bit, with five bits each for red, green and blue
    // and the top bit unused.
    if (file.bits == 8)
        d.format = {PIXEL_FORMAT_PALETTE_INDEXED_8 | PIXEL_FORMAT_RGB, 8, 0, 0, 0, 0};
    else
        d.format = {PIXEL_FORMAT_RGB, 16, 0x7C00, 0x03E0, 0x001F, 0};
    if (auto r = device->create_surface(d, &target)) return failed("creating the surface", r);
    if (file.bits == 8) {
        std::array<palette_entry, 256> entries{};
        // Splits 0x00RRGGBB into bytes, the casts dropping the higher bits: 0x102030 becomes 0x10,
        // 0x20, 0x30.
        for (int i = 0; i < 256; ++i)
            entries[i] = {static_cast<std::uint8_t>(file.palette[i] >> 16),
                          static_cast<std::uint8_t>(file.palette[i] >> 8),
                          static_cast<std::uint8_t>(file.palette[i]), 0};
        std::shared_ptr<palette> colours;
        if (auto r = device->create_palette(PALETTE_8BIT | PALETTE_ALLOW_256, entries, &colours))
            return failed("creating the palette", r);
        if (auto r = target->set_palette(colours)) return failed("attaching the palette", r);
    }
    if (auto r = target->get_context(&context)) return failed("getting the drawing context", r);
    return true;
}

// Needs a scene_surface whose create succeeded. `objects` lives across the whole loop because
// later commands draw with what earlier ones selected; its destructor runs on return, after the
// stock objects are back in place.
void draw_commands(const scene_file& file, scene_surface& s) {
    scene_objects objects;
    for (const command& cmd : file.commands)
        run(cmd, *s.context, *s.target, objects);
    // Let go of the scene's objects before they are deleted.
    s.context->select(stock_pen(STOCK_BLACK_PEN));
    s.context->select(stock_brush(STOCK_WHITE_BRUSH));
}

bool draw_scene(const scene_file& file, picture* out, std::string* error) {
    scene_surface s;
    if (!s.create(file, error)) return false;
    draw_commands(file, s);
    // Drawing ends here: the context obtained in create is given back before the surface is locked
    // for reading.
    s.target->release_context(s.context);

    surface_lock lock;
    if (auto r = s.target->lock(nullptr, &lock, LOCK_NO_SYSTEM_LOCK)) {
        char message[64];
        std::snprintf(message, sizeof message, "locking the surface failed with %08X", r);
        *error = message;
        return false;
    }
    // `out` is filled only from this point on, so a failed setup or lock leaves it untouched.
    out->width = file.width;
    out->height = file.height;
    out->bits = file.bits;
    std::memcpy(out->palette.data(), file.palette, sizeof file.palette);
    // Bytes of pixels in a row: 10 pixels take 10 bytes at 8 bits and 20 at 16.
    const int row = file.width * file.bits / 8;
    out->pixels.resize(static_cast<std::size_t>(row) * file.height);
    // Rows are copied one at a time because the surface's pitch may be larger than a row. With a
    // row of 181 bytes and a pitch of 184, the three padding bytes are left out and the picture's
    // rows lie end to end.
    for (int y = 0; y < file.height; ++y)
        std::memcpy(out->pixels.data() + static_cast<std::size_t>(y) * row,
                    lock.pixels + static_cast<std::size_t>(y) * lock.pitch,
                    static_cast<std::size_t>(row));
    s.target->unlock();
    return true;
}

} // namespace scene
