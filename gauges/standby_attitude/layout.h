// Standby attitude indicator: what the gauge and its artwork share.
#pragma once

#include "runtime/layout.h"

namespace layout {

constexpr picture_layout FACE{1000, 302, 302};
// The sprites: each texture, then its mask (id + 3), the window it shows through.
constexpr picture_layout CARD{2000, 256, 256}, CARD_MASK{2003, 242, 236};
constexpr picture_layout RING{3000, 256, 256}, RING_MASK{3003, 256, 250};

// The horizon card: element position, the texel it turns about, its texture scale, and how far
// it moves per degree of pitch (gauge pixels).
constexpr gauge_point CARD_AT{30, 26};
constexpr gauge_point CARD_PIVOT{147, 152};
constexpr double CARD_SCALE = 0.45;
constexpr double CARD_PIXELS_PER_DEGREE = 2;

// The bank scale ring, turning with the card.
constexpr gauge_point RING_AT{26, 28};
constexpr gauge_point RING_PIVOT{152, 158};
constexpr double RING_SCALE = 0.95;

} // namespace layout
