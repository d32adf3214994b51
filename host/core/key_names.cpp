/*
 * Turns a key's name into its Windows virtual-key code: the name is upper-cased, then tried as a
 * single character, a function key, a numpad digit and lastly an entry of a fixed table.
 */
#include "key_names.h"

#include <cctype>
#include <map>

namespace host {

int key_code(const std::string& raw) {
    std::string name;
    for (char c : raw)
        name += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Letters and digits have their upper-case ASCII value as key code, so "a" gives 0x41; a lone
    // "F" ends here as the letter.
    if (name.size() == 1 && (std::isalnum(static_cast<unsigned char>(name[0])))) return name[0];
    if (name.size() >= 2 && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        int n = std::stoi(name.substr(1));
        // stoi stops at the first non-digit, so comparing with the rebuilt name turns away "F5X"
        // and "F05"; "F12" gives 0x70 + 11 = 0x7B.
        if (n >= 1 && n <= 24 && name == "F" + std::to_string(n)) return 0x70 + n - 1;
    }
    if (name.rfind("NUMPAD", 0) == 0 && name.size() == 7 &&
        std::isdigit(static_cast<unsigned char>(name[6])))
        return 0x60 + (name[6] - '0');
    static const std::map<std::string, int> named = {
        {"BACKSPACE", 0x08}, {"TAB", 0x09},      {"ENTER", 0x0D},    {"RETURN", 0x0D},
        {"SHIFT", 0x10},     {"CTRL", 0x11},     {"CONTROL", 0x11},  {"ALT", 0x12},
        {"PAUSE", 0x13},     {"ESCAPE", 0x1B},   {"ESC", 0x1B},      {"SPACE", 0x20},
        {"PAGEUP", 0x21},    {"PAGEDOWN", 0x22}, {"END", 0x23},      {"HOME", 0x24},
        {"LEFT", 0x25},      {"UP", 0x26},       {"RIGHT", 0x27},    {"DOWN", 0x28},
        {"INSERT", 0x2D},    {"DELETE", 0x2E},   {"MULTIPLY", 0x6A}, {"ADD", 0x6B},
        {"SUBTRACT", 0x6D},  {"DECIMAL", 0x6E},  {"DIVIDE", 0x6F},   {"PLUS", 0xBB},
        {"COMMA", 0xBC},     {"MINUS", 0xBD},    {"PERIOD", 0xBE},
    };
    auto it = named.find(name);
    // An empty name falls through to here and gives -1 as well.
    return it == named.end() ? -1 : it->second;
}

} // namespace host
