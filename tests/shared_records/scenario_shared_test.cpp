// The scenario commands on shared records, run by the host against records that an owner created.
#include "core/scenario.h"
#include "runtime/shared_records.h"

#include "shared_memory_fixture.h"

#include <string>

namespace {

// The tests here play the owner of the records. SetUp creates NDPassData with its initial field
// texts and the PFDruns marker in a namespace of the test's own. Each test then runs scenario text
// that reaches the records by name, and checks either the result or the bytes behind nd_link.
class scenario_shared_test : public shared_memory_fixture {
protected:
    void SetUp() override {
        shared_memory_fixture::SetUp();
        // The copies are filled before record_create, which writes them into the record as its
        // starting contents.
        for (u32 i = 0; i < ND_PASS_SLOTS; ++i)
            copies[i] = field_initial(ND_PASS_FIELDS[i]);
        ASSERT_TRUE(record_create(nd_link, ND_PASS_DATA, copies));
        ASSERT_TRUE(marker_create(marker, PFD_RUNS));
    }
    void TearDown() override {
        // Both links are closed because a named object lasts as long as a handle or view of it
        // does.
        record_close(nd_link);
        record_close(marker);
    }

    // The text is passed directly, so "t.scn" only serves as the name that starts each message, as
    // in "t.scn:1:" for the first line.
    host::scenario_result run(const std::string& text) {
        return host::scenario_run_text(host, text, "t.scn", "");
    }

    host::panel host{PANEL_SIM};
    record_link nd_link, marker;
    field_text copies[ND_PASS_SLOTS];
};

TEST_F(scenario_shared_test, ExpectationsHoldForWhatTheRecordHolds) {
    // The four fields sit ten bytes apart, and offset 40 lies past the last one, where the record
    // still holds zeros and so reads as an empty text.
    host::scenario_result r = run("expect shared NDPassData 0 \"NDMode=1\"\n"
                                  "expect shared NDPassData 10 \"MapMode=0\"\n"
                                  "expect shared NDPassData 20 \"Item=0x1E\"\n"
                                  "expect shared NDPassData 30 \"Range=320\"\n"
                                  "expect shared NDPassData 40 \"\"\n"
                                  "expect shared PFDruns 0 \"\"\n");
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.commands, 6);
}

TEST_F(scenario_shared_test, WriteReachesTheOwner) {
    // "Range=040" is nine characters, so with its zero it fills the slot at 30 to 39 exactly and
    // leaves the neighbouring fields alone.
    host::scenario_result r = run("write shared NDPassData 30 \"Range=040\"\n"
                                  "expect shared NDPassData 30 \"Range=040\"\n");
    ASSERT_TRUE(r.ok) << r.message;
    ASSERT_TRUE(record_read_all(nd_link, ND_PASS_DATA, copies));
    EXPECT_EQ(nd_settings_owner(copies).nd_range, 40);
    EXPECT_EQ(nd_settings_owner(copies).item_mask, 0x1E) << "only the written bytes change";
}

TEST_F(scenario_shared_test, FailuresSayWhatWasFound) {
    // The Item slot starts at 20, so byte 25 is the '0' that follows "Item=". The message has to
    // show the byte as \x01.
    nd_link.view[25] = 1; // an unprintable byte in Item
    struct row {
        const char* text;
        const char* message;
    };
    // The whole text must match, so both a shorter "Range=32" and a longer "Range=3200" fail
    // against "Range=320". The record has 60 bytes, which makes 60 the first offset outside it.
    // "Range" and its zero take 6 bytes, and 55 + 6 = 61 is one too many. PassData is missing
    // because SetUp does not create it.
    const row rows[] = {
        {"expect shared NDPassData 30 \"Range=32\"\n",
         "t.scn:1: NDPassData holds \"Range=320\" at 30, expected \"Range=32\""},
        {"expect shared NDPassData 30 \"Range=3200\"\n",
         "t.scn:1: NDPassData holds \"Range=320\" at 30, expected \"Range=3200\""},
        {"expect shared NDPassData 20 \"Item=0x1E\"\n",
         "t.scn:1: NDPassData holds \"Item=\\x01x1E\" at 20, expected \"Item=0x1E\""},
        {"expect shared PassData 0 \"FDMode=0\"\n", "t.scn:1: no shared record PassData"},
        {"write shared PassData 0 \"FDMode=2\"\n", "t.scn:1: no shared record PassData"},
        {"expect shared NDPassData 60 \"\"\n", "t.scn:1: offset 60 is outside the record (60"},
        {"expect shared NDPassData -1 \"\"\n", "t.scn:1: offset -1 is outside the record"},
        {"write shared PFDruns 0 \"x\"\n",
         "t.scn:1: \"x\" and its zero do not fit at 0 of PFDruns"},
        {"write shared NDPassData 55 \"Range\"\n", "t.scn:1: \"Range\" and its zero do not fit"},
        {"expect shared NDPassData 30 Range=320\n", "t.scn:1: usage: expect shared NAME OFFSET"},
        {"write shared NDPassData 30\n", "t.scn:1: usage: write shared NAME OFFSET"},
    };
    for (const row& c : rows) {
        host::scenario_result r = run(c.text);
        EXPECT_FALSE(r.ok) << c.text;
        // Searching backwards from position 0 can only match at the start, so this is a prefix
        // test and a row may leave out the end of a message.
        EXPECT_EQ(r.message.rfind(c.message, 0), 0u) << r.message;
    }
    // 54 + 6 = 60, the last offset at which this text still fits.
    EXPECT_TRUE(run("write shared NDPassData 54 \"Range\"\n").ok) << "text and zero fit exactly";
}

} // namespace
