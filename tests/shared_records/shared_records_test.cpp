// The shared records between gauges: field texts, their parsing, and the owner's and follower's
// steps on a real named record.
#include "runtime/shared_records.h"

#include "shared_memory_fixture.h"

#include <cstring>
#include <string>

namespace {

// The length is separate so that a text can contain zeros or fill all ten bytes with no
// terminator. Bytes after it stay zero. The length must not exceed FIELD_SIZE, as the copy does
// not check it.
field_text text_of(const char* bytes, std::size_t length) {
    field_text text = {};
    std::memcpy(text.bytes, bytes, length);
    return text;
}

// Copies the characters without their zero; in a text of up to nine characters the padding
// supplies it.
field_text text_of(const char* s) {
    return text_of(s, std::strlen(s));
}

// Returns the whole slot, zeros included, so that comparisons also cover the padding.
std::string bytes_of(const field_text& text) {
    return std::string(text.bytes, FIELD_SIZE);
}

// The same for a slot inside a mapped record: ten bytes from the offset, whatever they hold.
std::string slot(const unsigned char* view, u32 offset) {
    return std::string(reinterpret_cast<const char*>(view) + offset, FIELD_SIZE);
}

TEST(field_text_test, InitialTextsAreZeroPadded) {
    struct row {
        const field_layout& field;
        std::string expected;
    };
    // The explicit length of 10 is needed because a std::string built from the bare literal would
    // stop at the first zero.
    const row rows[] = {
        {ND_MODE_FIELD, std::string("NDMode=1\0\0", 10)},
        {MAP_MODE_FIELD, std::string("MapMode=0\0", 10)},
        {ITEM_FIELD, std::string("Item=0x1E\0", 10)},
        {RANGE_FIELD, std::string("Range=320\0", 10)},
        {FD_MODE_FIELD, std::string("FDMode=0\0\0", 10)},
    };
    for (const row& r : rows)
        EXPECT_EQ(bytes_of(field_initial(r.field)), r.expected);
}

TEST(field_text_test, ValuesAreWrittenAtTheirPositionWithZerosAfter) {
    struct row {
        const field_layout& field;
        const char* before;
        i32 value;
        std::string expected;
    };
    // The value position and the slot size decide what fits. In Range the value starts at 6, which
    // leaves three characters and the zero, so 1280 becomes "128". In MapMode it starts at 8,
    // which leaves one character, so -1 becomes "-". Smaller values are padded, 40 to "040" and
    // 0x0E to "0E".
    const row rows[] = {
        {RANGE_FIELD, "Range=320", 40, std::string("Range=040\0", 10)},
        {RANGE_FIELD, "Range=320", 10, std::string("Range=010\0", 10)},
        {ITEM_FIELD, "Item=0x1E", 0x0E, std::string("Item=0x0E\0", 10)},
        {ITEM_FIELD, "Item=0x1E", 0x1A, std::string("Item=0x1A\0", 10)},
        {ND_MODE_FIELD, "NDMode=1", 0, std::string("NDMode=0\0\0", 10)},
        {MAP_MODE_FIELD, "MapMode=0", 2, std::string("MapMode=2\0", 10)},
        {FD_MODE_FIELD, "FDMode=0", 1, std::string("FDMode=1\0\0", 10)},
        // Only the value and what follows it are written.
        {FD_MODE_FIELD, "XXXXXXXXXX", 2, std::string("XXXXXXX2\0\0", 10)},
        // A value too wide for the slot is cut; the terminating zero stays inside the slot.
        {RANGE_FIELD, "Range=320", 1280, std::string("Range=128\0", 10)},
        {MAP_MODE_FIELD, "MapMode=0", -1, std::string("MapMode=-\0", 10)},
    };
    for (const row& r : rows) {
        field_text copy = text_of(r.before);
        field_set(copy, r.field, r.value);
        EXPECT_EQ(bytes_of(copy), r.expected) << r.before << " with " << r.value;
    }
}

TEST(field_text_test, FollowerAndOwnerReadTheValue) {
    struct row {
        const field_layout& field;
        field_text text;
        i32 follower;
        i32 owner;
    };
    // The two readers differ only where Item departs from its usual form. In "Item=1E" character 7
    // is already the zero, so the follower gets 0, while the owner starts at character 5 and gets
    // 0x1E. In "Item=0x1EF" the follower takes two digits and the owner all three. A minus sign is
    // not read as part of a number, so "FDMode=-1" gives 0.
    const row rows[] = {
        {RANGE_FIELD, text_of("Range=040"), 40, 40},
        {RANGE_FIELD, text_of("Range=320"), 320, 320},
        {ITEM_FIELD, text_of("Item=0x0E"), 0x0E, 0x0E},
        {ITEM_FIELD, text_of("Item=0x1e"), 0x1E, 0x1E},
        {ND_MODE_FIELD, text_of("NDMode=1"), 1, 1},
        {ND_MODE_FIELD, text_of("NDMode=12"), 12, 12},
        {MAP_MODE_FIELD, text_of("MapMode=2"), 2, 2},
        {FD_MODE_FIELD, text_of("FDMode=2"), 2, 2},
        // Unexpected text: 0, or the digits that can be read.
        {RANGE_FIELD, text_of("Range=abc"), 0, 0},
        {RANGE_FIELD, text_of("Range=4x0"), 4, 4},
        {FD_MODE_FIELD, text_of("FDMode=-1"), 0, 0},
        {FD_MODE_FIELD, text_of("FDMode="), 0, 0},
        {FD_MODE_FIELD, text_of(""), 0, 0},
        {ITEM_FIELD, text_of("Item=0xZZ"), 0, 0},
        {ITEM_FIELD, text_of("Item=0xE"), 0x0E, 0x0E},
        // The follower reads at character 7, the owner from the prefix at character 5.
        {ITEM_FIELD, text_of("Item=1E"), 0, 0x1E},
        // Slots without a terminating zero: read up to the slot's end only.
        {RANGE_FIELD, text_of("Range=9999", 10), 9999, 9999},
        {ITEM_FIELD, text_of("Item=0x1EF", 10), 0x1E, 0x1EF},
        {ND_MODE_FIELD, text_of("NDMode=123", 10), 123, 123},
    };
    for (const row& r : rows) {
        EXPECT_EQ(follower_value(r.text, r.field), r.follower) << bytes_of(r.text);
        EXPECT_EQ(owner_value(r.text, r.field), r.owner) << bytes_of(r.text);
    }
}

TEST(field_text_test, InitialSettingsOfTheNavigationDisplay) {
    const field_text copies[ND_PASS_SLOTS] = {
        field_initial(ND_MODE_FIELD), field_initial(MAP_MODE_FIELD), field_initial(ITEM_FIELD),
        field_initial(RANGE_FIELD)};
    // Both readers must give the same settings for the initial texts, or panel and display would
    // disagree before anything was changed.
    for (nd_settings s : {nd_settings_owner(copies), nd_settings_follower(copies)}) {
        EXPECT_EQ(s.nd_mode, 1);
        EXPECT_EQ(s.map_mode, 0);
        EXPECT_EQ(s.item_mask, 0x1E);
        EXPECT_EQ(s.nd_range, 320);
    }
}

TEST(field_text_test, RecordsHaveTheirNamesSizesAndSlots) {
    EXPECT_STREQ(ND_PASS_DATA.name, "NDPassData");
    EXPECT_EQ(ND_PASS_DATA.size, 60u);
    EXPECT_STREQ(PASS_DATA.name, "PassData");
    EXPECT_EQ(PASS_DATA.size, 20u);
    EXPECT_STREQ(PFD_RUNS.name, "PFDruns");
    EXPECT_EQ(PFD_RUNS.size, 1u);
    EXPECT_EQ(PFD_RUNS.field_count, 0u);
    // Field i starts at byte 10 * i, so a slot index and a field offset name the same place. The
    // four fields fill 40 of the 60 bytes.
    for (u32 i = 0; i < ND_PASS_DATA.field_count; ++i)
        EXPECT_EQ(ND_PASS_DATA.fields[i].offset, 10 * i);
    EXPECT_EQ(ND_PASS_DATA.fields[ITEM_SLOT].offset, ITEM_FIELD.offset);
    EXPECT_EQ(PASS_DATA.field_count, 1u);
}

// An owner and a follower of NDPassData, each with its own local copies, as mcp_panel and crt_nd
// hold them.
class nd_link_test : public shared_memory_fixture {
protected:
    // Closing a link that is empty or already closed does nothing, so tests may close links
    // themselves or never open them.
    void TearDown() override {
        record_close(owner);
        record_close(follower);
    }

