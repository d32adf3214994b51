// The surface steps whose checks and work are the same on Linux and on Windows.
#include "surface_common.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {
inch_scale current_inch_scale;
} // namespace

void surface_set_inch_scale(inch_scale scale) {
    current_inch_scale = scale;
}

inch_scale surface_inch_scale() {
    return current_inch_scale;
}

// An area outside the surface comes back inverted, not as zeros: left 50 and right 60 on a width
// of 40 give left 50 and right 40. Callers must test for an empty result before using it.
rect surface_clip(const rect* area, int width, int height) {
    const rect r = area ? *area : rect{0, 0, width, height};
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
            std::min(r.bottom, height)};
}

surface_result surface::get_context(canvas** out) {
    if (out == nullptr) return SURFACE_ERR_INVALID_PARAMS;
    *out = nullptr;
    if (surface_result fault = surface_take_failure(surface_step::get_context)) return fault;
    if (context_out_) return SURFACE_ERR_DC_IN_USE;
    // The canvas is made on first use and kept, so later calls return the same object with the
    // state it was left in.
    if (!context_) context_ = std::make_unique<canvas>(*this);
    context_out_ = true;
    *out = context_.get();
    return SURFACE_OK;
}

void surface::store_run(int y, int x0, int x1, std::uint32_t value) {
    if (x1 <= x0 || !pixels_) return; // a DirectDraw surface keeps its pixels itself
    // Neither y nor the x range is checked here, so callers must clip first, as fill does.
    std::uint8_t* row = pixels_.get() + static_cast<std::size_t>(y) * pitch_;
    if (bytes_per_pixel_ == 1) {
        // One-byte pixels use only the low byte of the value: 0x1234 stores 0x34.
        std::memset(row + x0, static_cast<int>(value & 0xFF), static_cast<std::size_t>(x1 - x0));
        return;
    }
    for (int x = x0; x < x1; ++x)
        store(x, y, value);
}

} // namespace platform
