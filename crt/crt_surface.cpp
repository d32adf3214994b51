/*
 * Gives a gauge an offscreen drawing surface shaped like its icon's first picture, and moves
 * pixels between the two. surface_create reads the colours from a bitmap resource, then builds the
 * device, surface, palette and device context in numbered steps, reporting the first that fails by
 * message box and log. The steps leave the pixel address, the pitch and the copy mode in
 * crt_surface for the copy functions, which do nothing once surface_failed is set. surface_release
 * undoes the creation, and rotate_point is separate arithmetic that touches no surface.
 */
#include "crt_surface.h"

#include "platform/message.h"
#include "platform/module.h"
#include "platform/path.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr unsigned BOX_ERROR = 0x10;   // error icon
constexpr unsigned BOX_WARNING = 0x30; // warning icon
constexpr int STRIP_LENGTH = 17;       // 16 slots and the background sample

// Indexed by step number minus one, so the order must follow the steps of surface_create and
// build_surface.
const char* const step_messages[] = {
    "\nUnable to create DirectDraw object.", "\nUnable to set cooperative level.",
    "\nUnable to query DD interface.",       "\nUnable to create surface.",
    "\nUnable to query DDS interface.",      "\nUnable to lock surface.",
    "\nUnable to create palette.",           "\nUnable to set palette.",
    "\nUnable to get Device Context.",
};

// Cuts a handle or an address to 32 bits, to suit the %08X fields of the log.
u32 low_word(std::uintptr_t value) {
    return static_cast<u32>(value & 0xFFFFFFFFu);
}

std::string gauge_name(const crt_surface& crt) {
    return crt.gauge != nullptr && crt.gauge->name != nullptr ? crt.gauge->name : "";
}

// Null when the icon or its picture list is absent, and the entry itself may be null too, so
// callers have to test the result. k must be a valid index in the list.
picture_record* icon_picture(const crt_surface& crt, int k) {
    if (crt.icon == nullptr || crt.icon->pictures == nullptr) return nullptr;
    return crt.icon->pictures[k].picture;
}

// The error log of one surface_create: "Gauges\<gauge name>.err", replaced at each creation and
// removed again when nothing went wrong.
struct surface_error_log {
    std::string path;
    std::FILE* file = nullptr;

    // The file may fail to open. The log then stays silent, since write and close both test for
    // null, and creation goes on.
    explicit surface_error_log(const crt_surface& crt)
        : path("Gauges\\" + gauge_name(crt) + ".err") {
        file = platform::file_open(path.c_str(), "w");
    }
    void write(const std::string& line) {
        if (file != nullptr) std::fputs(line.c_str(), file);
    }
    // The position has to be asked for before the file is closed, and 0 means nothing was written.
    // There is no destructor, so whoever makes a log must call this.
    void close() {
        if (file == nullptr) return;
        const bool empty = std::ftell(file) == 0;
        std::fclose(file);
        file = nullptr;
        if (empty) platform::file_remove(path.c_str());
    }
};

// step counts from 1. Setting surface_failed here is what stops the later steps and turns the
// copies and surface_clear into no-ops.
void surface_report(crt_surface& crt, surface_error_log& log, platform::surface_result result,
                    int step) {
    crt.surface_failed = true;
    const std::string text = gauge_name(crt) + step_messages[step - 1];
    platform::message_box(text.c_str(), "Error", BOX_ERROR);
    char line[64];
    std::snprintf(line, sizeof line, "\n ddrval = %08X\n\n", result);
    log.write(text + line);
}

