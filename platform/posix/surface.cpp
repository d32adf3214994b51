/*
 * Keeps a surface's pixels in one heap block and guards access to them with two separate flags,
 * one for a pixel lock and one for a drawing context. Querying, locking and attaching a palette
 * first give a planned test failure the chance to replace the real result. Each lock needs an
 * unlock, and each context a release_context, before the next one is granted. Fills bypass both
 * flags: they are clipped here and written row by row through store_run.
 */
#include "platform/surface.h"

#include "surface_common.h"

#include <algorithm>
#include <cstring>

namespace platform {

// Rows are padded to a multiple of 4 bytes: 5 pixels of 1 byte give (5 + 3) & ~3 = 8. The block's
// size is computed from pitch_, so the class must declare pitch_ before pixels_. The trailing ()
// zeroes the pixels.
surface::surface(int width, int height, int bytes_per_pixel)
    : width_(width), height_(height), bytes_per_pixel_(bytes_per_pixel),
      pitch_((width * bytes_per_pixel + 3) & ~3),
      pixels_(new std::uint8_t[static_cast<std::size_t>(pitch_) * height]()) {}

surface::~surface() = default;

// Shares ownership through self_, which create_surface fills in after construction; a surface made
// without that step gets SURFACE_ERR_GENERIC.
surface_result surface::query_interface(std::shared_ptr<surface>* out) {
    if (out == nullptr) return SURFACE_ERR_INVALID_PARAMS;
    *out = nullptr;
    if (surface_result fault = surface_take_failure(surface_step::query_surface_interface))
        return fault;
    *out = self_.lock();
    return *out ? SURFACE_OK : SURFACE_ERR_GENERIC;
}

surface_result surface::lock(const rect* area, surface_lock* out, unsigned flags) {
    (void)flags;
    // Only the whole surface can be locked, so a non-null area is refused before a planned failure
    // is used up.
    if (out == nullptr || area != nullptr) return SURFACE_ERR_INVALID_PARAMS;
    if (surface_result fault = surface_take_failure(surface_step::lock)) return fault;
    if (locked_) return SURFACE_ERR_SURFACE_BUSY;
    locked_ = true;
    out->pixels = pixels_.get();
    out->pitch = pitch_;
    return SURFACE_OK;
}

surface_result surface::unlock() {
    if (!locked_) return SURFACE_ERR_NOT_LOCKED;
    locked_ = false;
    return SURFACE_OK;
}

surface_result surface::set_palette(std::shared_ptr<palette> entries) {
    if (surface_result fault = surface_take_failure(surface_step::attach_palette)) return fault;
    // Only surfaces of one byte per pixel take a palette. A null one is accepted and drops the
    // palette held so far.
    if (bytes_per_pixel_ != 1) return SURFACE_ERR_INVALID_PIXEL_FORMAT;
    palette_ = std::move(entries);
    return SURFACE_OK;
}

// The canvas is kept (GDI's own device context of the surface) and handed out again as it was.
surface_result surface::release_context(canvas* context) {
    // Only the canvas that get_context gave out is accepted, and only once per get_context.
    if (!context_out_ || context != context_.get()) return SURFACE_ERR_NO_DC;
    context_out_ = false;
    return SURFACE_OK;
}

surface_result surface::fill(const rect* area, std::uint32_t value, unsigned flags) {
    if ((flags & FILL_COLOUR) == 0) return SURFACE_ERR_INVALID_PARAMS;
    const rect r = surface_clip(area, width_, height_);
    // An area wholly outside the surface is a success that writes nothing.
    if (r.empty()) return SURFACE_OK;
    for (int y = r.top; y < r.bottom; ++y)
        store_run(y, r.left, r.right, value);
    return SURFACE_OK;
}

} // namespace platform
