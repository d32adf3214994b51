// The gauge module frame: the records through which a module describes its gauge to the host.
//
// A module is a shared library that exports exactly two data symbols, `Linkage` and `ImportTable`.
// The host reads every record below straight from the module's memory. Fields marked "host" are
// zero in the module and belong to the host; a module never writes them.
//
// On the 32-bit target every record has the exact layout of the original panel system: 32-bit
// little-endian words, IEEE doubles, packed on 4-byte boundaries (a double may sit at an offset
// that is 4 modulo 8). The sizes and offsets are checked below with static_assert, and a 32-bit
// compile of this header runs as a test. On 64-bit targets pointers take their natural width and
// the records their natural alignment; host and modules share this one definition.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_MSC_VER) && defined(_M_IX86)
#define HOST_CALL __stdcall
#elif defined(__i386__)
#define HOST_CALL __attribute__((stdcall))
#else
#define HOST_CALL // the callee pops its arguments on 32-bit x86; nothing to say elsewhere
#endif

#if defined(__i386__) || defined(_M_IX86)
#define GAUGE_RECORDS_32BIT 1
#pragma pack(push, 4)
#endif

using u32 = std::uint32_t;
using i32 = std::int32_t;
using i16 = std::int16_t;

// The module's instance handle: a 32-bit word on the 32-bit target.
using module_handle = std::uintptr_t;

constexpr u32 MODULE_ID = 0x13;
constexpr u32 SERVICE_TABLE_ID = 0x0F;
constexpr u32 GAUGE_HEADER_VERSION = 610;

struct gauge_header;
struct element_header;
struct module_var;
struct mouse_position;
struct host_service_table;

// Every routine the host calls follows its calling rule.
using module_routine = void(HOST_CALL*)();
using gauge_routine = u32(HOST_CALL*)();
using gauge_routine_param = u32(HOST_CALL*)(u32 parameter);
// Needle, icon, slider, moving and sprite callbacks: the element's variable in, shown value out.
using element_callback = double(HOST_CALL*)(module_var* var);
// String callbacks: the first variable's value in; they write their text and return a value.
using string_callback = double(HOST_CALL*)(double value);
using mouse_function = i32(HOST_CALL*)(mouse_position* position, u32 host_word);

struct gauge_point {
    i32 x;
    i32 y;
};

// ---------------------------------------------------------------------------------------------
// Exported records

// `Linkage` (32 bytes): the module's description, read by the host after load.
struct gauge_linkage {
    u32 module_id;                // MODULE_ID
    module_routine module_init;   // called once after load; does nothing anything relies on
    module_routine module_deinit; // called once before unload
    u32 zero[3];
    gauge_header* gauges[2]; // the module's one gauge header, then 0
};

// `ImportTable` (16 bytes): the host stores its service table here before any gauge routine runs.
struct import_entry {
    u32 id;                       // SERVICE_TABLE_ID; 0 in the closing entry
    host_service_table* services; // shipped as 0, filled by the host
};
struct gauge_import_table {
    import_entry host;
    import_entry end; // {0, 0}
};

// ---------------------------------------------------------------------------------------------
// Gauge header (88 bytes, one per gauge)

struct gauge_header {
    u32 version;               // GAUGE_HEADER_VERSION
    const char* name;          // the name the panel configuration refers to
    element_header** elements; // 0-terminated list; the first entry is the root element
    gauge_routine query;
    gauge_routine_param install;  // once per appearance on the panel
    gauge_routine initialize;     // after install, and whenever the host re-initializes
    gauge_routine update;         // every frame
    gauge_routine_param generate; // when the host regenerates the gauge
    gauge_routine draw;           // every frame
    gauge_routine kill;           // at removal
    module_handle instance;       // host: filled before install
    u32 size_x_mm;                // width on the panel in millimetres
    void* host_state;             // host: the host's record of this gauge
    u32 host[9];
};

// ---------------------------------------------------------------------------------------------
// Elements

enum element_type : u32 {
    ELEMENT_STATIC = 0,
    ELEMENT_NEEDLE = 1,
    ELEMENT_STRING = 2,
    ELEMENT_SLIDER = 3,
    ELEMENT_ICON = 4,
    ELEMENT_MOVING = 5,
    ELEMENT_SPRITE = 6,
};

constexpr u32 IMAGE_HIDDEN = 0x40000000; // element not drawn; gauges set and clear it at run time

// {failure_key, action, 0}; an array ends with an all-zero entry. The host applies the action to
// the element while it has the named failure active.
struct failure_entry {
    u32 failure_key;
    u32 action;
    u32 zero;
};

