// The host's service table. The host stores its address in the module's `ImportTable`; every host
// service is reached through it. Each service takes 32-bit arguments and follows the host's
// calling rule (HOST_CALL). Results are passed back to the host unread.
#pragma once

#include "gauge.h"

using host_elements_fn = u32(HOST_CALL*)(element_header* root);
using host_elements_param_fn = u32(HOST_CALL*)(element_header* root, u32 parameter);
// `size` points to {width, height} of the root picture (the width field of its picture_record).
using host_mouse_prepare_fn = u32(HOST_CALL*)(mouse_rect* rects, gauge_header* gauge, u32* size);
using host_mouse_fn = u32(HOST_CALL*)(mouse_rect* rects, gauge_header* gauge);
using host_send_event_fn = u32(HOST_CALL*)(u32 event_id, i32 parameter);
using host_var_fn = u32(HOST_CALL*)(module_var* var);

#ifdef GAUGE_RECORDS_32BIT
#pragma pack(push, 4)
#endif

// Services sit at fixed byte offsets of the 32-bit table (0x60 ... 0xa0); unused slots are 0.
struct host_service_table {
    void* unused_00[24];
    host_elements_fn elements_query;          // 0x60: returns what `query` hands back
    host_elements_param_fn elements_install;  // 0x64: pictures loaded, picture pointers set
    host_elements_fn elements_initialize;     // 0x68: element variables bound to their tokens
    host_elements_fn elements_update;         // 0x6c: variables refreshed, callbacks called
    host_elements_param_fn elements_generate; // 0x70
    host_elements_fn elements_draw;           // 0x74: tree drawn on the panel
    void* unused_78;
    host_elements_fn elements_kill;      // 0x7c: host resources of the tree released
    host_mouse_prepare_fn mouse_prepare; // 0x80: boxes mapped to the panel
    host_mouse_fn mouse_register;        // 0x84: boxes live
    host_mouse_fn mouse_unregister;      // 0x88: no further mouse calls
    void* unused_8c;
    host_send_event_fn send_event; // 0x90: event applied to the aircraft
    void* unused_94;
    host_var_fn var_bind; // 0x98: token bound, value filled
    void* unused_9c;
    host_var_fn var_read; // 0xa0: value field holds the current value
};

#ifdef GAUGE_RECORDS_32BIT
#pragma pack(pop)
static_assert(offsetof(host_service_table, elements_query) == 0x60);
static_assert(offsetof(host_service_table, elements_install) == 0x64);
static_assert(offsetof(host_service_table, elements_initialize) == 0x68);
static_assert(offsetof(host_service_table, elements_update) == 0x6c);
static_assert(offsetof(host_service_table, elements_generate) == 0x70);
static_assert(offsetof(host_service_table, elements_draw) == 0x74);
static_assert(offsetof(host_service_table, elements_kill) == 0x7c);
static_assert(offsetof(host_service_table, mouse_prepare) == 0x80);
static_assert(offsetof(host_service_table, mouse_register) == 0x84);
static_assert(offsetof(host_service_table, mouse_unregister) == 0x88);
static_assert(offsetof(host_service_table, send_event) == 0x90);
static_assert(offsetof(host_service_table, var_bind) == 0x98);
static_assert(offsetof(host_service_table, var_read) == 0xa0);
#endif

// The gauge side's view of the services: the table the host stored in ImportTable.
host_service_table* host_services();

u32 host_elements_query(element_header* root);
u32 host_elements_install(element_header* root, u32 parameter);
u32 host_elements_initialize(element_header* root);
u32 host_elements_update(element_header* root);
u32 host_elements_generate(element_header* root, u32 parameter);
u32 host_elements_draw(element_header* root);
u32 host_elements_kill(element_header* root);
u32 host_mouse_prepare(mouse_rect* rects, gauge_header* gauge, u32* size);
u32 host_mouse_register(mouse_rect* rects, gauge_header* gauge);
u32 host_mouse_unregister(mouse_rect* rects, gauge_header* gauge);
u32 host_send_event(u32 event_id, i32 parameter);
u32 host_var_bind(module_var* var);
u32 host_var_read(module_var* var);
