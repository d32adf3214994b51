// Off-screen drawing surfaces in system memory: the drawing device, surfaces with direct pixel
// access, 256-entry palettes, and the drawing context (a canvas) on a surface.
//
// The operations mirror the steps a CRT display walks to build its surface, one operation per
// step, each returning a result code (0 on success), so that a Windows implementation maps each
// one onto one DirectDraw call. On Linux the "second" device interface and the "third" surface
// interface are further references to the same objects: asking for them still counts as a step
// that can fail.
//
// Every creation step can be made to fail from a test with surface_fail_next.
#pragma once

#include "platform/canvas.h"

#include <array>
#include <cstdint>
#include <memory>

namespace platform {

// Result codes of the surface operations (the platform's DirectDraw error values).
using surface_result = std::uint32_t;
constexpr surface_result SURFACE_OK = 0;
constexpr surface_result SURFACE_ERR_GENERIC = 0x80004005;
constexpr surface_result SURFACE_ERR_INVALID_PARAMS = 0x80070057;
constexpr surface_result SURFACE_ERR_OUT_OF_MEMORY = 0x8007000E;
constexpr surface_result SURFACE_ERR_INVALID_PIXEL_FORMAT = 0x88760091;
constexpr surface_result SURFACE_ERR_SURFACE_BUSY = 0x887601AE;
constexpr surface_result SURFACE_ERR_NOT_LOCKED = 0x887602CC;
constexpr surface_result SURFACE_ERR_DC_IN_USE = 0x8876021C;
constexpr surface_result SURFACE_ERR_INVALID_RECT = 0x88760096;
constexpr surface_result SURFACE_ERR_NO_DC = 0x8876028A;

// The steps a display walks to build its surface, in order.
enum class surface_step {
    create_device = 1,       // draw_device::create
    set_cooperative_level,   // draw_device::set_cooperative_level
    query_device_interface,  // draw_device::query_interface
    create_surface,          // draw_device::create_surface
    query_surface_interface, // surface::query_interface
    lock,                    // surface::lock
    create_palette,          // draw_device::create_palette
    attach_palette,          // surface::set_palette
    get_context,             // surface::get_context
};

// Makes the next call of `step` fail with `result` instead of running (once). For tests.
void surface_fail_next(surface_step step, surface_result result = SURFACE_ERR_GENERIC);
// Forgets every pending failure.
void surface_fail_clear();

// How much finer than the screen the surfaces made from now on are shown (1 x 1 at start): a
// surface drawn at twice its picture's size on the screen reports twice the screen's pixels per
// inch to its drawing context (canvas::device_caps), so fonts sized from the screen follow the
// picture. The host sets it while it calls a gauge whose pictures it scales.
struct inch_scale {
    double x = 1, y = 1;
};
void surface_set_inch_scale(inch_scale scale);
inch_scale surface_inch_scale();

// Cooperative level: no window, normal mode.
constexpr unsigned COOPERATIVE_NORMAL = 0x8;

// Fields of a surface description that are set.
constexpr unsigned SURFACE_DESC_CAPS = 0x1;
constexpr unsigned SURFACE_DESC_HEIGHT = 0x2;
constexpr unsigned SURFACE_DESC_WIDTH = 0x4;
constexpr unsigned SURFACE_DESC_PITCH = 0x8;
constexpr unsigned SURFACE_DESC_PIXEL_FORMAT = 0x1000;

// Surface capabilities.
constexpr unsigned SURFACE_CAPS_OFFSCREEN_PLAIN = 0x40;
constexpr unsigned SURFACE_CAPS_SYSTEM_MEMORY = 0x800;
constexpr unsigned SURFACE_CAPS_OWN_DC = 0x40000;

// Pixel format flags.
constexpr unsigned PIXEL_FORMAT_PALETTE_INDEXED_8 = 0x20;
constexpr unsigned PIXEL_FORMAT_RGB = 0x40;

struct pixel_format {
    unsigned flags = 0;
    unsigned bits_per_pixel = 0;
    std::uint32_t red_mask = 0, green_mask = 0, blue_mask = 0, alpha_mask = 0;
};

// What a display asks for. The pitch is a wish: the surface keeps rows of width x bytes per pixel
// rounded up to 4 bytes, and reports the pitch it has when locked.
struct surface_description {
    unsigned flags = 0; // SURFACE_DESC_*
    int width = 0;
    int height = 0;
    int pitch = 0;
    unsigned caps = 0; // SURFACE_CAPS_*
    pixel_format format;
};

// Palette creation flags.
constexpr unsigned PALETTE_8BIT = 0x4;
constexpr unsigned PALETTE_ALLOW_256 = 0x40;

struct palette_entry {
    std::uint8_t red, green, blue, flags;
};

class palette {
public:
    explicit palette(const std::array<palette_entry, 256>& entries) : entries_(entries) {}
    const std::array<palette_entry, 256>& entries() const { return entries_; }

private:
    std::array<palette_entry, 256> entries_;
};

// The pixel address and bytes per row of a locked surface.
struct surface_lock {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
};

// Lock flag: do not take the system lock while the surface is locked.
constexpr unsigned LOCK_NO_SYSTEM_LOCK = 0x800;
// Fill flags: colour fill, and wait until done.
constexpr unsigned FILL_COLOUR = 0x400;
constexpr unsigned FILL_WAIT = 0x1000000;

class surface;

class draw_device {
public:
    // Creates the drawing device of the default display driver.
    static surface_result create(std::shared_ptr<draw_device>* out);
    // COOPERATIVE_NORMAL without a window is the only level an off-screen device needs.
    surface_result set_cooperative_level(void* window, unsigned flags);
    // The interface with which surfaces and palettes are made (the same device here).
    surface_result query_interface(std::shared_ptr<draw_device>* out);
    surface_result create_surface(const surface_description& description,
                                  std::shared_ptr<surface>* out);
    surface_result create_palette(unsigned flags, const std::array<palette_entry, 256>& entries,
                                  std::shared_ptr<palette>* out);

private:
    std::weak_ptr<draw_device> self_;
    bool cooperative_ = false;
};

class surface {
public:
    surface(int width, int height, int bytes_per_pixel);
    ~surface();
    surface(const surface&) = delete;
    surface& operator=(const surface&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    int bytes_per_pixel() const { return bytes_per_pixel_; }
    // The inch scale in force when the surface was made.
    inch_scale pixels_inch_scale() const { return inch_scale_; }

    // The interface with which the surface is locked, drawn on and filled (the same surface here).
    surface_result query_interface(std::shared_ptr<surface>* out);
    // The whole surface (`area` must be null). The pixels stay where they are after unlock.
    surface_result lock(const rect* area, surface_lock* out, unsigned flags);
    surface_result unlock();
    // 8-bit surfaces only; a null palette detaches the current one.
    surface_result set_palette(std::shared_ptr<palette> entries);
    const palette* attached_palette() const { return palette_.get(); }
    // The drawing context; one at a time, handed back with release_context.
    surface_result get_context(canvas** out);
    surface_result release_context(canvas* context);
    // Fills a rectangle (null: the whole surface), clipped to the surface, with a pixel value.
    surface_result fill(const rect* area, std::uint32_t value, unsigned flags);

    // One pixel's value (palette index or 5-5-5 colour); (x, y) must lie on the surface.
    std::uint32_t load(int x, int y) const {
        const std::uint8_t* p = address(x, y);
        return bytes_per_pixel_ == 1 ? p[0] : static_cast<std::uint32_t>(p[0] | (p[1] << 8));
    }
    void store(int x, int y, std::uint32_t value) {
        std::uint8_t* p = address(x, y);
        p[0] = static_cast<std::uint8_t>(value);
        if (bytes_per_pixel_ == 2) p[1] = static_cast<std::uint8_t>(value >> 8);
    }
    // The pixels [x0, x1) of row y (inside the surface) set to one value.
    void store_run(int y, int x0, int x1, std::uint32_t value);
    // The first byte of row y (inside the surface), for reading a row at a time.
    const std::uint8_t* row_pixels(int y) const { return address(0, y); }

private:
    friend class draw_device;
    std::uint8_t* address(int x, int y) const {
        return pixels_.get() + static_cast<std::size_t>(y) * pitch_ + x * bytes_per_pixel_;
    }
    std::weak_ptr<surface> self_;
    int width_, height_, bytes_per_pixel_, pitch_;
    inch_scale inch_scale_ = surface_inch_scale();
    std::unique_ptr<std::uint8_t[]> pixels_;
    std::shared_ptr<palette> palette_;
    std::unique_ptr<canvas> context_;
    bool context_out_ = false;
    bool locked_ = false;
};

} // namespace platform
