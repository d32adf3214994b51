#include "panel_key.h"

#include "platform/keys.h"
#include "platform/path.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr std::size_t ENTRY_LENGTH = 8;
constexpr std::size_t LINE_CAPACITY = 259; // characters kept of one line

bool is_blank(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// Reads the next line that is not blank, without its leading blanks and its line end. Characters
// beyond the capacity are dropped up to the line end, so a long line stays one line. False at the
// end of the file.
bool next_line(std::FILE* file, char (&line)[LINE_CAPACITY + 1]) {
    for (;;) {
        int c = std::fgetc(file);
        while (is_blank(c) || c == '\n')
            c = std::fgetc(file);
        if (c == EOF) return false;
        std::size_t length = 0;
        for (; c != EOF && c != '\n'; c = std::fgetc(file))
            if (length < LINE_CAPACITY) line[length++] = static_cast<char>(c);
        while (length > 0 && line[length - 1] == '\r')
            --length;
        line[length] = '\0';
        if (length > 0) return true;
    }
}

// The standard conversion: leading blanks, an optional sign, digits; 0 without digits. Values
// beyond the 32-bit range are held at its ends.
i32 to_integer(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<i32>(value);
}

} // namespace

void host_cfg_panel_key(const char* entry, i32* key, i32* modifier_bits) {
    std::FILE* file = platform::file_open("Fltsim98.cfg", "r");
    if (file == nullptr) file = platform::file_open("Fs2000.cfg", "r");
    if (file == nullptr) return;
    char line[LINE_CAPACITY + 1];
    while (next_line(file, line)) {
        if (std::strncmp(line, entry, ENTRY_LENGTH) != 0) continue;
        *key = to_integer(line + ENTRY_LENGTH);
        if (std::strlen(line) > ENTRY_LENGTH) {
            const char* comma = std::strchr(line + ENTRY_LENGTH, ',');
            if (comma != nullptr) *modifier_bits = to_integer(comma + 1);
        }
        break;
    }
    std::fclose(file);
}

bool panel_key_pressed(const panel_key& key) {
    if (!platform::key_poll(key.key).went_down) return false;
    if (platform::key_is_down(platform::KEY_SHIFT) != ((key.modifier_bits & 1) != 0)) return false;
    return platform::key_is_down(platform::KEY_CONTROL) == ((key.modifier_bits & 2) != 0);
}