    // Taking the array by reference lets the compiler reject an array of any other length. Tests
    // also call this midway to put the copies back to their initial values.
    static void initial(field_text (&copies)[ND_PASS_SLOTS]) {
        for (u32 i = 0; i < ND_PASS_SLOTS; ++i)
            copies[i] = field_initial(ND_PASS_FIELDS[i]);
    }

    // Both links live in one process but map the record separately, so a change passes between
    // them through the shared object and never through the copies.
    record_link owner, follower;
    field_text owner_copies[ND_PASS_SLOTS];
    field_text follower_copies[ND_PASS_SLOTS];

    // Only the copies are prepared. Each test creates and opens the record itself, because the
    // order of those steps is often what it is about.
    void SetUp() override {
        shared_memory_fixture::SetUp();
        initial(owner_copies);
        initial(follower_copies);
    }
};

TEST_F(nd_link_test, OwnerWritesEveryFieldAtInstall) {
    ASSERT_TRUE(record_create(owner, ND_PASS_DATA, owner_copies));
    ASSERT_TRUE(owner.linked());
    std::string record(reinterpret_cast<const char*>(owner.view), 60);
    // The four slots make up the first 40 bytes, each padded to ten, and the last 20 bytes of the
    // record stay zero.
    EXPECT_EQ(record, std::string("NDMode=1\0\0MapMode=0\0Item=0x1E\0Range=320\0", 40) +
                          std::string(20, '\0'));
}

TEST_F(nd_link_test, FollowerWithoutOwnerStaysUnlinked) {
    EXPECT_FALSE(record_open(follower, ND_PASS_DATA));
    EXPECT_FALSE(follower.linked());
    EXPECT_EQ(follower.handle, nullptr);

    // The text differs from the initial "Range=320", so a read that changed the copy in spite of
    // the missing record would show.
    field_text copy = text_of("Range=080");
    EXPECT_FALSE(record_read(follower, RANGE_FIELD, copy));
    EXPECT_EQ(bytes_of(copy), bytes_of(text_of("Range=080"))) << "copy untouched";
    EXPECT_FALSE(record_read_all(follower, ND_PASS_DATA, follower_copies));
    // Without a record the put still updates the local copy, so a gauge running alone can go on
    // using its own settings.
    record_put(follower, RANGE_FIELD, copy, 160);
    EXPECT_EQ(follower_value(copy, RANGE_FIELD), 160) << "the local copy still follows changes";
    EXPECT_EQ(platform::shared_memory_open("NDPassData"), nullptr) << "no record appeared";
}

TEST_F(nd_link_test, RangeWrittenAs40IsRead40) {
    ASSERT_TRUE(record_create(owner, ND_PASS_DATA, owner_copies));
    ASSERT_TRUE(record_open(follower, ND_PASS_DATA));
    // The number goes out as three digits, "040", and must come back as decimal 40. Read as octal
    // because of its leading zero it would be 32.
    record_put(owner, RANGE_FIELD, owner_copies[RANGE_SLOT], 40);
    EXPECT_EQ(slot(owner.view, 30), std::string("Range=040\0", 10));

    ASSERT_TRUE(record_read_all(follower, ND_PASS_DATA, follower_copies));
    EXPECT_EQ(nd_settings_follower(follower_copies).nd_range, 40);
}

TEST_F(nd_link_test, ItemsWrittenAs0x0ELoseTheAirportBit) {
    ASSERT_TRUE(record_create(owner, ND_PASS_DATA, owner_copies));
    ASSERT_TRUE(record_open(follower, ND_PASS_DATA));
    // The display's own shortcut writes; the panel adopts it at its next update.
    record_put(follower, ITEM_FIELD, follower_copies[ITEM_SLOT], 0x1E ^ ND_ITEM_AIRPORTS);
    EXPECT_EQ(slot(follower.view, 20), std::string("Item=0x0E\0", 10));

    // The owner's copies do not change when the follower writes; they catch up only when the owner
    // reads the record.
    ASSERT_TRUE(record_read_all(owner, ND_PASS_DATA, owner_copies));
    nd_settings panel = nd_settings_owner(owner_copies);
    EXPECT_EQ(panel.item_mask, 0x0E);
    EXPECT_EQ(panel.item_mask & ND_ITEM_AIRPORTS, 0);
    EXPECT_EQ(panel.nd_range, 320) << "other fields unchanged";

    // And the other way round: the panel writes 0x0E, the display reads it.
    initial(follower_copies);
    // The follower's copies were just reset to 0x1E, so the 0x0E found below can only have come
    // from the record.
    record_put(owner, ITEM_FIELD, owner_copies[ITEM_SLOT], 0x0E);
    ASSERT_TRUE(record_read(follower, ITEM_FIELD, follower_copies[ITEM_SLOT]));
    EXPECT_EQ(follower_value(follower_copies[ITEM_SLOT], ITEM_FIELD) & ND_ITEM_AIRPORTS, 0);
}

TEST_F(nd_link_test, OwnerKilledAndReinstalledWhileTheFollowerKeepsItsView) {
    ASSERT_TRUE(record_create(owner, ND_PASS_DATA, owner_copies));
    ASSERT_TRUE(record_open(follower, ND_PASS_DATA));
    unsigned char* view = follower.view;
    // Both values differ from the initial 320 and 1, so the checks can tell the old contents from
    // those of the reinstalled owner.
    record_put(owner, RANGE_FIELD, owner_copies[RANGE_SLOT], 80);
    record_put(owner, ND_MODE_FIELD, owner_copies[ND_MODE_SLOT], 0);

    record_close(owner); // kill: the record lives on in the follower's view
    ASSERT_TRUE(record_read_all(follower, ND_PASS_DATA, follower_copies));
    EXPECT_EQ(nd_settings_follower(follower_copies).nd_range, 80);

    initial(owner_copies); // the module is loaded again with its shipped values
    // The create finds the object that the follower kept alive and writes the initial texts over
    // it, which turns the range from 80 back to 320.
    ASSERT_TRUE(record_create(owner, ND_PASS_DATA, owner_copies));
    // The view is still the one from before the kill, so the follower sees the new owner's values
    // without opening the record again.
    EXPECT_EQ(follower.view, view) << "the follower did not relink";
    ASSERT_TRUE(record_read_all(follower, ND_PASS_DATA, follower_copies));
    nd_settings display = nd_settings_follower(follower_copies);
    EXPECT_EQ(display.nd_range, 320);
    EXPECT_EQ(display.nd_mode, 1);
}

// The display takes NDMode as text: up to its terminating zero, the rest of its copy kept, and
// never past the slot when the zero is missing.
TEST_F(nd_link_test, TextCopyStopsAtTheZeroAndInsideTheSlot) {
    ASSERT_TRUE(record_create(owner, ND_PASS_DATA, owner_copies));
    ASSERT_TRUE(record_open(follower, ND_PASS_DATA));
    struct row {
        std::string slot;     // the record's 10 bytes at offset 0
        std::string expected; // the display's copy afterwards, from "NDMode=1\0\0"
        i32 value;
    };
    // In the second row the record has a '7' at the value position, but it lies after the zero.
    // The copy takes "XY" and the zero, keeps its own "ode=1", and still reads as 1. In the third
    // row only the leading zero is taken, with the same result.
    const row rows[] = {
        {std::string("NDMode=0\0\0", 10), std::string("NDMode=0\0\0", 10), 0},
        // A short text: what follows its zero in the record is not taken.
        {std::string("XY\0QQQQ7QQ", 10), std::string("XY\0ode=1\0\0", 10), 1},
        {std::string("\0NDMode=0\0", 10), std::string("\0DMode=1\0\0", 10), 1},
        // No zero in the slot: its 10 bytes, nothing of the MapMode slot after it.
        {std::string("NDMode=123", 10), std::string("NDMode=123", 10), 123},
    };
    for (const row& r : rows) {
        // The bytes go straight into the record through the owner's view, because field_set would
        // not produce such texts.
        std::memcpy(owner.view, r.slot.data(), FIELD_SIZE);
        field_text copy = field_initial(ND_MODE_FIELD);
        ASSERT_TRUE(record_read_text(follower, ND_MODE_FIELD, copy));
        EXPECT_EQ(bytes_of(copy), r.expected) << r.slot;
        EXPECT_EQ(follower_value(copy, ND_MODE_FIELD), r.value) << r.slot;
    }
    EXPECT_EQ(slot(owner.view, 10), std::string("MapMode=0\0", 10));

    // A link that was never opened must fail here and leave the copy as it was, like the other
    // reads.
    record_link unlinked;
    field_text copy = text_of("NDMode=0");
    EXPECT_FALSE(record_read_text(unlinked, ND_MODE_FIELD, copy));
    EXPECT_EQ(bytes_of(copy), bytes_of(text_of("NDMode=0"))) << "copy untouched";
}

TEST_F(nd_link_test, ExistingRecordKeepsWhatTheFollowerWroteUntilTheOwnerWrites) {
    ASSERT_TRUE(record_create(owner, ND_PASS_DATA, owner_copies));
    ASSERT_TRUE(record_open(follower, ND_PASS_DATA));
    // The write changes the record and the follower's copy. The owner learns of it only through
    // the read that follows.
    record_put(follower, MAP_MODE_FIELD, follower_copies[MAP_MODE_SLOT], 2);
    ASSERT_TRUE(record_read_all(owner, ND_PASS_DATA, owner_copies));
    EXPECT_EQ(nd_settings_owner(owner_copies).map_mode, 2);
    // The owner's local copy now holds the follower's text and goes out whole with its next write.
    record_put(owner, ND_MODE_FIELD, owner_copies[ND_MODE_SLOT], 0);
    // The owner's write to NDMode must not bring back its earlier "MapMode=0".
    EXPECT_EQ(slot(owner.view, 10), std::string("MapMode=2\0", 10));
}

TEST_F(nd_link_test, LinksReleaseEverythingTheyHeld) {
    ASSERT_TRUE(record_create(owner, ND_PASS_DATA, owner_copies));
    ASSERT_TRUE(record_open(follower, ND_PASS_DATA));
    // The link already holds a handle and a view. If opening again did not release them first,
    // they would be lost and keep the object alive.
    ASSERT_TRUE(record_open(follower, ND_PASS_DATA)); // relinking drops the previous view
    ASSERT_TRUE(record_create(owner, ND_PASS_DATA, owner_copies)); // so does a second install
    record_close(follower);
    record_close(owner);
    EXPECT_FALSE(owner.linked());
    EXPECT_EQ(owner.handle, nullptr);
    // The name disappears only when no handle or view is left, so a failed open shows that nothing
    // from the repeated links remains.
    EXPECT_EQ(platform::shared_memory_open("NDPassData"), nullptr) << "no handle leaked";
    record_close(owner); // closing an empty link does nothing
}

TEST_F(nd_link_test, ObjectTooSmallForTheRecordIsNotUsed) {
    // The record needs 20 bytes, but creating an existing object opens it with the size it has,
    // here 4. The handle stays open during the test so that both the create and the open meet this
    // object.
    platform::shared_memory* small = platform::shared_memory_create("PassData", 4);
    field_text fd_text = field_initial(FD_MODE_FIELD);
    record_link link;
    EXPECT_FALSE(record_create(link, PASS_DATA, &fd_text));
    EXPECT_FALSE(link.linked());
    EXPECT_FALSE(record_open(link, PASS_DATA));
    // After a refusal the link must not keep the handle it had obtained, or the small object would
    // stay alive through it.
    EXPECT_EQ(link.handle, nullptr);
    platform::shared_memory_close(small);
}

TEST_F(nd_link_test, FlightDirectorModeTravelsBothWays) {
    field_text switch_text = field_initial(FD_MODE_FIELD);
    field_text display_text = field_initial(FD_MODE_FIELD);
    record_link fd_switch, display;
    // PassData has a single field, so the address of one field_text serves as its whole array of
    // copies.
    ASSERT_TRUE(record_create(fd_switch, PASS_DATA, &switch_text));
    ASSERT_TRUE(record_open(display, PASS_DATA));
    EXPECT_EQ(slot(display.view, 0), std::string("FDMode=0\0\0", 10));

    record_put(fd_switch, FD_MODE_FIELD, switch_text, 1);
    ASSERT_TRUE(record_read(display, FD_MODE_FIELD, display_text));
    EXPECT_EQ(follower_value(display_text, FD_MODE_FIELD), 1);

    // Each put writes the side's own copy and the record, so the switch has to read before its
    // copy shows the 2.
    record_put(display, FD_MODE_FIELD, display_text, 2); // the display's toggle key
    ASSERT_TRUE(record_read(fd_switch, FD_MODE_FIELD, switch_text));
    EXPECT_EQ(owner_value(switch_text, FD_MODE_FIELD), 2);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(display.view) + 10, 10), std::string(10, '\0'))
        << "bytes 10-19 are never written";
    record_close(display);
    record_close(fd_switch);
}

TEST_F(nd_link_test, MarkerExistsWhileItsCreatorHoldsIt) {
    record_link marker;
    ASSERT_TRUE(marker_create(marker, PFD_RUNS));
    // A marker holds a handle but no view, and linked() reports the view. Whether the create
    // worked has to be taken from its return value.
    EXPECT_FALSE(marker.linked()) << "the marker is never mapped";
    platform::shared_memory* probe = platform::shared_memory_open("PFDruns");
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(platform::shared_memory_size(probe), 1u);
    // The probe is a handle like any other and has to be closed, or it would keep the marker alive
    // and the last check would fail.
    platform::shared_memory_close(probe);
    // This closes the last handle, so the name disappears, and a program that looks for the marker
    // can tell that its creator has gone.
    record_close(marker);
    EXPECT_EQ(platform::shared_memory_open("PFDruns"), nullptr);
}

} // namespace
