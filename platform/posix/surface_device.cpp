/*
 * Builds the drawing objects: a device, and from it surfaces and palettes. Each creating call
 * empties its output, lets a planned test failure replace the work, checks its arguments and only
 * then allocates. create_surface also needs an earlier successful set_cooperative_level. The
 * device and its surfaces receive self_ right after make_shared, and their query_interface later
 * turns it into a further owner.
 */
#include "platform/surface.h"

#include "surface_common.h"

#include <new>

namespace platform {
namespace {

// Accepts two layouts: 8-bit indexed, and 16-bit with five bits per channel and the top bit
// unused. The flags are compared as a whole, so one extra flag refuses the format. The masks are
// not looked at for 8-bit.
bool valid_format(const pixel_format& f) {
    if (f.flags == (PIXEL_FORMAT_PALETTE_INDEXED_8 | PIXEL_FORMAT_RGB))
        return f.bits_per_pixel == 8;
    return f.flags == PIXEL_FORMAT_RGB && f.bits_per_pixel == 16 && f.red_mask == 0x7C00 &&
           f.green_mask == 0x03E0 && f.blue_mask == 0x001F && f.alpha_mask == 0;
}

} // namespace

surface_result draw_device::create(std::shared_ptr<draw_device>* out) {
    if (out == nullptr) return SURFACE_ERR_INVALID_PARAMS;
    *out = nullptr;
    if (surface_result fault = surface_take_failure(surface_step::create_device)) return fault;
    auto device = std::make_shared<draw_device>();
    // This cannot happen in the constructor, because no shared_ptr owns the object yet.
    device->self_ = device;
    *out = std::move(device);
    return SURFACE_OK;
}

surface_result draw_device::set_cooperative_level(void* window, unsigned flags) {
    if (surface_result fault = surface_take_failure(surface_step::set_cooperative_level))
        return fault;
    // Accepts only a null window with exactly COOPERATIVE_NORMAL. A refused call leaves an earlier
    // success in force, since cooperative_ is not reset.
    if (window != nullptr || flags != COOPERATIVE_NORMAL) return SURFACE_ERR_INVALID_PARAMS;
    cooperative_ = true;
    return SURFACE_OK;
}

surface_result draw_device::query_interface(std::shared_ptr<draw_device>* out) {
    if (out == nullptr) return SURFACE_ERR_INVALID_PARAMS;
    *out = nullptr;
    if (surface_result fault = surface_take_failure(surface_step::query_device_interface))
        return fault;
    *out = self_.lock();
    return *out ? SURFACE_OK : SURFACE_ERR_GENERIC;
}

surface_result draw_device::create_surface(const surface_description& d,
                                           std::shared_ptr<surface>* out) {
    if (out == nullptr) return SURFACE_ERR_INVALID_PARAMS;
    *out = nullptr;
    if (surface_result fault = surface_take_failure(surface_step::create_surface)) return fault;
    const unsigned needed =
        SURFACE_DESC_CAPS | SURFACE_DESC_WIDTH | SURFACE_DESC_HEIGHT | SURFACE_DESC_PIXEL_FORMAT;
    // All four description fields must be marked as present; further flags are let through.
    if (!cooperative_ || (d.flags & needed) != needed) return SURFACE_ERR_INVALID_PARAMS;
    // Both capabilities must be requested together; others beside them are ignored.
    if ((d.caps & (SURFACE_CAPS_OFFSCREEN_PLAIN | SURFACE_CAPS_SYSTEM_MEMORY)) !=
        (SURFACE_CAPS_OFFSCREEN_PLAIN | SURFACE_CAPS_SYSTEM_MEMORY))
        return SURFACE_ERR_INVALID_PARAMS;
    // The upper limit also keeps the surface's int pitch in range: 16384 pixels of 2 bytes make
    // 32768 bytes a row, and 16384 such rows make 512 MiB.
    if (d.width <= 0 || d.height <= 0 || d.width > 16384 || d.height > 16384)
        return SURFACE_ERR_INVALID_PARAMS;
    if (!valid_format(d.format)) return SURFACE_ERR_INVALID_PIXEL_FORMAT;
    // A surface within the limits can still be too large for the heap. The exception becomes a
    // result code here, and the output stays null.
    try {
        auto made = std::make_shared<surface>(d.width, d.height,
                                              static_cast<int>(d.format.bits_per_pixel / 8));
        made->self_ = made;
        *out = std::move(made);
    } catch (const std::bad_alloc&) {
        return SURFACE_ERR_OUT_OF_MEMORY;
    }
    return SURFACE_OK;
}

surface_result draw_device::create_palette(unsigned flags,
                                           const std::array<palette_entry, 256>& entries,
                                           std::shared_ptr<palette>* out) {
    if (out == nullptr) return SURFACE_ERR_INVALID_PARAMS;
    *out = nullptr;
    if (surface_result fault = surface_take_failure(surface_step::create_palette)) return fault;
    if ((flags & PALETTE_8BIT) == 0) return SURFACE_ERR_INVALID_PARAMS;
    *out = std::make_shared<palette>(entries);
    return SURFACE_OK;
}

} // namespace platform
