// The GPS unit's companion dialog, PeltoGPSda.dll in the simulator's folder: a small editor of the
// flight plan in the terminal the panel was started from. The unit calls OpenMainDialog when the
// pilot clicks its title and waits for it; when it returns, any new plan is in the plan file, which
// the unit then reloads.
//
// The dialog reads the plan file with the unit's own loader, lists the legs, lets the pilot edit,
// insert and delete legs (each coordinate checked as the unit will check it) and writes the file
// whole on "save" (to a new file first, then renamed over the old, so the unit never reads half a
// plan). Without a terminal (standard input is none) it returns at once and leaves the file as
// it is. The environment variable GPS_DIALOG_INPUT may name a file of commands to read instead of
// the terminal (scripted use); the dialog's text then goes to standard output.
#include "gauges/gps_unit/flight_plan.h"

#include "platform/path.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

struct terminal {
    std::FILE* in = nullptr;
    std::FILE* out = nullptr;
    bool own = false;

    bool line(std::string& text) {
        text.clear();
        int c;
        while ((c = std::getc(in)) != EOF && c != '\n')
            if (c != '\r') text += static_cast<char>(c);
        return c != EOF || !text.empty();
    }
    void say(const std::string& text) {
        std::fputs(text.c_str(), out);
        std::fflush(out);
    }
    std::string ask(const std::string& prompt, bool* ended = nullptr) {
        say(prompt);
        std::string answer;
        bool got = line(answer);
        if (ended != nullptr) *ended = !got;
        return answer;
    }
};

bool open_terminal(terminal& t) {
    if (const char* script = std::getenv("GPS_DIALOG_INPUT");
        script != nullptr && *script != '\0') {
        t.in = std::fopen(script, "r");
        t.out = stdout;
        t.own = false;
        return t.in != nullptr;
    }
    // Only a panel started from a terminal has one to ask in.
    if (!isatty(STDIN_FILENO)) return false;
    t.in = std::fopen("/dev/tty", "r");
    t.out = t.in ? std::fopen("/dev/tty", "w") : nullptr;
    t.own = true;
    if (t.out == nullptr && t.in != nullptr) {
        std::fclose(t.in);
        t.in = nullptr;
    }
    return t.in != nullptr;
}

void close_terminal(terminal& t) {
    if (t.in) std::fclose(t.in);
    if (t.own && t.out) std::fclose(t.out);
}

const char* status_meaning(i32 status) {
    switch (status) {
    case PLAN_WRONG_HEMISPHERE:
        return "it must start with the hemisphere letter";
    case PLAN_DIGITS_MISSING:
        return "degrees or minutes are missing";
    case PLAN_LONGITUDE_ABOVE_180:
        return "longitude degrees above 180";
    case PLAN_LATITUDE_ABOVE_90:
        return "latitude degrees above 90";
    case PLAN_MINUTES_OUT_OF_RANGE:
        return "minutes of 60 or more, or minutes past 180 (90) degrees";
    case PLAN_POINT_WITHOUT_DIGIT:
        return "a '.' in the minutes without a digit after it";
    default:
        return "not a coordinate";
    }
}