// The header that opens every element record (60 bytes).
struct element_header {
    u32 element_type;
    i32 resource_id;           // the element's (first) picture; -1 for strings
    gauge_point position;      // gauge pixels; for needles and sprites the turning point
    i32 host_16[2];            // host
    gauge_point pivot;         // needle: turning point inside its picture; sprite: of the texture
    gauge_header* gauge;       // the owning gauge header
    void* host_state;          // host: the host's record of this element
    element_header** children; // 0-terminated, drawn after (on top of) this element; 0 = none
    failure_entry* failures;   // 0 = none
    u32 image_flags;           // IMAGE_HIDDEN and three low drawing options
    u32 zero_52;               // 1 and 2 on two strings of the control panel
    u32 zero_56;
};

// A variable of integer kind occupies only the low 4 bytes of the value, as a 32-bit integer.
union variable_value {
    double real;
    i32 integer;
};

// The link between an element (or a gauge) and one simulator variable (28 bytes).
struct module_var {
    u32 token;               // the simulator variable; 0 = none
    void* storage;           // host: the variable's own storage in the host
    u32 kind;                // host: the variable's kind
    variable_value value;    // refreshed by the host before the element is updated
    variable_value previous; // host
};

// A point of a needle's calibration table (24 bytes).
struct nonlinearity_point {
    i32 x, y; // where on the dial the needle points when it shows value
    double value;
    double angle; // host: filled in at install
};

// The picture of a static element, held by the host.
struct picture_record {
    u32 bytes_per_pixel; // 1 = 8-bit palette, 2 = 16-bit 5-5-5
    u32 width;
    u32 height;
    u32 pitch;   // bytes per row
    u32 host_16; // host
    u32 size;    // bytes of pixels
    std::uint8_t* pixels;
    const std::uint32_t* palette; // host: 256 entries 0x00RRGGBB for 8-bit pictures
    u32 host[4];
};

struct static_element {
    element_header header;
    picture_record* picture; // host: set by host_elements_install
    u32 host[4];
};

struct needle_element {
    element_header header;
    module_var var;
    element_callback callback;
    u32 zero_92[3];
    u32 host_option_1;               // 12 on index markers, 60 on pointers, 0 on the engine display
    u32 host_option_2;               // 6 on the standby gauges' needles
    nonlinearity_point* calibration; // 0 = the value is the angle in degrees
    u32 point_count;
    u32 host_option_3; // 6 on every needle
    u32 host[25];
};

// {selection id, first character, last character}; ends with an all-zero entry.
struct highlight_range {
    u32 selection;
    u32 first;
    u32 last;
};

// Text placement flags of string elements.
constexpr u32 TEXT_CENTRE_X = 0x1;
constexpr u32 TEXT_CENTRE_Y = 0x4;
constexpr u32 TEXT_SINGLE_LINE = 0x20;

struct string_element {
    element_header header;
    module_var vars[3]; // the first drives the callback
    u32 zero_144[6];
    void* aux_routine; // zero except one string of the GPS unit
    u32 zero_172[2];
    string_callback callback;
    char* text; // host: the buffer the callback formats into
    u32 zero_188;
    u32 box_width;
    u32 box_height;
    u32 zero_200[2];
    u32 text_colour;       // 0x00BBGGRR
    u32 background_colour; // 0x00BBGGRR
    u32 highlight_colour;  // 0x00BBGGRR
    u32 host[7];
    char font_face[32]; // "Courier New" or "Courier New Bold"
    u32 font_weight;
    u32 char_set;
    u32 placement;       // TEXT_* flags
    u32 char_count;      // characters the box holds
    i16 highlight_first; // inclusive; -1, -1 = none; written by gauges at run time
    i16 highlight_last;
    highlight_range* highlight_table; // 0 = none
    u32 zero_304[2];
};

// One axis of a slider: the picture moves by value x scale pixels along it.
struct slider_axis {
    module_var var;
    element_callback callback;
    double scale;
    u32 zero;
};

struct slider_element {
    element_header header;
    slider_axis x;
    slider_axis y;
    u32 host[5];
};

// The host's record behind an icon: one entry per picture. The CRT displays write their pixels
// into the picture records of pictures 0 and 1.
struct icon_picture_slot {
    picture_record* picture;
    u32 host[3];
};

struct icon_element {
    element_header header;
    module_var var;
    element_callback callback;
    u32 zero_92[5];
    u32 picture_count; // picture k is resource id + 3k
    u32 host_116[2];
    icon_picture_slot* pictures; // host
    u32 host_128;
};

// One axis of a moving picture: the value's place between min and max sets the offset.
struct moving_axis {
    module_var var;
    element_callback callback;
    double min;
    double max;
    u32 zero;
};

struct moving_element {
    element_header header;
    moving_axis x;
    moving_axis y;
    u32 host[21];
};

