// Standby altimeter: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout FACE{1000, 147, 149};
constexpr picture_layout SELECTED_MARKER{2000, 11, 12}; // on the rim, turned about the dial centre
constexpr picture_layout POINTER{2003, 59, 11};         // points along +x from its pivot

constexpr gauge_point DIAL_CENTRE{72, 72}; // where both needles turn
constexpr gauge_point SELECTED_MARKER_PIVOT{-50, 6};
constexpr gauge_point POINTER_PIVOT{6, 6};

// The string boxes of the altitude and reference windows.
constexpr box_layout ALTITUDE_BOX{43, 45, 60, 20};
constexpr box_layout REFERENCE_BOX{44, 80, 60, 22};

// The needle angle for an altitude: 0 feet straight up, one clockwise turn per 1000 feet.
constexpr double dial_angle(double feet) {
    return feet * 0.36 + 270;
}

} // namespace layout
