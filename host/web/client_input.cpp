/*
 * Turns one text message of the page into a client_input, or into nothing when a part of it is
 * malformed. The text is cut into words, the first word chooses the kind, and the number of words
 * is checked before the others are read. The helpers write straight into the result, so a refused
 * message may leave it half filled; it is then dropped whole.
 */
#include "client_input.h"

#include <charconv>
#include <vector>

namespace host {
namespace {

// The message's words; nothing when it is too long or has an empty word (two blanks, a blank at
// either end).
std::optional<std::vector<std::string_view>> words_of(std::string_view text) {
    if (text.empty() || text.size() > CLIENT_MESSAGE_MAX) return std::nullopt;
    std::vector<std::string_view> words;
    std::size_t start = 0;
    while (true) {
        const std::size_t blank = text.find(' ', start);
        // A blank at the end makes start equal to text.size(), for which substr gives an empty
        // view rather than throwing; so "up " is refused for its empty second word.
        std::string_view word =
            text.substr(start, blank == std::string_view::npos ? text.npos : blank - start);
        if (word.empty()) return std::nullopt;
        words.push_back(word);
        if (blank == std::string_view::npos) return words;
        start = blank + 1;
    }
}

// A decimal number within [low, high]; a minus sign only where low is below 0.
bool number(std::string_view word, int low, int high, int* value) {
    if (word.empty() || word.size() > 6 || word[0] == '+' || (word[0] == '-' && low >= 0))
        return false;
    const char* end = word.data() + word.size();
    auto [at, error] = std::from_chars(word.data(), end, *value);
    // from_chars stops at the first character it cannot use and still reports success, so at ==
    // end is what refuses "12a".
    return error == std::errc() && at == end && *value >= low && *value <= high;
}

bool flag(std::string_view word, bool* value) {
    if (word != "0" && word != "1") return false;
    *value = word == "1";
    return true;
}

bool point(const std::vector<std::string_view>& w, client_input* in) {
    return number(w[1], 0, CLIENT_COORDINATE_MAX, &in->x) &&
           number(w[2], 0, CLIENT_COORDINATE_MAX, &in->y);
}

} // namespace

std::optional<client_input> parse_client_input(std::string_view text) {
    auto words = words_of(text);
    if (!words) return std::nullopt;
    const std::vector<std::string_view>& w = *words;
    client_input in;
    const std::string_view verb = w[0];
    bool ok = false;
    if (verb == "down" || verb == "move") {
        in.what = verb == "down" ? client_input::down : client_input::move;
        ok = w.size() == 3 && point(w, &in);
    } else if (verb == "up" || verb == "release" || verb == "drawn") {
        in.what = verb == "up"        ? client_input::up
                  : verb == "release" ? client_input::release
                                      : client_input::drawn;
        ok = w.size() == 1;
    } else if (verb == "wheel") {
        in.what = client_input::wheel;
        // 0 lies within the range number() checks, so it needs its own test: "wheel 10 20 -3"
        // passes, "wheel 10 20 0" does not.
        ok = w.size() == 4 && point(w, &in) &&
             number(w[3], -CLIENT_NOTCHES_MAX, CLIENT_NOTCHES_MAX, &in.notches) && in.notches != 0;
    } else if (verb == "key") {
        in.what = client_input::key_down;
        ok = w.size() == 4 && number(w[1], 1, 254, &in.key) && flag(w[2], &in.shift) &&
             flag(w[3], &in.ctrl);
    } else if (verb == "keyup") {
        in.what = client_input::key_up;
        ok = w.size() == 2 && number(w[1], 1, 254, &in.key);
    }
    if (!ok) return std::nullopt;
    return in;
}

} // namespace host