struct sprite_axis {
    module_var var;
    element_callback callback;
    double scale;
};

struct sprite_element {
    element_header header;
    sprite_axis x;
    sprite_axis y;
    sprite_axis angle;
    float texture_scale_x;
    float texture_scale_y;
    i32 host_option_1; // 76 or 48 in use
    i32 host_option_2;
    u32 host[30];
};

// ---------------------------------------------------------------------------------------------
// Mouse rectangles

enum mouse_rect_type : u32 {
    MOUSE_LIST_END = 0,
    MOUSE_REGION = 1, // opens a region
    MOUSE_CHILD = 2,  // an active box
    MOUSE_END = 3,    // closes the region opened last
};

// When the host acts on a box.
constexpr u32 MOUSE_LEFT_CLICK = 0x20000000; // once on a left click
constexpr u32 MOUSE_REPEAT = 0x00200000;     // and repeatedly while the button is held
constexpr u32 MOUSE_DRAG = 0x00800000;       // while the pointer moves with the button held

constexpr i32 CURSOR_NONE = -1;
constexpr i32 CURSOR_UP = 1;      // the increasing half of a knob
constexpr i32 CURSOR_DOWN = 2;    // the decreasing half
constexpr i32 CURSOR_DRAG_UP = 3; // speedbrake buttons
constexpr i32 CURSOR_DRAG_DOWN = 4;
constexpr i32 CURSOR_HAND = 5; // switches, buttons and levers

// 44 bytes; an array ends with an entry whose type is 0.
struct mouse_rect {
    u32 type;
    i32 x, y, width, height; // gauge pixels, relative to the innermost open region
    i32 cursor;
    u32 help_id;
    u32 flags;
    u32 event_id;            // sent when the host acts on the box; 0 = none
    mouse_function function; // called instead when set; 0 = none
    u32 zero;
};

// The pointer position in gauge pixels, y downwards from the top of the root picture.
struct mouse_position {
    i32 x;
    i32 y;
};

#ifdef GAUGE_RECORDS_32BIT
#pragma pack(pop)

