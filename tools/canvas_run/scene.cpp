/*
 * Turns scene text into a scene_file, one line at a time. Each line is split into tokens, a
 * line_reader hands them out in order, and parse_command checks them while filling one command.
 * Helpers at any depth report bad input by throwing bad_line, which parse_scene catches and
 * prefixes with the current line number. The surface line has to come first, because the depth it
 * sets decides whether colour lines are accepted.
 */
#include "scene.h"

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>

namespace scene {
namespace {

struct bad_line {
    std::string what;
};

// The tokens of one line: words, and strings (quoted in the file) marked as such.
struct token {
    std::string text;
    bool quoted = false;
};

// Blank and comment-only lines give an empty vector. Strings must close on the line they open on.
std::vector<token> split(const std::string& line) {
    std::vector<token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        if (c == '#') break;
        if (c != '"') {
            // Only whitespace or '#' ends a word, so 12#x gives 12, and a quote inside a word is
            // an ordinary character.
            std::size_t end = i;
            while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end])) &&
                   line[end] != '#')
                ++end;
            tokens.push_back({line.substr(i, end - i), false});
            i = end;
            continue;
        }
        token t{"", true};
        // Starts past the opening quote and steps over the closing one before leaving, so the
        // outer loop resumes on the character after the string.
        for (++i;; ++i) {
            if (i >= line.size()) throw bad_line{"string without its closing quote"};
            char s = line[i];
            if (s == '"') {
                ++i;
                break;
            }
            if (s == '\\') {
                if (++i >= line.size()) throw bad_line{"string without its closing quote"};
                s = line[i];
                if (s == 'x') {
                    // Here i stands on the 'x', so both i + 1 and i + 2 must still be inside the
                    // line.
                    if (i + 2 >= line.size() ||
                        !std::isxdigit(static_cast<unsigned char>(line[i + 1])) ||
                        !std::isxdigit(static_cast<unsigned char>(line[i + 2])))
                        throw bad_line{"\\x needs two hexadecimal digits"};
                    s = static_cast<char>(std::strtol(line.substr(i + 1, 2).c_str(), nullptr, 16));
                    // Leaves i on the second digit; the loop's own ++i then moves past it. \x41
                    // adds the single character 'A'.
                    i += 2;
                } else if (s != '"' && s != '\\') {
                    throw bad_line{std::string("unknown escape \\") + s};
                }
            }
            t.text += s;
        }
        tokens.push_back(t);
    }
    return tokens;
}

int integer(const token& t) {
    if (t.quoted) throw bad_line{"expected a number, found a string"};
    const char* s = t.text.c_str();
    char* end = nullptr;
    long value = std::strtol(s, &end, 10);
    // The first test catches text with no digits at all, the second catches trailing characters as
    // in 12px.
    if (end == s || *end != '\0') throw bad_line{"'" + t.text + "' is not a whole number"};
    // Checked while still a long, before narrowing to int. strtol clamps a number too big for long
    // to its limits, so that is refused here too.
    if (value < -1000000 || value > 1000000) throw bad_line{"'" + t.text + "' is out of range"};
    return static_cast<int>(value);
}

// Both bounds are allowed. The value is returned so that the check can wrap a read.
int in_range(int value, int low, int high, const char* what) {
    if (value < low || value > high)
        throw bad_line{std::string(what) + " must lie in " + std::to_string(low) + ".." +
                       std::to_string(high)};
    return value;
}

// A cursor over the tokens after the command name. The vector never changes once constructed, so a
// reference from take() stays valid as long as the reader lives.
class line_reader {
public:
    explicit line_reader(std::vector<token> tokens) : tokens_(std::move(tokens)) {}
    bool done() const { return next_ >= tokens_.size(); }
    std::size_t left() const { return tokens_.size() - next_; }
    const token& take(const char* what) {
        if (done()) throw bad_line{std::string("missing ") + what};
        return tokens_[next_++];
    }
    int number(const char* what) { return integer(take(what)); }
    std::string word(const char* what) {
        const token& t = take(what);
        if (t.quoted) throw bad_line{std::string("expected ") + what + ", found a string"};
        return t.text;
    }
    // Separate statements fix the reading order as red, green, blue; the three are appended after
    // whatever the command has stored already.
    void colour(std::vector<int>* numbers) {
        numbers->push_back(in_range(number("red"), 0, 255, "red"));
        numbers->push_back(in_range(number("green"), 0, 255, "green"));
        numbers->push_back(in_range(number("blue"), 0, 255, "blue"));
    }
    void numbers(int count, std::vector<int>* out) {
        for (int i = 0; i < count; ++i)
            out->push_back(number("coordinate"));
    }
    void end() {
        if (!done()) throw bad_line{"unexpected '" + tokens_[next_].text + "'"};
    }

private:
    std::vector<token> tokens_;
    std::size_t next_ = 0;
};

