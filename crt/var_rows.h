// A display names its variables by an enum whose values index its module_var array, and describes
// them in a table with a row per value. Each row names its value as its `var` column;
// rows_match_enum, in a static_assert, makes a table that is short, too long or out of order fail
// to compile instead of leaving rows zero-filled or shifted.
#pragma once

#include <cstddef>

template <typename Row, std::size_t N>
constexpr bool rows_match_enum(const Row (&rows)[N], int count) {
    if (static_cast<int>(N) != count) return false;
    for (std::size_t i = 0; i < N; ++i)
        if (static_cast<int>(rows[i].var) != static_cast<int>(i)) return false;
    return true;
}
