// Named records shared between gauge modules.
//
// Modules loaded into one host know nothing of each other; the few settings they must agree on
// travel through small named shared-memory records:
//
//   record       size  owner (creates at install)  follower (opens by name)  follower writes
//   NDPassData    60   mcp_panel                   crt_nd                    all four fields
//   PassData      20   fd_switch                   crt_pfd                   FDMode
//   PFDruns        1   crt_pfd (a marker: never mapped, written or read)
//
// A record is a row of 10-byte text fields, "Name=value" with a terminating zero, the value at a
// fixed character position. Both sides keep a local copy of every field (a field_text) and only
// ever copy whole fields: a writer formats the new value into its copy and copies the 10 bytes
// into the record; a reader copies the 10 bytes out and parses its copy. There is no lock: all
// gauges run on the host's one panel thread and both sides converge on the last value written.
//
// How the four gauges use this header:
//
//   Owner (mcp_panel with NDPassData, fd_switch with PassData)
//     state:    record_link link;  field_text copies[N] = {field_initial(...), ...};
//     install:  record_create(link, RECORD, copies);     // creates or opens, maps, writes all
//     update:   if (record_read_all(link, RECORD, copies)) take the values with owner_value();
//     action:   record_put(link, FIELD, copies[i], value);   // format, then write if linked
//     kill:     record_close(link);
//
//   Follower (crt_nd with NDPassData, crt_pfd with PassData)
//     link:     record_open(link, RECORD);  // false: stays unlinked until its next attempt
//     frame:    if (record_read(link, FIELD, copy)) compare follower_value(copy, FIELD) with state;
//               (a field the follower takes as text, NDMode on crt_nd and FDMode on crt_pfd:
//               record_read_text in place of record_read)
//     command:  record_put(link, FIELD, copy, value);
//     kill:     record_close(link);
//
//   Marker (crt_pfd with PFDruns)
//     install:  marker_create(link, PFD_RUNS);   kill: record_close(link);
//
// Every routine accepts an unlinked record_link and then does nothing with the record, so a gauge
// whose record could not be created or opened runs on its local state without special cases.
#pragma once

#include "gauge.h"

#include <cstddef>

namespace platform {
struct shared_memory;
}

constexpr u32 FIELD_SIZE = 10;

// A local copy of one field: exactly the 10 bytes of its slot.
struct field_text {
    char bytes[FIELD_SIZE];
};

enum field_base : u32 {
    FIELD_DECIMAL = 10, // "%d" or "%03d": decimal digits up to the first non-digit
    FIELD_HEX = 16,     // "%02X" after a "0x" prefix
};

// One field of a record.
struct field_layout {
    u32 offset;          // byte offset of the 10-byte slot in the record
    const char* initial; // the text a local copy starts from
    u32 value_pos;       // character of the slot where the value starts
    const char* format;  // printf format the value is written with
    field_base base;
};

struct record_layout {
    const char* name;           // name of the shared-memory object
    u32 size;                   // bytes; bytes after the last field are never written or read
    const field_layout* fields; // in record order; a field's index in the local copies is
    u32 field_count;            // its position here
};

// ---------------------------------------------------------------------------------------------
// NDPassData: the navigation display settings.

inline constexpr field_layout ND_MODE_FIELD = {0, "NDMode=1", 7, "%d", FIELD_DECIMAL};
inline constexpr field_layout MAP_MODE_FIELD = {10, "MapMode=0", 8, "%d", FIELD_DECIMAL};
inline constexpr field_layout ITEM_FIELD = {20, "Item=0x1E", 7, "%02X", FIELD_HEX};
inline constexpr field_layout RANGE_FIELD = {30, "Range=320", 6, "%03d", FIELD_DECIMAL};

inline constexpr field_layout ND_PASS_FIELDS[] = {ND_MODE_FIELD, MAP_MODE_FIELD, ITEM_FIELD,
                                                  RANGE_FIELD};
inline constexpr record_layout ND_PASS_DATA = {"NDPassData", 60, ND_PASS_FIELDS, 4};

// Indexes of the local copies of NDPassData's fields.
enum nd_pass_slot : u32 { ND_MODE_SLOT, MAP_MODE_SLOT, ITEM_SLOT, RANGE_SLOT, ND_PASS_SLOTS };

// `nd_mode`: 1 arc, 0 rose. `map_mode`: 0 VOR/ILS, 1 map, 2 plan. `nd_range`: nautical miles
// (10 ... 320, and 640 from the display's own shortcut). `item_mask` bits:
constexpr i32 ND_ITEM_CONSTRAINTS = 0x01;
constexpr i32 ND_ITEM_INTERSECTIONS = 0x02; // waypoints
constexpr i32 ND_ITEM_VOR_STATIONS = 0x04;
constexpr i32 ND_ITEM_NDBS = 0x08;
constexpr i32 ND_ITEM_AIRPORTS = 0x10;

