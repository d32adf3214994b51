// Engine display: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

#include <array>

namespace layout {

constexpr picture_layout BACKGROUND{4096, 266, 249};   // the dials, boxes and captions
constexpr picture_layout NEEDLE{8192, 29, 2};          // turns about its left end
constexpr picture_layout PARK_BRAKE{12288, 79, 15, 2}; // blank, PARK BRK
constexpr picture_layout FLAPS{16384, 81, 53, 5};      // retracted, positions 1 to 3, FULL
constexpr gauge_point PARK_BRAKE_AT{177, 205};
constexpr gauge_point FLAPS_AT{176, 102};

// A dial: where its needle turns, and where the needle points for a raw variable value. Each
// needle keeps its own copy of the table: the host writes the angles into it.
struct dial_layout {
    gauge_point turning_point;
    std::array<nonlinearity_point, 3> scale;
};
// Engines 1 and 2. N1: 16384 is 100 %, the table ends at 17365. EGT: 19.05 per degree C, the
// table ends at 20000.
constexpr dial_layout N1_DIALS[] = {
    {{50, 36}, {{{27, 52, 0, 0}, {33, 15, 8192, 0}, {80, 31, 17365, 0}}}},
    {{130, 36}, {{{107, 52, 0, 0}, {113, 15, 8192, 0}, {160, 31, 17365, 0}}}},
};
constexpr dial_layout EGT_DIALS[] = {
    {{48, 86}, {{{29, 101, 0, 0}, {36, 66, 10000, 0}, {72, 71, 20000, 0}}}},
    {{128, 86}, {{{109, 101, 0, 0}, {116, 66, 10000, 0}, {152, 71, 20000, 0}}}},
};

// String boxes, engines 1 and 2.
constexpr box_layout N1_BOXES[] = {{33, 37, 33, 14}, {113, 37, 33, 14}};
constexpr box_layout EGT_BOXES[] = {{34, 87, 33, 14}, {114, 87, 33, 14}};
constexpr box_layout N2_BOXES[] = {{29, 115, 33, 14}, {118, 115, 33, 14}};
constexpr box_layout FUEL_FLOW_BOXES[] = {{28, 141, 33, 14}, {117, 141, 33, 14}};
constexpr box_layout CL_BOX{180, 29, 50, 35};
constexpr box_layout FOB_BOX{198, 71, 45, 16};

} // namespace layout
