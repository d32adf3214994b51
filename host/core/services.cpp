// The 13 host services, in the host's calling rule, each forwarding to the active panel.
#include "panel.h"

namespace host {
namespace {

// Looked up anew at each call, so the one table serves whichever panel is active. Without a panel,
// the services that forward a result return 0.
panel* host_panel() {
    return active_panel();
}

// Answers 0 without asking the panel.
u32 HOST_CALL elements_query(element_header*) {
    return 0;
}
u32 HOST_CALL elements_install(element_header* root, u32 parameter) {
    return host_panel() ? host_panel()->service_install(root, parameter) : 0;
}
u32 HOST_CALL elements_initialize(element_header* root) {
    return host_panel() ? host_panel()->service_initialize(root) : 0;
}
u32 HOST_CALL elements_update(element_header* root) {
    return host_panel() ? host_panel()->service_update(root) : 0;
}
// Reports 1 without asking the panel; both arguments are ignored.
u32 HOST_CALL elements_generate(element_header*, u32) {
    return 1;
}
u32 HOST_CALL elements_draw(element_header* root) {
    return host_panel() ? host_panel()->service_draw(root) : 0;
}
u32 HOST_CALL elements_kill(element_header* root) {
    return host_panel() ? host_panel()->service_kill(root) : 0;
}
u32 HOST_CALL mouse_prepare(mouse_rect* rects, gauge_header* gauge, u32* size) {
    return host_panel() ? host_panel()->service_mouse_prepare(rects, gauge, size) : 0;
}
// Registering and unregistering share one panel method, told apart by its last argument.
u32 HOST_CALL mouse_register(mouse_rect* rects, gauge_header* gauge) {
    return host_panel() ? host_panel()->service_mouse_register(rects, gauge, true) : 0;
}
u32 HOST_CALL mouse_unregister(mouse_rect* rects, gauge_header* gauge) {
    return host_panel() ? host_panel()->service_mouse_register(rects, gauge, false) : 0;
}
// Returns 1 even when there is no panel and the event goes nowhere, so the result does not tell
// whether it was delivered.
u32 HOST_CALL send_event(u32 id, i32 parameter) {
    if (host_panel()) host_panel()->send_event(id, parameter);
    return 1;
}
u32 HOST_CALL var_bind(module_var* var) {
    return host_panel() ? host_panel()->service_var_bind(var) : 0;
}
u32 HOST_CALL var_read(module_var* var) {
    return host_panel() ? host_panel()->service_var_read(var) : 0;
}

// The braces zero the table first, so a field not assigned below would be null rather than
// garbage.
host_service_table make_table() {
    host_service_table table{};
    table.elements_query = elements_query;
    table.elements_install = elements_install;
    table.elements_initialize = elements_initialize;
    table.elements_update = elements_update;
    table.elements_generate = elements_generate;
    table.elements_draw = elements_draw;
    table.elements_kill = elements_kill;
    table.mouse_prepare = mouse_prepare;
    table.mouse_register = mouse_register;
    table.mouse_unregister = mouse_unregister;
    table.send_event = send_event;
    table.var_bind = var_bind;
    table.var_read = var_read;
    return table;
}

// Built once during static initialisation; it holds only function addresses, so no panel need
// exist yet.
host_service_table table = make_table();

} // namespace

// Every caller gets the same writable table, so a change made through the pointer is seen by all.
host_service_table* service_table() {
    return &table;
}

} // namespace host
