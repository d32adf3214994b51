/*
 * Prints printf-style into a string element's own buffer and reports how many characters ended up
 * there.
 */
#include "text.h"

#include <cstdarg>
#include <cstdio>

int text_format(string_element& element, const char* format, ...) {
    if (element.text == nullptr) return 0;
    std::va_list args;
    va_start(args, format);
    int wanted = std::vsnprintf(element.text, element.char_count + 1u, format, args);
    va_end(args);
    if (wanted < 0) {
        element.text[0] = '\0';
        return 0;
    }
    // vsnprintf returns the uncut length: 12 wanted with a char_count of 8 gives 8.
    return wanted > static_cast<int>(element.char_count) ? static_cast<int>(element.char_count)
                                                         : wanted;
}