// The colour table of picture 4096: slot colours, pens and brushes from the colour strip, the
// background sample, and the palette table.
void read_colour_table(crt_surface& crt, surface_error_log& log) {
    const module_handle module = crt.gauge != nullptr ? crt.gauge->instance : 0;
    platform::resource_view dib;
    const bool found = platform::resource_find(module, "BITMAP", "#4096", &dib);
    // The first byte of the DIB is the low byte of its header size, which is enough for sizes
    // below 256. With a 40-byte header the table starts at 40 and the strip at 1064, so at least
    // 40 + 1024 + 17 = 1081 bytes are required.
    const std::size_t header = found && dib.size > 0 ? dib.data[0] : 0;
    if (!found || header == 0 || dib.size < header + 1024 + STRIP_LENGTH) {
        const std::string text =
            gauge_name(crt) + "\nUnable to get the color table \nand the palette.";
        platform::message_box(text.c_str(), "Warning", BOX_WARNING);
        char line[96];
        const u32 handle = found ? low_word(reinterpret_cast<std::uintptr_t>(dib.data)) : 0;
        std::snprintf(line, sizeof line, "\n hMod = %08X  hRc = %08X  hGlobal = %08X\n\n",
                      low_word(module), handle, handle);
        // A missing table is only a warning: surface_failed stays as it was, so the surface is
        // still attempted, with the colours and the palette table left untouched.
        log.write(text + line);
        return;
    }
    const unsigned char* table = dib.data + header;   // {blue, green, red, reserved} x 256
    const unsigned char* colour_strip = table + 1024; // the bottom row: the first row stored
    // Packs red lowest and blue highest, the order GDI uses, unlike the 0x00RRGGBB of bmp::image.
    // An entry {10, 20, 30, 0} gives 30 + 20 * 256 + 10 * 65536 = 660510.
    auto colour_of = [&](unsigned index) {
        const unsigned char* e = table + 4 * index;
        return static_cast<u32>(e[2] + e[1] * 256 + e[0] * 65536);
    };
    // Each strip byte is a palette index that names the colour of one slot. The pens and brushes
    // made here belong to crt until surface_release deletes them.
    for (int i = 0; i < CRT_SLOT_COUNT; ++i) {
        crt.slot_colour[i] = colour_of(colour_strip[i]);
        crt.slot_pen[i] = platform::create_pen(platform::PEN_SOLID, 1, crt.slot_colour[i]);
        crt.slot_brush[i] = platform::create_solid_brush(crt.slot_colour[i]);
    }
    crt.background_index = colour_strip[16];
    crt.background_colour = colour_of(colour_strip[16]);
    // The resource stores blue first and the palette wants red first, hence the swapped offsets.
    for (int i = 0; i < 256; ++i)
        crt.palette_table[i] = {table[4 * i + 2], table[4 * i + 1], table[4 * i], 0};
}

platform::surface_description surface_wanted(const picture_record& picture) {
    platform::surface_description d;
    d.flags = platform::SURFACE_DESC_CAPS | platform::SURFACE_DESC_HEIGHT |
              platform::SURFACE_DESC_WIDTH | platform::SURFACE_DESC_PITCH |
              platform::SURFACE_DESC_PIXEL_FORMAT; // 0x100F
    d.caps = platform::SURFACE_CAPS_OFFSCREEN_PLAIN | platform::SURFACE_CAPS_SYSTEM_MEMORY |
             platform::SURFACE_CAPS_OWN_DC; // 0x40840
    d.width = static_cast<int>(picture.width);
    d.height = static_cast<int>(picture.height);
    d.pitch = static_cast<int>(picture.pitch);
    // One byte per pixel means palette indices, so the colour masks stay 0. Otherwise the masks
    // describe 5-5-5 colour: five bits each for red, green and blue from the top down.
    if (picture.bytes_per_pixel == 1)
        d.format = {
            platform::PIXEL_FORMAT_PALETTE_INDEXED_8 | platform::PIXEL_FORMAT_RGB, 8, 0, 0, 0, 0};
    else
        d.format = {
            platform::PIXEL_FORMAT_RGB, 8 * picture.bytes_per_pixel, 0x7C00, 0x03E0, 0x001F, 0};
    return d;
}

