#include "events.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace host {
namespace {

const std::vector<event_info> table = {
#include "event_table.inc"
};

// Tokens that hold one setting in two units: when an event changes the first, the second follows
// (the barometric events step inches of mercury; the millibar reading moves with them).
struct follower {
    u32 token;
    u32 follows;
    double factor; // follower = followed x factor
};

const follower followers[] = {
    {75, 76, 33.8639}, // millibars per inch of mercury
};

void update_followers(variable_store& vars, u32 changed) {
    for (const follower& f : followers)
        if (f.follows == changed && vars.find(f.token) != nullptr)
            vars.set_number(f.token, vars.read_number(changed) * f.factor);
}

// `value` taken round into low .. high, a range of high - low + 1 units.
double wrapped(double value, double low, double high) {
    double span = high - low + 1;
    double offset = std::fmod(value - low, span);
    if (offset < 0) offset += span;
    return low + offset;
}

} // namespace

const std::vector<event_info>& event_table() { return table; }

const event_info* event_lookup(u32 id) {
    for (const event_info& info : table)
        if (info.id == id) return &info;
    return nullptr;
}

const event_info* event_lookup(const std::string& name) {
    for (const event_info& info : table)
        if (strcasecmp(info.name, name.c_str()) == 0) return &info;
    return nullptr;
}

bool event_apply(variable_store& vars, u32 id, i32 parameter) {
    const event_info* info = event_lookup(id);
    if (info == nullptr || info->operation == effect::none || info->token == 0) return false;
    if (vars.find(info->token) == nullptr) return false;
    double now = vars.read_number(info->token);
    double next = now;
    switch (info->operation) {
    case effect::none: return false;
    case effect::add: next = now + info->step; break;
    case effect::set_param: next = parameter; break;
    case effect::set_value: next = info->step; break;
    case effect::toggle: next = now != 0 ? 0 : 1; break;
    case effect::add_wrapped: next = wrapped(now + info->step, info->low, info->high); break;
    case effect::set_param_scaled: next = parameter * info->step; break;
    }
    if (info->operation != effect::toggle && info->operation != effect::add_wrapped)
        next = std::clamp(next, info->low, info->high);
    if (!vars.set_number(info->token, next)) return false;
    update_followers(vars, info->token);
    return true;
}

} // namespace host
