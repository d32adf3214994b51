// Barometric setting knob: the knob itself is part of the panel picture, so the gauge's only
// picture is black and nothing of it shows.
#include "registry.h"

#include "gauges/baro/layout.h"

namespace {

using namespace artwork;

void draw_nothing(painter&) {}

const registration pictures{"baro", {picture(layout::AREA, draw_nothing)}};

} // namespace
