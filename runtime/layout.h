// The types of a gauge's layout: the facts that the gauge and its artwork both read, written once
// in gauges/<deliverable>/layout.h (namespace `layout`): its pictures with their resource ids and
// sizes, element positions, boxes and calibration tables. Plain constants of the record types, so
// that the artwork generator can include them without linking the runtime.
#pragma once

#include "gauge.h"

// A picture resource, or the `count` pictures of an icon: picture k is resource id + 3k, every
// one of the same size.
struct picture_layout {
    i32 id;
    i32 width;
    i32 height;
    u32 count = 1;

    constexpr i32 id_of(u32 k) const { return id + 3 * static_cast<i32>(k); }
};

// A box in gauge pixels: a mouse area, a string's box, a key.
struct box_layout {
    i32 x, y, width, height;

    constexpr gauge_point origin() const { return {x, y}; }
};
