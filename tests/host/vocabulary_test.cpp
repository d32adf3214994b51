// The vocabulary's tables: each sorted by number with no number on two rows (the token look-up
// searches by halves), every event changing a token that has a row, every row named and told.
#include "runtime/vocabulary/help.h"
#include "runtime/vocabulary/vocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vocabulary::u32;

// Brings tokens, events, help texts and selections into one common row shape, so that a single
// check can cover the order, names and texts of all four. Further tests follow the link from
// events to tokens and compare look-ups by number with look-ups by name.
struct row {
    u32 number;
    const char* name;
    const char* text;
};

// Keeps the table's own order, which the sorting check depends on; to_row picks the three fields
// from each table's row type.
template <typename Rows, typename Row> std::vector<row> rows_of(const Rows& rows, Row&& to_row) {
    std::vector<row> out;
    for (const auto& r : rows)
        out.push_back(to_row(r));
    return out;
}

void expect_sorted_and_told(const char* table, const std::vector<row>& rows) {
    // A fatal failure leaves only this helper, so the caller still goes on to the remaining
    // tables.
    ASSERT_FALSE(rows.empty()) << table;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_GT(std::string(rows[i].name).size(), 0u) << table << " row " << i;
        EXPECT_GT(std::string(rows[i].text).size(), 3u) << table << " " << rows[i].name;
        if (i > 0) {
            // Strictly less, so two neighbours with an equal number fail as well as a pair out of
            // order.
            EXPECT_LT(rows[i - 1].number, rows[i].number)
                << table << ": " << rows[i - 1].name << " then " << rows[i].name;
        }
    }
}

TEST(Vocabulary, EveryTableIsSortedByNumberWithNoNumberOnTwoRows) {
    using namespace vocabulary;
    expect_sorted_and_told("tokens", rows_of(token_table(), [](const token_info& t) {
                               return row{t.token, t.name, t.meaning};
                           }));
    expect_sorted_and_told("events", rows_of(event_table(), [](const event_info& e) {
                               return row{e.id, e.name, e.meaning};
                           }));
    std::vector<row> help;
    // Help texts and selections are walked by index up to their counts, so their rows are copied
    // here without rows_of.
    for (int i = 0; i < HELP_TEXT_COUNT; ++i)
        help.push_back({HELP_TEXTS[i].id, HELP_TEXTS[i].name, HELP_TEXTS[i].text});
    expect_sorted_and_told("help", help);
    std::vector<row> selections;
    for (int i = 0; i < SELECTION_COUNT; ++i)
        selections.push_back({SELECTIONS[i].id, SELECTIONS[i].name, SELECTIONS[i].meaning});
    expect_sorted_and_told("selections", selections);
}

TEST(Vocabulary, EveryEventChangesATokenThatHasARow) {
    // Events marked NO_TOKEN are passed over, as they name no token to look up.
    for (const vocabulary::event_info& e : vocabulary::event_table())
        if (e.token != vocabulary::NO_TOKEN) {
            EXPECT_NE(vocabulary::token_lookup(e.token), nullptr)
                << e.name << " changes " << e.token;
        }
}

TEST(Vocabulary, LooksUpByNumberAndByName) {
    const vocabulary::token_info* latitude = vocabulary::token_lookup("latitude");
    ASSERT_NE(latitude, nullptr);
    // Compares pointers: both look-ups must return the same row, not merely equal contents.
    EXPECT_EQ(latitude, vocabulary::token_lookup(token::LATITUDE));
    EXPECT_EQ(vocabulary::token_lookup(999999), nullptr);
    const vocabulary::event_info* swap = vocabulary::event_lookup("nav1_set");
    ASSERT_NE(swap, nullptr);
    EXPECT_EQ(swap, vocabulary::event_lookup(swap->id));
    EXPECT_EQ(std::string(vocabulary::help_text(help::GPS_TITLE)),
              "GPS: edit the flight plan (reloaded when the dialog closes)");
    // Numbers without a row, below or above the known one, must give null.
    EXPECT_EQ(vocabulary::help_text(0), nullptr);
    EXPECT_EQ(vocabulary::help_text(help::GPS_TITLE + 1000), nullptr);
}

} // namespace
