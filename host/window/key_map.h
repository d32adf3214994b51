// SDL key codes to the Windows virtual-key codes the gauges poll.
#pragma once

#include <SDL.h>

namespace host {

// -1 for a key that has no virtual-key code here.
int virtual_key(SDL_Keycode key);

} // namespace host