// Steps 2 to 9; stops at the first that fails.
void build_surface(crt_surface& crt, surface_error_log& log) {
    // True means that the step failed and has been reported, so the caller just returns.
    auto failed = [&](platform::surface_result result, int step) {
        if (result == platform::SURFACE_OK) return false;
        surface_report(crt, log, result, step);
        return true;
    };
    const picture_record* picture0 = icon_picture(crt, 0);
    const picture_record* picture1 = icon_picture(crt, 1);
    if (failed(crt.device->set_cooperative_level(nullptr, platform::COOPERATIVE_NORMAL), 2)) return;
    if (failed(crt.device->query_interface(&crt.device2), 3)) return;
    // Without the icon's pictures there is nothing to describe the surface by.
    const platform::surface_description wanted =
        picture0 != nullptr ? surface_wanted(*picture0) : platform::surface_description{};
    if (failed(crt.device2->create_surface(wanted, &crt.surface), 4)) return;
    if (failed(crt.surface->query_interface(&crt.surface3), 5)) return;
    // The lock is taken only to learn where the pixels are and how long a row is. The address is
    // kept after the unlock, and the copy functions use it without locking again.
    platform::surface_lock lock;
    if (failed(crt.surface3->lock(nullptr, &lock, platform::LOCK_NO_SYSTEM_LOCK), 6)) return;
    crt.pixels = lock.pixels;
    crt.pitch = lock.pitch;
    // Whole blocks can be copied only if the surface and both pictures have the same pitch. If one
    // row length differs, say 404 against 408, each row after the first would land shifted, so the
    // copies go row by row.
    crt.row_copy_mode = static_cast<u32>(lock.pitch) != picture0->pitch ||
                        (picture1 != nullptr && picture1->pitch != picture0->pitch);
    crt.surface3->unlock();
    // Only indexed pixels need a palette; 5-5-5 pixels carry their own colour.
    if (picture0->bytes_per_pixel == 1) {
        std::shared_ptr<platform::palette> colours;
        if (failed(crt.device2->create_palette(platform::PALETTE_8BIT | platform::PALETTE_ALLOW_256,
                                               crt.palette_table, &colours),
                   7))
            return;
        if (failed(crt.surface3->set_palette(colours), 8)) return;
    }
    // This is the last step, so the result needs no test. The context stays held until
    // surface_release gives it back.
    failed(crt.surface3->get_context(&crt.context), 9);
}

// The strip must never show through the see-through pixels: the top row goes over it.
void hide_colour_strip(crt_surface& crt) {
    picture_record* picture = crt.background != nullptr ? crt.background->picture : nullptr;
    // With a single row, the source and the target of the copy would be the same memory.
    if (picture == nullptr || picture->pixels == nullptr || picture->height < 2) return;
    std::memcpy(picture->pixels + static_cast<std::size_t>(picture->height - 1) * picture->pitch,
                picture->pixels,
                static_cast<std::size_t>(picture->width) * picture->bytes_per_pixel);
}

// Whether a host picture can take the surface's rows: the same size and format, its pixels
// present and its rows inside its own size. Copies check this instead of trusting the record.
bool matches_surface(const crt_surface& crt, const picture_record* p) {
    if (p == nullptr || p->pixels == nullptr || crt.surface == nullptr) return false;
    // The last row needs no padding after it. For 100 x 50 pixels of one byte and a pitch of 104,
    // the size must be at least 49 * 104 + 100 = 5196. The height is tested for 0 before 1 is
    // taken off, as the unsigned value would wrap.
    const u32 row = p->width * p->bytes_per_pixel;
    return static_cast<int>(p->width) == crt.surface->width() &&
           static_cast<int>(p->height) == crt.surface->height() &&
           static_cast<int>(p->bytes_per_pixel) == crt.surface->bytes_per_pixel() &&
           p->pitch >= row && p->height > 0 && p->size >= (p->height - 1) * p->pitch + row;
}

std::size_t surface_bytes(const crt_surface& crt) {
    return static_cast<std::size_t>(crt.pitch) * static_cast<std::size_t>(crt.surface->height());
}

} // namespace

// The colour table is read first because step 7 builds the palette from it. Nothing here clears
// surface_failed, so it must be false on entry for steps 2 to 9 to run. The colour strip is hidden
// last, whether or not the surface was made.
void surface_create(crt_surface& crt) {
    surface_error_log log(crt);
    read_colour_table(crt, log);
    // Step 1 runs every time; the others only while no step has failed.
    if (platform::surface_result r = platform::draw_device::create(&crt.device))
        surface_report(crt, log, r, 1);
    if (!crt.surface_failed) build_surface(crt, log);
    log.close();
    hide_colour_strip(crt);
}