// Fills numbers in file order, so "pen dot 1 255 0 0" gives the word dot and 1, 255, 0, 0. Any
// fault throws, so the caller never receives a half-filled command.
command parse_command(const std::string& name, line_reader& r, int line) {
    command c{op::colour, line, {}, {}, {}};
    if (name == "colour") {
        c.what = op::colour;
        c.numbers.push_back(in_range(r.number("palette index"), 0, 255, "palette index"));
        r.colour(&c.numbers);
    } else if (name == "pen") {
        c.what = op::pen;
        c.word = r.word("pen kind");
        if (c.word != "solid" && c.word != "dot" && c.word != "null")
            throw bad_line{"unknown pen kind '" + c.word + "'"};
        c.numbers.push_back(in_range(r.number("pen width"), 0, 1, "pen width"));
        r.colour(&c.numbers);
    } else if (name == "brush") {
        c.what = op::brush;
        c.word = r.word("brush kind");
        if (c.word == "hatch")
            c.numbers.push_back(in_range(r.number("hatch style"), 0, 5, "hatch style"));
        else if (c.word != "solid" && c.word != "null")
            throw bad_line{"unknown brush kind '" + c.word + "'"};
        // A hatch brush ends up with four numbers (style, then colour), a solid one with three and
        // a null one with none, so word must be looked at before numbers.
        if (c.word != "null") r.colour(&c.numbers);
    } else if (name == "font") {
        c.what = op::font;
        c.numbers.push_back(in_range(r.number("font height"), 1, 1000, "font height"));
        c.text = "Arial";
        // A face of several words needs no quotes: the remaining tokens are joined with single
        // spaces, so Courier New arrives whole.
        if (!r.done()) {
            const token& first = r.take("face");
            c.text = first.text;
            while (!r.done())
                c.text += " " + r.take("face").text;
        }
    } else if (name == "textcolour" || name == "bkcolour") {
        c.what = name == "textcolour" ? op::text_colour : op::background_colour;
        r.colour(&c.numbers);
    } else if (name == "bkmode") {
        c.what = op::background_mode;
        c.word = r.word("background mode");
        if (c.word != "transparent" && c.word != "opaque")
            throw bad_line{"unknown background mode '" + c.word + "'"};
    } else if (name == "align") {
        c.what = op::align;
        c.numbers.push_back(in_range(r.number("alignment code"), 0, 31, "alignment code"));
    } else if (name == "moveto" || name == "lineto") {
        c.what = name == "moveto" ? op::move_to : op::line_to;
        r.numbers(2, &c.numbers);
    } else if (name == "polyline") {
        c.what = op::polyline;
        // Counted before any number is read: four numbers make the two points a line needs, and an
        // odd count would leave an X without its Y.
        if (r.left() < 4 || r.left() % 2 != 0)
            throw bad_line{"polyline needs two or more X Y pairs"};
        r.numbers(static_cast<int>(r.left()), &c.numbers);
    } else if (name == "rectangle") {
        c.what = op::rectangle;
        r.numbers(4, &c.numbers);
    } else if (name == "arc") {
        c.what = op::arc;
        r.numbers(8, &c.numbers);
    } else if (name == "floodfill") {
        c.what = op::flood_fill;
        r.numbers(2, &c.numbers);
        r.colour(&c.numbers);
    } else if (name == "text") {
        c.what = op::text;
        r.numbers(2, &c.numbers);
        const token& t = r.take("string");
        if (!t.quoted) throw bad_line{"the text must be in double quotes"};
        c.text = t.text;
    } else if (name == "clip") {
        // The kind selects the op and is not kept in word.
        const std::string kind = r.word("clip kind");
        if (kind == "rect") {
            c.what = op::clip_rect;
            r.numbers(4, &c.numbers);
        } else if (kind == "roundrect") {
            c.what = op::clip_round_rect;
            r.numbers(6, &c.numbers);
        } else if (kind == "exclude") {
            c.what = op::clip_exclude;
            r.numbers(4, &c.numbers);
        } else if (kind == "none")
            c.what = op::clip_none;
        else
            throw bad_line{"unknown clip kind '" + kind + "'"};
    } else if (name == "clear") {
        c.what = op::clear;
        r.numbers(4, &c.numbers);
    } else {
        throw bad_line{"unknown command '" + name + "'"};
    }
    // Shared by all the branches: leftover tokens make the line an error instead of being ignored.
    r.end();
    return c;
}

} // namespace

// Resets *out first, so nothing from an earlier parse survives. After a failure *out still holds
// what was read before the bad line.
bool parse_scene(std::istream& in, scene_file* out, std::string* error) {
    *out = scene_file{};
    std::string text;
    int line = 0;
    bool have_surface = false;
    try {
        while (std::getline(in, text)) {
            // Counts blank and comment lines too, so the number matches what an editor shows.
            ++line;
            if (!text.empty() && text.back() == '\r') text.pop_back();
            std::vector<token> tokens = split(text);
            if (tokens.empty()) continue;
            if (tokens[0].quoted) throw bad_line{"a line starts with a command"};
            const std::string name = tokens[0].text;
            line_reader r({tokens.begin() + 1, tokens.end()});
            if (!have_surface) {
                if (name != "surface")
                    throw bad_line{"the first line must be 'surface W H [8|16]'"};
                out->width = in_range(r.number("width"), 1, 4096, "width");
                out->height = in_range(r.number("height"), 1, 4096, "height");
                // Without a depth, the default of 8 from the reset scene_file stands.
                if (!r.done()) out->bits = r.number("bits per pixel");
                if (out->bits != 8 && out->bits != 16)
                    throw bad_line{"bits per pixel must be 8 or 16"};
                r.end();
                have_surface = true;
                continue;
            }
            if (name == "surface") throw bad_line{"only the first line says 'surface'"};
            command c = parse_command(name, r, line);
            if (c.what == op::colour) {
                if (out->bits != 8) throw bad_line{"a 16-bit surface has no palette"};
                // Packs 255 128 0 as 0xFF8000. A repeated index overwrites the earlier entry here,
                // while both commands stay in the list.
                out->palette[c.numbers[0]] = static_cast<unsigned>(
                    (c.numbers[1] << 16) | (c.numbers[2] << 8) | c.numbers[3]);
            }
            // Moves c away, so the palette step above has to read its numbers first.
            out->commands.push_back(std::move(c));
        }
        if (!have_surface) {
            line = line == 0 ? 1 : line;
            throw bad_line{"no 'surface' line"};
        }
    } catch (const bad_line& bad) {
        *error = std::to_string(line) + ": " + bad.what;
        return false;
    }
    return true;
}

} // namespace scene
