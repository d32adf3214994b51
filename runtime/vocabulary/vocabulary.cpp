/*
 * Holds the vocabulary's rows, pulled in from the .inc tables as initializer lists, and answers
 * lookups over them. Token and event rows sit in vectors private to this file, while help texts
 * and selections are exported arrays with a count. The vectors are filled during program start, so
 * a static initializer in another file must not rely on them. A found row comes back as a pointer
 * into its table.
 */
#include "vocabulary.h"

#include <algorithm>
#include <strings.h>

namespace vocabulary {
namespace {

const std::vector<token_info> tokens = {
#include "token_table.inc"
};

const std::vector<event_info> events = {
#include "event_table.inc"
};

} // namespace

const help_info HELP_TEXTS[] = {
#include "help_table.inc"
};
const int HELP_TEXT_COUNT = static_cast<int>(sizeof HELP_TEXTS / sizeof HELP_TEXTS[0]);

const selection_info SELECTIONS[] = {
#include "selection_table.inc"
};
const int SELECTION_COUNT = static_cast<int>(sizeof SELECTIONS / sizeof SELECTIONS[0]);

const std::vector<token_info>& token_table() {
    return tokens;
}

const token_info* token_lookup(u32 token) {
    // lower_bound gives the first row not below the token; for an unknown token that is a higher
    // row or the end, hence both checks.
    auto it = std::lower_bound(tokens.begin(), tokens.end(), token,
                               [](const token_info& info, u32 t) { return info.token < t; });
    if (it != tokens.end() && it->token == token) return &*it;
    for (const token_info& info : tokens) // the table is sorted, but do not rely on it
        if (info.token == token) return &info;
    return nullptr;
}

const token_info* token_lookup(const std::string& name) {
    for (const token_info& info : tokens)
        if (strcasecmp(info.name, name.c_str()) == 0) return &info;
    return nullptr;
}

const char* token_kind_name(token_kind kind) {
    switch (kind) {
    case token_kind::integer:
        return "integer";
    case token_kind::real:
        return "real";
    case token_kind::text:
        return "text";
    }
    // Reached only by a number cast to token_kind that matches none of its values.
    return "?";
}

const std::vector<event_info>& event_table() {
    return events;
}

const event_info* event_lookup(u32 id) {
    for (const event_info& info : events)
        if (info.id == id) return &info;
    return nullptr;
}

const event_info* event_lookup(const std::string& name) {
    for (const event_info& info : events)
        if (strcasecmp(info.name, name.c_str()) == 0) return &info;
    return nullptr;
}

const char* help_text(u32 id) {
    if (id == 0) return nullptr;
    for (const help_info& entry : HELP_TEXTS)
        if (entry.id == id) return entry.text;
    return nullptr;
}

} // namespace vocabulary
