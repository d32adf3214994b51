// Names of Windows virtual-key codes, for scenarios and the window.
#pragma once

#include <string>

namespace host {

// "A".."Z", "0".."9", "F1".."F24", "SPACE", "ENTER", "TAB", "ESCAPE", "BACKSPACE", "LEFT", "UP",
// "RIGHT", "DOWN", "PAGEUP", "PAGEDOWN", "HOME", "END", "INSERT", "DELETE", "NUMPAD0".."NUMPAD9",
// "ADD", "SUBTRACT", "MULTIPLY", "DIVIDE", "PLUS", "MINUS", "SHIFT", "CTRL"; case-insensitive.
// -1 for an unknown name.
int key_code(const std::string& name);

} // namespace host