static_assert(sizeof(gauge_linkage) == 32);
static_assert(offsetof(gauge_linkage, module_init) == 4);
static_assert(offsetof(gauge_linkage, module_deinit) == 8);
static_assert(offsetof(gauge_linkage, gauges) == 24);
static_assert(sizeof(gauge_import_table) == 16);
static_assert(offsetof(gauge_import_table, end) == 8);
static_assert(sizeof(gauge_header) == 88);
static_assert(offsetof(gauge_header, name) == 4);
static_assert(offsetof(gauge_header, elements) == 8);
static_assert(offsetof(gauge_header, query) == 12);
static_assert(offsetof(gauge_header, install) == 16);
static_assert(offsetof(gauge_header, initialize) == 20);
static_assert(offsetof(gauge_header, update) == 24);
static_assert(offsetof(gauge_header, generate) == 28);
static_assert(offsetof(gauge_header, draw) == 32);
static_assert(offsetof(gauge_header, kill) == 36);
static_assert(offsetof(gauge_header, instance) == 40);
static_assert(offsetof(gauge_header, size_x_mm) == 44);
static_assert(sizeof(element_header) == 60);
static_assert(offsetof(element_header, resource_id) == 4);
static_assert(offsetof(element_header, position) == 8);
static_assert(offsetof(element_header, host_16) == 16);
static_assert(offsetof(element_header, host_state) == 36);
static_assert(offsetof(element_header, pivot) == 24);
static_assert(offsetof(element_header, gauge) == 32);
static_assert(offsetof(element_header, children) == 40);
static_assert(offsetof(element_header, failures) == 44);
static_assert(offsetof(element_header, image_flags) == 48);
static_assert(sizeof(module_var) == 28);
static_assert(offsetof(module_var, storage) == 4);
static_assert(offsetof(module_var, kind) == 8);
static_assert(offsetof(module_var, value) == 12);
static_assert(offsetof(module_var, previous) == 20);
static_assert(sizeof(nonlinearity_point) == 24);
static_assert(offsetof(nonlinearity_point, value) == 8);
static_assert(offsetof(nonlinearity_point, angle) == 16);
static_assert(offsetof(picture_record, width) == 4);
static_assert(offsetof(picture_record, height) == 8);
static_assert(offsetof(picture_record, pitch) == 12);
static_assert(sizeof(failure_entry) == 12);
static_assert(offsetof(picture_record, size) == 20);
static_assert(offsetof(picture_record, pixels) == 24);
static_assert(sizeof(static_element) == 80);
static_assert(offsetof(static_element, picture) == 60);
static_assert(sizeof(needle_element) == 224);
static_assert(offsetof(needle_element, var) == 60);
static_assert(offsetof(needle_element, callback) == 88);
static_assert(offsetof(needle_element, host_option_1) == 104);
static_assert(offsetof(needle_element, host_option_2) == 108);
static_assert(offsetof(needle_element, calibration) == 112);
static_assert(offsetof(needle_element, point_count) == 116);
static_assert(offsetof(needle_element, host_option_3) == 120);
static_assert(sizeof(string_element) == 312);
static_assert(offsetof(string_element, vars) == 60);
static_assert(offsetof(string_element, aux_routine) == 168);
static_assert(offsetof(string_element, callback) == 180);
static_assert(offsetof(string_element, text) == 184);
static_assert(offsetof(string_element, box_width) == 192);
static_assert(offsetof(string_element, box_height) == 196);
static_assert(offsetof(string_element, text_colour) == 208);
static_assert(offsetof(string_element, background_colour) == 212);
static_assert(offsetof(string_element, highlight_colour) == 216);
static_assert(offsetof(string_element, font_face) == 248);
static_assert(offsetof(string_element, font_weight) == 280);
static_assert(offsetof(string_element, char_set) == 284);
static_assert(offsetof(string_element, placement) == 288);
static_assert(offsetof(string_element, char_count) == 292);
static_assert(offsetof(string_element, highlight_first) == 296);
static_assert(offsetof(string_element, highlight_last) == 298);
static_assert(offsetof(string_element, highlight_table) == 300);
static_assert(sizeof(highlight_range) == 12);
static_assert(sizeof(slider_element) == 168);
static_assert(offsetof(slider_element, x) == 60);
static_assert(offsetof(slider_element, x) + offsetof(slider_axis, callback) == 88);
static_assert(offsetof(slider_element, x) + offsetof(slider_axis, scale) == 92);
static_assert(offsetof(slider_element, y) == 104);
static_assert(offsetof(slider_element, y) + offsetof(slider_axis, callback) == 132);
static_assert(offsetof(slider_element, y) + offsetof(slider_axis, scale) == 136);
static_assert(sizeof(icon_element) == 132);
static_assert(offsetof(icon_element, var) == 60);
static_assert(offsetof(icon_element, callback) == 88);
static_assert(offsetof(icon_element, picture_count) == 112);
static_assert(offsetof(icon_element, pictures) == 124);
static_assert(sizeof(icon_picture_slot) == 16);
static_assert(sizeof(moving_element) == 248);
static_assert(offsetof(moving_element, x) == 60);
static_assert(offsetof(moving_element, x) + offsetof(moving_axis, callback) == 88);
static_assert(offsetof(moving_element, x) + offsetof(moving_axis, min) == 92);
static_assert(offsetof(moving_element, x) + offsetof(moving_axis, max) == 100);
static_assert(offsetof(moving_element, y) == 112);
static_assert(offsetof(moving_element, y) + offsetof(moving_axis, callback) == 140);
static_assert(offsetof(moving_element, y) + offsetof(moving_axis, min) == 144);
static_assert(offsetof(moving_element, y) + offsetof(moving_axis, max) == 152);
static_assert(sizeof(sprite_element) == 316);
static_assert(offsetof(sprite_element, x) == 60);
static_assert(offsetof(sprite_element, x) + offsetof(sprite_axis, callback) == 88);
static_assert(offsetof(sprite_element, x) + offsetof(sprite_axis, scale) == 92);
static_assert(offsetof(sprite_element, y) + offsetof(sprite_axis, scale) == 132);
static_assert(offsetof(sprite_element, y) == 100);
static_assert(offsetof(sprite_element, y) + offsetof(sprite_axis, callback) == 128);
static_assert(offsetof(sprite_element, angle) == 140);
static_assert(offsetof(sprite_element, angle) + offsetof(sprite_axis, callback) == 168);
static_assert(offsetof(sprite_element, angle) + offsetof(sprite_axis, scale) == 172);
static_assert(offsetof(sprite_element, texture_scale_x) == 180);
static_assert(offsetof(sprite_element, texture_scale_y) == 184);
static_assert(offsetof(sprite_element, host_option_1) == 188);
static_assert(offsetof(sprite_element, host_option_2) == 192);
static_assert(sizeof(mouse_rect) == 44);
static_assert(offsetof(mouse_rect, x) == 4);
static_assert(offsetof(mouse_rect, height) == 16);
static_assert(offsetof(mouse_rect, cursor) == 20);
static_assert(offsetof(mouse_rect, help_id) == 24);
static_assert(offsetof(mouse_rect, flags) == 28);
static_assert(offsetof(mouse_rect, event_id) == 32);
static_assert(offsetof(mouse_rect, function) == 36);
static_assert(sizeof(mouse_position) == 8);
#endif
