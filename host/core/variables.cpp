#include "variables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace host {
namespace {

// Tokens whose storage holds a 64-bit fixed-point word: word = value x 2^shift.
struct fixed_point_token {
    u32 token;
    int shift;
};
constexpr fixed_point_token fixed_point_tokens[] = {{token::LATITUDE, 32}, {token::LONGITUDE, 16}};

// The word is the value's two's-complement pattern modulo 2^64, so a longitude of 180 degrees
// and more (2^63 and up once shifted) and a southern latitude both keep their bits. Converting
// such a value through a signed 64-bit integer would overflow.
void update_fixed_word(variable& v) {
    if (v.fixed_shift == 0) return;
    constexpr double TWO_64 = 18446744073709551616.0;
    double scaled = std::trunc(std::ldexp(v.value.real, v.fixed_shift));
    double wrapped = std::fmod(scaled, TWO_64);
    if (wrapped < 0) wrapped += TWO_64;
    v.fixed_word = wrapped >= TWO_64 ? 0 : static_cast<std::uint64_t>(wrapped);
}

// Tokens that hold the same setting as another: whenever the first is set, the second takes its
// value (the GPS unit reads the autopilot's selected heading as a token of its own).
struct mirrored_token {
    u32 token;
    u32 mirror;
};
constexpr mirrored_token mirrored_tokens[] = {{token::AP_HEADING, token::AP_HEADING_GPS}};

} // namespace

variable_store::variable_store() {
    reset();
}

void variable_store::reset() {
    variables_.clear();
    for (const token_info& info : token_table()) {
        variable& v = variables_[info.token];
        v.info = &info;
        if (info.kind == token_kind::integer) {
            v.value.real = 0;
            v.value.integer = static_cast<i32>(static_cast<std::int64_t>(info.default_value));
        } else if (info.kind == token_kind::real) {
            v.value.real = info.default_value;
        }
    }
    for (const fixed_point_token& f : fixed_point_tokens) {
        if (variable* v = find(f.token)) {
            v->fixed_shift = f.shift;
            update_fixed_word(*v);
        }
    }
}

const variable* variable_store::find(u32 token) const {
    auto it = variables_.find(token);
    return it == variables_.end() ? nullptr : &it->second;
}

variable* variable_store::find(u32 token) {
    return const_cast<variable*>(std::as_const(*this).find(token));
}

bool variable_store::set_number(u32 token, double value) {
    variable* v = find(token);
    if (v == nullptr || v->info->kind == token_kind::text) return false;
    if (v->info->kind == token_kind::integer) {
        v->value.real = 0;
        // Whole-number variables hold 32-bit patterns (BCD, bit sets): wrap like the simulator.
        // Beyond the 64-bit range (and NaN) the processor's conversion gives 2^63, whose low 32
        // bits are 0.
        const bool fits = value > -9223372036854775808.0 && value < 9223372036854775808.0;
        v->value.integer =
            fits ? static_cast<i32>(static_cast<std::uint32_t>(static_cast<std::int64_t>(value)))
                 : 0;
    } else {
        v->value.real = value;
        update_fixed_word(*v);
    }
    for (const mirrored_token& m : mirrored_tokens)
        if (m.token == token)
            if (variable* mirror = find(m.mirror)) mirror->value = v->value;
    return true;
}

bool variable_store::set_text(u32 token, const std::string& text) {
    variable* v = find(token);
    if (v == nullptr || v->info->kind != token_kind::text) return false;
    std::memset(v->text, 0, sizeof v->text);
    std::memcpy(v->text, text.data(), std::min(text.size(), sizeof v->text - 1));
    return true;
}

double variable_store::read_number(u32 token) const {
    const variable* v = find(token);
    if (v == nullptr || v->info->kind == token_kind::text) return 0;
    return v->info->kind == token_kind::integer ? v->value.integer : v->value.real;
}

std::string variable_store::read_text(u32 token) const {
    const variable* v = find(token);
    if (v == nullptr || v->info->kind != token_kind::text) return {};
    return std::string(v->text, strnlen(v->text, sizeof v->text));
}

bool variable_store::fill(module_var& var) {
    var.previous = var.value;
    variable* v = find(var.token);
    if (v == nullptr) {
        var.storage = nullptr;
        var.kind = 0;
        var.value.real = 0;
        return false;
    }
    var.kind = static_cast<u32>(v->info->kind);
    switch (v->info->kind) {
    case token_kind::integer:
        var.storage = &v->value;
        var.value.real = 0;
        var.value.integer = v->value.integer;
        break;
    case token_kind::real:
        var.storage =
            v->fixed_shift ? static_cast<void*>(&v->fixed_word) : static_cast<void*>(&v->value);
        var.value.real = v->value.real;
        break;
    case token_kind::text:
        var.storage = v->text;
        var.value.real = 0;
        break;
    }
    return true;
}

} // namespace host