// The context goes back while its surface still exists, then the interfaces are let go in the
// reverse of the order they were obtained. Clearing pixels makes later copies return at once
// instead of using an address in a released surface.
void surface_release(crt_surface& crt) {
    if (crt.context != nullptr && crt.surface3 != nullptr)
        crt.surface3->release_context(crt.context);
    crt.context = nullptr;
    crt.surface3.reset();
    crt.surface.reset();
    crt.device2.reset();
    crt.device.reset();
    crt.pixels = nullptr;
    crt.pitch = 0;
    for (int i = 0; i < CRT_SLOT_COUNT; ++i) {
        platform::delete_object(crt.slot_pen[i]);
        platform::delete_object(crt.slot_brush[i]);
        crt.slot_pen[i] = {};
        crt.slot_brush[i] = {};
    }
}

// Both icon pictures must match the surface, or neither is written.
void surface_copy_out(crt_surface& crt) {
    if (crt.surface_failed || crt.pixels == nullptr) return;
    picture_record* p0 = icon_picture(crt, 0);
    picture_record* p1 = icon_picture(crt, 1);
    if (!matches_surface(crt, p0) || !matches_surface(crt, p1)) return;
    if (crt.row_copy_mode) {
        const std::size_t row = static_cast<std::size_t>(p0->width) * p0->bytes_per_pixel;
        for (u32 y = 0; y < p0->height; ++y) {
            const std::uint8_t* from = crt.pixels + static_cast<std::size_t>(y) * crt.pitch;
            std::memcpy(p0->pixels + static_cast<std::size_t>(y) * p0->pitch, from, row);
            std::memcpy(p1->pixels + static_cast<std::size_t>(y) * p1->pitch, from, row);
        }
        return;
    }
    // The pitches are equal here, but the sizes may still differ by the padding of the last row,
    // so the smaller one limits the copy: 5196 bytes for a picture of that size against a surface
    // of 50 * 104 = 5200.
    std::memcpy(p0->pixels, crt.pixels, std::min<std::size_t>(p0->size, surface_bytes(crt)));
    std::memcpy(p1->pixels, p0->pixels, std::min(p1->size, p0->size));
}

// The reverse of surface_copy_out, with picture 0 as the only source; picture 1 is not consulted.
void surface_copy_in(crt_surface& crt) {
    if (crt.surface_failed || crt.pixels == nullptr) return;
    picture_record* p0 = icon_picture(crt, 0);
    if (!matches_surface(crt, p0)) return;
    if (crt.row_copy_mode) {
        const std::size_t row = static_cast<std::size_t>(p0->width) * p0->bytes_per_pixel;
        for (u32 y = 0; y < p0->height; ++y)
            std::memcpy(crt.pixels + static_cast<std::size_t>(y) * crt.pitch,
                        p0->pixels + static_cast<std::size_t>(y) * p0->pitch, row);
        return;
    }
    std::memcpy(crt.pixels, p0->pixels, std::min<std::size_t>(p0->size, surface_bytes(crt)));
}

// Fills with the raw pixel value 0, which on an 8-bit surface is palette entry 0 and not
// necessarily black.
void surface_clear(crt_surface& crt, int left, int top, int right, int bottom) {
    if (crt.surface_failed || crt.surface3 == nullptr) return;
    const platform::rect area{left, top, right, bottom};
    crt.surface3->fill(&area, 0, platform::FILL_COLOUR | platform::FILL_WAIT);
}

// Turns p about (cx, cy) by an angle in radians, counterclockwise on the screen when positive,
// since dy is measured upwards. With centre (100, 100), point (110, 100) and a quarter turn, d is
// 10, n is 100, the cosine term is 0 and the sine term 1000, so p becomes (100, 100 - 100 * 1000 /
// 10000) = (100, 90).
void rotate_point(platform::point& p, int cx, int cy, double angle) {
    // At the centre the radius is 0, and dx / d below would be 0 / 0.
    if (p.x == cx && p.y == cy) return;
    const int dx = p.x - cx, dy = cy - p.y;
    const double d = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    // acos only yields angles from 0 to pi, so the sign of dy has to supply the lower half of the
    // circle.
    const int s = dy < 0 ? -1 : 1;
    const double a = std::acos(dx / d) * s + angle;
    const int n = static_cast<int>(d * 10); // the radius in tenths of a pixel
    // The divisor 10000 removes both scales: tenths in the radius and thousandths in the cosine.
    p.x = cx + platform::mul_div(n, static_cast<int>(std::cos(a) * 1000), 10000);
    p.y = cy - platform::mul_div(n, static_cast<int>(std::sin(a) * 1000), 10000);
}
