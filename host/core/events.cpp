/*
 * Turns an event id into a change of the aircraft's variables. event_apply looks up the event's
 * row and takes one of two paths: radio items are stepped by step_item, which hands the frequency
 * and digit arithmetic to the tuning functions, while other events compute a new number from the
 * row and store it. The caller owns the radio_selection; a radio event sets it, the generic
 * increase and decrease act on it, and a release event clears it. Followers are updated only on
 * the second path, after the new value has been stored.
 */
#include "events.h"

#include "runtime/vocabulary/events.h"
#include "runtime/vocabulary/selections.h"
#include "tuning/frequency_step.h"

#include <algorithm>
#include <cmath>

namespace host {
namespace {

// Tokens that hold one setting in two units: when an event changes the first, the second follows
// (the barometric events step inches of mercury; the millibar reading moves with them).
struct follower {
    u32 token;
    u32 follows;
    double factor; // follower = followed x factor
};

const follower followers[] = {
    {token::BARO_MB, token::BARO_INHG, 33.8639}, // millibars per inch of mercury
};

// A follower the variable store does not hold is skipped. Setting 29.92 inches gives 29.92 x
// 33.8639, about 1013.2 millibars.
void update_followers(variable_store& vars, u32 changed) {
    for (const follower& f : followers)
        if (f.follows == changed && vars.find(f.token) != nullptr)
            vars.set_number(f.token, vars.read_number(changed) * f.factor);
}

// ---------------------------------------------------------------------------------------------
// Radio items

bool radio_item(effect e) {
    // The effects listed here both select their row and step it. An effect added to step_item's
    // switch must be added here too, or event_apply never sends it there.
    switch (e) {
    case effect::bcd_whole:
    case effect::bcd_fraction:
    case effect::adf_hundreds:
    case effect::adf_tens:
    case effect::adf_units:
    case effect::code_digit:
    case effect::item_add:
        return true;
    default:
        return false;
    }
}

u32 read_bcd(variable_store& vars, u32 token) {
    // Going through a signed 64-bit integer drops any fraction and lets a small negative reading
    // wrap, where a direct conversion to u32 would be undefined.
    return static_cast<u32>(static_cast<std::int64_t>(vars.read_number(token)));
}

// The transponder digit a step unit names: 0x1000 the first ... 0x1 the last.
int code_digit_place(double step) {
    // The sign gives only the direction, so it is dropped before the compare: 0x100 matches at
    // place 1, as 0x1000 shifted right by four bits. A unit that is not one of the four gives -1.
    u32 unit = static_cast<u32>(std::fabs(step));
    for (int place = 0; place < 4; ++place)
        if (unit == (0x1000u >> (4 * place))) return place;
    return -1;
}

// Steps a radio item one up or down, as the simulator steps its own radios.
bool step_item(variable_store& vars, const event_info& item, tuning::direction way) {
    const u32 token = item.token;
    if (vars.find(token) == nullptr) return false;
    const bool up = way == tuning::direction::up;
    // Only the whole-number step takes the row's limits as a band; the fraction step is called
    // without them.
    const tuning::band band{static_cast<u32>(item.low), static_cast<u32>(item.high)};
    switch (item.operation) {
    case effect::bcd_whole:
        return vars.set_number(token, tuning::step_whole(read_bcd(vars, token), band, way));
    case effect::bcd_fraction:
        return vars.set_number(token, tuning::step_fraction(read_bcd(vars, token), way));
    case effect::adf_hundreds:
    case effect::adf_tens:
    case effect::adf_units: {
        // An ADF frequency is spread over two variables, so both are read into one value, stepped
        // together and both written back. The returned result is that of the main variable's write
        // alone.
        tuning::adf_frequency adf{read_bcd(vars, token), read_bcd(vars, token::ADF_EXTENSION)};
        bool extended = vars.read_number(token::ADF_EXTENDED) != 0;
        if (item.operation == effect::adf_hundreds)
            tuning::step_adf_hundreds(adf, extended, way);
        else if (item.operation == effect::adf_tens)
            tuning::step_adf_tens(adf, way);
        else
            tuning::step_adf_units(adf, extended, way);
        vars.set_number(token::ADF_EXTENSION, adf.extension);
        return vars.set_number(token, adf.khz);
    }
    case effect::code_digit: {
        // For a transponder digit the row's step holds the digit's unit rather than an amount to
        // add.
        int place = code_digit_place(item.step);
        if (place < 0) return false;
        return vars.set_number(token, tuning::step_code_digit(read_bcd(vars, token), place, way));
    }
    case effect::item_add: {
        // The size of the step comes from the selected row and its sign from `way`, so a generic
        // decrease can step down a row whose own step is positive. The result stops at the row's
        // limits and does not wrap.
        double step = std::fabs(item.step);
        return vars.set_number(
            token, std::clamp(vars.read_number(token) + (up ? step : -step), item.low, item.high));
    }
    default:
        return false;
    }
}

// The simulator's selection id of each radio item, by the events that select it.
struct item_selection_id {
    u32 event;
    u32 id;
};
// Both directions of a pair give the same id, since either event selects the same item. The
// transponder digits have only increase events here.
const item_selection_id SELECTION_IDS[] = {
    {event::COM_WHOLE_DEC, selection_id::COM_WHOLE},
    {event::COM_WHOLE_INC, selection_id::COM_WHOLE},
    {event::COM_FRACT_DEC, selection_id::COM_FRACTION},
    {event::COM_FRACT_INC, selection_id::COM_FRACTION},
    {event::NAV1_WHOLE_DEC, selection_id::NAV1_WHOLE},
    {event::NAV1_WHOLE_INC, selection_id::NAV1_WHOLE},
    {event::NAV1_FRACT_DEC, selection_id::NAV1_FRACTION},
    {event::NAV1_FRACT_INC, selection_id::NAV1_FRACTION},
    {event::NAV2_WHOLE_DEC, selection_id::NAV2_WHOLE},
    {event::NAV2_WHOLE_INC, selection_id::NAV2_WHOLE},
    {event::NAV2_FRACT_DEC, selection_id::NAV2_FRACTION},
    {event::NAV2_FRACT_INC, selection_id::NAV2_FRACTION},
    {event::XPDR_1000_INC, selection_id::XPDR_1000},
    {event::XPDR_100_INC, selection_id::XPDR_100},
    {event::XPDR_10_INC, selection_id::XPDR_10},
    {event::XPDR_1_INC, selection_id::XPDR_1},
    {event::ADF_100_INC, selection_id::ADF_100},
    {event::ADF_100_DEC, selection_id::ADF_100},
    {event::ADF_10_INC, selection_id::ADF_10},
    {event::ADF_10_DEC, selection_id::ADF_10},
    {event::ADF_1_INC, selection_id::ADF_1},
    {event::ADF_1_DEC, selection_id::ADF_1},
    {event::AUX_SETTING_INC, selection_id::AUX_SETTING},
    {event::AUX_SETTING_DEC, selection_id::AUX_SETTING},
};

tuning::direction direction_of(double step) {
    // A step of zero counts as up.
    return step < 0 ? tuning::direction::down : tuning::direction::up;
}

// Whole steps that wrap: 23 hours + 1 gives 0, 0 minutes - 1 gives 59.
double wrapped(double value, double low, double high) {
    // Both ends belong to the range, so 0 .. 23 spans 24 values.
    double span = high - low + 1;
    double into = std::fmod(value - low, span);
    // fmod keeps the sign of its first operand, so a value below `low` leaves a negative
    // remainder: for minutes, -1 becomes -1 + 60 = 59.
    return low + (into < 0 ? into + span : into);
}

} // namespace

u32 selection_id(const radio_selection& selection) {
    if (selection.item == nullptr) return 0;
    for (const item_selection_id& s : SELECTION_IDS)
        if (s.event == selection.item->id) return s.id;
    // A selected item without a row in the table gives 0, the same as no selection.
    return 0;
}

bool event_apply(variable_store& vars, radio_selection& selection, u32 id, i32 parameter) {
    const event_info* info = event_lookup(id);
    if (info == nullptr) return false;
    if (info->operation == effect::release) {
        selection.item = nullptr;
        return true;
    }
    // The event's own row gives only the direction here; the variable, operation and limits come
    // from the selected row.
    if (info->operation == effect::selected)
        return selection.item != nullptr &&
               step_item(vars, *selection.item, direction_of(info->step));
    if (radio_item(info->operation)) {
        // The selection is made before the step, so the item stays selected even when the step
        // fails. The pointer is kept between calls, so the row must outlive the selection.
        selection.item = info;
        return step_item(vars, *info, direction_of(info->step));
    }
    if (info->operation == effect::none || info->token == 0) return false;
    if (vars.find(info->token) == nullptr) return false;
    double now = vars.read_number(info->token);
    double next = now;
    switch (info->operation) {
    case effect::add:
        next = now + info->step;
        break;
    case effect::set_param:
        next = parameter;
        break;
    case effect::set_value:
        next = info->step;
        break;
    case effect::toggle:
        // Any value other than 0 counts as on and becomes 0.
        next = now != 0 ? 0 : 1;
        break;
    case effect::wrap_add:
        next = wrapped(now + info->step, info->low, info->high);
        break;
    case effect::set_param_scaled:
        next = parameter * info->step;
        break;
    default:
        return false;
    }
    // A wrapped value lies in low .. high + 1 already (359.5 stays 359.5).
    if (info->operation != effect::toggle && info->operation != effect::wrap_add)
        next = std::clamp(next, info->low, info->high);
    // A refused write leaves the followers as they were, so the two units keep matching.
    if (!vars.set_number(info->token, next)) return false;
    update_followers(vars, info->token);
    return true;
}

} // namespace host