// ---------------------------------------------------------------------------------------------
// PassData: the flight-director switch position (0 left, 1 top, 2 right), which is the primary
// flight display's flight-director mode.

inline constexpr field_layout FD_MODE_FIELD = {0, "FDMode=0", 7, "%d", FIELD_DECIMAL};
inline constexpr field_layout PASS_DATA_FIELDS[] = {FD_MODE_FIELD};
inline constexpr record_layout PASS_DATA = {"PassData", 20, PASS_DATA_FIELDS, 1};

// ---------------------------------------------------------------------------------------------
// PFDruns: exists while a primary flight display is installed.

inline constexpr record_layout PFD_RUNS = {"PFDruns", 1, nullptr, 0};

// ---------------------------------------------------------------------------------------------
// Local copies

// The field's initial text, zero-padded to 10 bytes (usable in static initializers).
constexpr field_text field_initial(const field_layout& field) {
    field_text text = {};
    for (u32 i = 0; i < FIELD_SIZE && field.initial[i] != '\0'; ++i)
        text.bytes[i] = field.initial[i];
    return text;
}

// Writes `value` with the field's format at its value position, then the terminating zero, and
// zeros to the end of the slot. A value too wide for the slot is cut so that the terminating zero
// still falls inside it.
void field_set(field_text& copy, const field_layout& field, i32 value);

// The value as a follower reads it: decimal digits from the value position up to the first
// non-digit, or for a hexadecimal field up to two hexadecimal digits there. Text that is not a
// number reads as 0, or as the digits that can be read. Never reads past the slot.
i32 follower_value(const field_text& copy, const field_layout& field);

// The value as an owner reads it: like follower_value for decimal fields; a hexadecimal field is
// read from its prefix ("0x1E" at character 5 of "Item=0x1E"), with or without the "0x", as many
// hexadecimal digits as the slot holds. Both readings agree on text the owner wrote.
i32 owner_value(const field_text& copy, const field_layout& field);

// The four NDPassData values, read from the local copies (in ND_PASS_FIELDS order).
struct nd_settings {
    i32 nd_mode;
    i32 map_mode;
    i32 item_mask;
    i32 nd_range;
};
nd_settings nd_settings_owner(const field_text copies[ND_PASS_SLOTS]);
nd_settings nd_settings_follower(const field_text copies[ND_PASS_SLOTS]);

// ---------------------------------------------------------------------------------------------
// Links

// A module's hold on one record: the object's handle and, when linked, a read-write view of it.
// Owned by the module that made it; closed at kill with record_close.
struct record_link {
    platform::shared_memory* handle = nullptr;
    unsigned char* view = nullptr;

    bool linked() const { return view != nullptr; }
};

// Owner at install: creates the record (or opens it when it exists, keeping its contents), maps it
// for reading and writing and writes every field from `copies` (field_count of them, in record
// order). False, with the link left empty, when the record cannot be created or mapped, or an
// existing object of that name is smaller than the record.
bool record_create(record_link& link, const record_layout& record, const field_text* copies);

// Follower: closes any view and handle the link holds, then opens the record by name and maps it
// for reading and writing. False, with the link left empty, when there is no such record (its
// owner is not loaded) or it is smaller than the record.
bool record_open(record_link& link, const record_layout& record);

// Creates the record without mapping it: its existence is all it says.
bool marker_create(record_link& link, const record_layout& record);

// Unmaps the view and closes the handle; the link is empty afterwards. The record itself lives on
// while another module holds it.
void record_close(record_link& link);

// Copies the field's 10 bytes from the record into `copy`. False (copy untouched) when unlinked.
bool record_read(const record_link& link, const field_layout& field, field_text& copy);
// Copies the field's text from the record into `copy` up to and including its terminating zero,
// never past the slot: without a zero in the slot, its 10 bytes. The bytes of `copy` after the
// zero stay as they were. False (copy untouched) when unlinked.
bool record_read_text(const record_link& link, const field_layout& field, field_text& copy);
// record_read for every field of the record, into `copies` in record order.
bool record_read_all(const record_link& link, const record_layout& record, field_text* copies);

// Copies the 10 bytes of `copy` into the field's slot of the record, when linked.
void record_write(const record_link& link, const field_layout& field, const field_text& copy);

// A change of value: field_set on the local copy, then record_write.
void record_put(const record_link& link, const field_layout& field, field_text& copy, i32 value);