// Minutes as the shortest text that reads back the same to the sixth decimal, never 60.
std::string minutes_text(double minutes) {
    double rounded = std::round(minutes * 1e6) / 1e6;
    if (rounded >= 60) rounded = 59.999999;
    char text[32];
    std::snprintf(text, sizeof text, "%09.6f", rounded);
    std::string s = text;
    while (s.back() == '0')
        s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

std::string coordinate_text(const coord_record& c, coordinate_form form) {
    char text[16];
    std::snprintf(text, sizeof text, form == LONGITUDE_FORM ? "%c%03d " : "%c%02d ", c.hemisphere,
                  c.degrees);
    return text + minutes_text(c.decimal_minutes);
}

std::string leg_line(int number, const leg_record& leg) {
    char text[96];
    std::snprintf(text, sizeof text, "%2d  %-5s  %-20s  %-14s %s\n", number, leg.ident, leg.name,
                  coordinate_text(leg.latitude, LATITUDE_FORM).c_str(),
                  coordinate_text(leg.longitude, LONGITUDE_FORM).c_str());
    return text;
}

class plan_editor {
public:
    explicit plan_editor(terminal& t) : t_(t) {}

    void read_plan() {
        auto plan = std::make_unique<flight_plan>();
        if (load_flight_plan(*plan)) {
            legs_.assign(plan->leg_table, plan->leg_table + plan->leg_count);
            return;
        }
        t_.say(std::string("The plan file cannot be used: ") + plan->leg_table[0].name +
               ". Build a new plan, or quit and mend the file.\n");
    }

    // Runs commands until save or quit (or the end of the input). True when the plan was saved.
    bool run() {
        t_.say("GPS flight plan editor. Commands: list, edit N, insert N, delete N, save, quit.\n");
        list();
        for (;;) {
            bool ended = false;
            std::string command = t_.ask("gps> ", &ended);
            if (ended) {
                t_.say("\nThe plan is not saved.\n");
                return false;
            }
            char word[16] = {};
            int number = 0;
            int fields = std::sscanf(command.c_str(), "%15s %d", word, &number);
            std::string verb = fields >= 1 ? word : "";
            if (verb.empty()) continue;
            if (verb == "list" || verb == "l")
                list();
            else if (verb == "save" || verb == "s")
                return save();
            else if (verb == "quit" || verb == "q") {
                t_.say("The plan is not saved.\n");
                return false;
            } else if (fields < 2)
                t_.say("Which leg? (for example: edit 2)\n");
            else if (verb == "edit" || verb == "e")
                edit(number);
            else if (verb == "insert" || verb == "i")
                insert(number);
            else if (verb == "delete" || verb == "d")
                remove(number);
            else
                t_.say("Commands: list, edit N, insert N, delete N, save, quit.\n");
        }
    }

private:
    void list() {
        if (legs_.empty()) t_.say("The plan has no legs (insert 1 adds the first).\n");
        for (std::size_t k = 0; k < legs_.size(); ++k)
            t_.say(leg_line(static_cast<int>(k) + 1, legs_[k]));
    }

    bool valid_leg(int number) {
        if (number >= 1 && number <= static_cast<int>(legs_.size())) return true;
        t_.say("There is no leg " + std::to_string(number) + ".\n");
        return false;
    }

    // Asks for a text of at most `chars` characters; an empty answer keeps `keep` when allowed.
    bool ask_text(const char* what, char* field, std::size_t chars, bool may_keep) {
        for (;;) {
            bool ended = false;
            std::string answer =
                t_.ask(std::string(what) + (may_keep ? " [" + std::string(field) + "]" : "") + ": ",
                       &ended);
            if (ended) return false;
            if (answer.empty() && may_keep) return true;
            if (answer.empty() || answer.size() > chars) {
                t_.say("1 to " + std::to_string(chars) + " characters, please.\n");
                continue;
            }
            std::memcpy(field, answer.c_str(), answer.size() + 1);
            return true;
        }
    }

    bool ask_coordinate(const char* what, coord_record& c, coordinate_form form, bool may_keep) {
        for (;;) {
            bool ended = false;
            std::string shown = may_keep ? " [" + coordinate_text(c, form) + "]" : "";
            std::string answer = t_.ask(std::string(what) + shown + ": ", &ended);
            if (ended) return false;
            if (answer.empty() && may_keep) return true;
            coord_record parsed = {};
            i32 status = parse_coordinate(parsed, answer.c_str(), form, PLAN_OK);
            if (status == PLAN_OK && answer.size() < PLAN_LINE_BUFFER - 1) {
                c = parsed;
                return true;
            }
            t_.say(std::string("Not used: ") + status_meaning(status) + " (" +
                   (form == LONGITUDE_FORM ? "E002 30.5 or W073 30.5" : "N49 01.2 or S33 56.3") +
                   ").\n");
        }
    }

    bool ask_leg(leg_record& leg, bool may_keep) {
        return ask_text("Ident", leg.ident, LEG_IDENT_CHARS, may_keep) &&
               ask_text("Name", leg.name, LEG_NAME_CHARS, may_keep) &&
               ask_coordinate("Latitude", leg.latitude, LATITUDE_FORM, may_keep) &&
               ask_coordinate("Longitude", leg.longitude, LONGITUDE_FORM, may_keep);
    }

    void edit(int number) {
        if (!valid_leg(number)) return;
        leg_record leg = legs_[number - 1];
        if (ask_leg(leg, true)) legs_[number - 1] = leg;
        t_.say(leg_line(number, legs_[number - 1]));
    }

    void insert(int number) {
        if (number < 1 || number > static_cast<int>(legs_.size()) + 1) {
            t_.say("Insert before leg 1 to " + std::to_string(legs_.size() + 1) + ".\n");
            return;
        }
        if (legs_.size() >= LEG_TABLE_SIZE) {
            t_.say("The plan holds " + std::to_string(LEG_TABLE_SIZE) + " legs at most.\n");
            return;
        }
        leg_record leg = {};
        if (!ask_leg(leg, false)) return;
        legs_.insert(legs_.begin() + (number - 1), leg);
        list();
    }

    void remove(int number) {
        if (!valid_leg(number)) return;
        legs_.erase(legs_.begin() + (number - 1));
        list();
    }

    bool save() {
        if (legs_.empty()) {
            t_.say("A plan needs one leg at least; not saved.\n");
            return false;
        }
        std::string path = platform::path_resolve(PLAN_FILE);
        std::string fresh = path + ".new";
        std::FILE* file = std::fopen(fresh.c_str(), "w");
        bool written = file != nullptr;
        for (const leg_record& leg : legs_) {
            if (!written) break;
            written = std::fprintf(file, "%s\n%s\n%s\n%s\n\n", leg.ident, leg.name,
                                   coordinate_text(leg.longitude, LONGITUDE_FORM).c_str(),
                                   coordinate_text(leg.latitude, LATITUDE_FORM).c_str()) > 0;
        }
        if (file != nullptr && std::fclose(file) != 0) written = false;
        if (!written || std::rename(fresh.c_str(), path.c_str()) != 0) {
            std::remove(fresh.c_str());
            t_.say("The plan file cannot be written: " + path + "\n");
            return false;
        }
        t_.say("Saved " + std::to_string(legs_.size()) +
               " legs; the GPS loads them in two seconds.\n");
        return true;
    }

    terminal& t_;
    std::vector<leg_record> legs_;
};

} // namespace

extern "C" __attribute__((visibility("default"))) int OpenMainDialog() {
    terminal t;
    if (!open_terminal(t)) return 0;
    plan_editor editor(t);
    editor.read_plan();
    bool saved = editor.run();
    close_terminal(t);
    return saved ? 1 : 0;
}
