// Barometric setting knob: the knob itself is part of the panel picture, so the gauge's only
// picture is black and nothing of it shows.
#include "registry.h"

namespace {

using namespace artwork;

void draw_nothing(painter&) {}

const registration pictures{"baro", {{.id = 4096, .width = 50, .height = 25, .draw = draw_nothing}}};

} // namespace
