// The help text box drawn beside the pointer.
#pragma once

#include "core/image.h"

#include <string>

namespace host {

// Draws `text` in a pale box whose top left corner sits near (x, y), kept inside the picture.
void tooltip_draw(image& screen, int x, int y, const std::string& text);

} // namespace host
