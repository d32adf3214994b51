// Standby airspeed indicator: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

#include <array>

namespace layout {

constexpr picture_layout FACE{1000, 181, 181};
constexpr picture_layout SPEED_INDEX{2000, 11, 12};      // on the rim, turned about the centre
constexpr picture_layout AIRSPEED_POINTER{2003, 80, 11}; // points along +x from its pivot
constexpr picture_layout MAX_SPEED_POINTER{2006, 79, 11};

constexpr gauge_point DIAL_CENTRE{90, 90}; // where the needles turn
constexpr gauge_point SPEED_INDEX_PIVOT{-65, 6};
constexpr gauge_point POINTER_PIVOT{6, 6};

// Where the needles point for a speed in knots. Each needle keeps its own copy: the host writes
// the angles into it.
constexpr std::array<nonlinearity_point, 6> SPEED_SCALE = {{{90, 12, 60, 0},
                                                            {158, 51, 100, 0},
                                                            {130, 156, 160, 0},
                                                            {85, 167, 200, 0},
                                                            {32, 141, 250, 0},
                                                            {57, 18, 450, 0}}};

// The string boxes of the Mach and airspeed windows.
constexpr box_layout MACH_BOX{96, 57, 32, 21};
constexpr box_layout AIRSPEED_BOX{64, 100, 60, 22};

// The speed-select knob's two halves: right raises, left lowers.
constexpr box_layout KNOB_UP{24, 148, 14, 24};
constexpr box_layout KNOB_DOWN{10, 148, 14, 24};

} // namespace layout
