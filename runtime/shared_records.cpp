/*
 * Carries settings between modules as text in fixed 10-byte slots of named shared memory. A value
 * going out is formatted into a local field_text and then copied whole into the mapped view; a
 * value coming in is copied out first and parsed from the local copy. record_create and
 * record_open both map through map_record, after which a non-null view is the one condition the
 * read and write functions test. record_close returns a link to its empty state, and the functions
 * that fill a link call it first.
 */
#include "shared_records.h"

#include "platform/shared_memory.h"

#include <cstdio>
#include <cstring>

namespace {

int digit_value(char c, u32 base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    // The base check comes last: 'A' decodes to 10, which passes in base 16 but gives -1 in base
    // 10.
    return value >= 0 && static_cast<u32>(value) < base ? value : -1;
}

// Digits of `base` from `pos`, at most `max_digits`, stopping at the first other character or the
// end of the slot.
i32 read_number(const field_text& copy, u32 pos, u32 base, u32 max_digits) {
    // With no digit at `pos` the result stays 0, also for a minus sign. "Range=320" read from 6
    // gives 3, 32, 320 and stops at the zero byte.
    i32 value = 0;
    for (u32 count = 0; pos < FIELD_SIZE && count < max_digits; ++pos, ++count) {
        int digit = digit_value(copy.bytes[pos], base);
        if (digit < 0) break;
        value = value * static_cast<i32>(base) + digit;
    }
    return value;
}

// Maps `record` for reading and writing once `link.handle` is open; closes the handle on failure.
bool map_record(record_link& link, const record_layout& record) {
    // The size is checked before mapping because later copies use the field offsets without a
    // bounds check.
    if (link.handle != nullptr && platform::shared_memory_size(link.handle) >= record.size)
        link.view = static_cast<unsigned char*>(
            platform::shared_memory_map(link.handle, platform::view_access::read_write));
    if (link.view == nullptr) record_close(link);
    return link.view != nullptr;
}

} // namespace

void field_set(field_text& copy, const field_layout& field, i32 value) {
    if (field.value_pos >= FIELD_SIZE) return;
    char* at = copy.bytes + field.value_pos;
    std::size_t room = FIELD_SIZE - field.value_pos;
    // Clearing first removes leftovers of a longer value and supplies the terminating zero, which
    // the copy below leaves out.
    std::memset(at, 0, room);
    char formatted[16];
    int length = std::snprintf(formatted, sizeof formatted, field.format, value);
    if (length <= 0) return;
    // snprintf returns the full length even when it cuts the text. With value position 6 there is
    // room for 4: 320 keeps 3 characters, and 1000 is cut to "100".
    std::size_t kept =
        static_cast<std::size_t>(length) < room ? static_cast<std::size_t>(length) : room - 1;
    std::memcpy(at, formatted, kept);
}

i32 follower_value(const field_text& copy, const field_layout& field) {
    if (field.base == FIELD_HEX) return read_number(copy, field.value_pos, 16, 2);
    return read_number(copy, field.value_pos, 10, FIELD_SIZE);
}

i32 owner_value(const field_text& copy, const field_layout& field) {
    if (field.base != FIELD_HEX) return follower_value(copy, field);
    // Steps back over the prefix: "Item=0x1E" starts at 5, skips "0x" and reads 1E, which is 30.
    // "Item=1E" also gives 30 here, while follower_value starts at 7 and gets 0.
    u32 pos = field.value_pos >= 2 ? field.value_pos - 2 : 0;
    if (pos + 1 < FIELD_SIZE && copy.bytes[pos] == '0' &&
        (copy.bytes[pos + 1] == 'x' || copy.bytes[pos + 1] == 'X'))
        pos += 2;
    return read_number(copy, pos, 16, FIELD_SIZE);
}

nd_settings nd_settings_owner(const field_text copies[ND_PASS_SLOTS]) {
    return {owner_value(copies[ND_MODE_SLOT], ND_MODE_FIELD),
            owner_value(copies[MAP_MODE_SLOT], MAP_MODE_FIELD),
            owner_value(copies[ITEM_SLOT], ITEM_FIELD),
            owner_value(copies[RANGE_SLOT], RANGE_FIELD)};
}

nd_settings nd_settings_follower(const field_text copies[ND_PASS_SLOTS]) {
    return {follower_value(copies[ND_MODE_SLOT], ND_MODE_FIELD),
            follower_value(copies[MAP_MODE_SLOT], MAP_MODE_FIELD),
            follower_value(copies[ITEM_SLOT], ITEM_FIELD),
            follower_value(copies[RANGE_SLOT], RANGE_FIELD)};
}

bool record_create(record_link& link, const record_layout& record, const field_text* copies) {
    record_close(link);
    link.handle = platform::shared_memory_create(record.name, record.size);
    if (!map_record(link, record)) return false;
    for (u32 i = 0; i < record.field_count; ++i)
        record_write(link, record.fields[i], copies[i]);
    return true;
}

bool record_open(record_link& link, const record_layout& record) {
    record_close(link);
    link.handle = platform::shared_memory_open(record.name);
    return map_record(link, record);
}

bool marker_create(record_link& link, const record_layout& record) {
    record_close(link);
    link.handle = platform::shared_memory_create(record.name, record.size);
    // The view stays null, so the link never counts as linked and the handle alone keeps the
    // marker.
    return link.handle != nullptr;
}

void record_close(record_link& link) {
    if (link.view != nullptr) platform::shared_memory_unmap(link.view);
    platform::shared_memory_close(link.handle);
    link = {};
}

bool record_read(const record_link& link, const field_layout& field, field_text& copy) {
    if (!link.linked()) return false;
    std::memcpy(copy.bytes, link.view + field.offset, FIELD_SIZE);
    return true;
}

bool record_read_text(const record_link& link, const field_layout& field, field_text& copy) {
    if (!link.linked()) return false;
    const unsigned char* text = link.view + field.offset;
    for (u32 i = 0; i < FIELD_SIZE; ++i) {
        copy.bytes[i] = static_cast<char>(text[i]);
        // The zero has already been copied when the loop ends, so the text is terminated in front
        // of any older bytes.
        if (text[i] == 0) break;
    }
    return true;
}

bool record_read_all(const record_link& link, const record_layout& record, field_text* copies) {
    if (!link.linked()) return false;
    for (u32 i = 0; i < record.field_count; ++i)
        record_read(link, record.fields[i], copies[i]);
    return true;
}

void record_write(const record_link& link, const field_layout& field, const field_text& copy) {
    if (link.linked()) std::memcpy(link.view + field.offset, copy.bytes, FIELD_SIZE);
}

void record_put(const record_link& link, const field_layout& field, field_text& copy, i32 value) {
    // The local copy changes even when unlinked, so the gauge keeps the new value.
    field_set(copy, field, value);
    record_write(link, field, copy);
}
