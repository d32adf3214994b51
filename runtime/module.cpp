// The module's exported records and its library entry point.
#include "frame.h"

#include "module_resources.h"

// Default visibility keeps the two records findable by name even when the module is built with
// hidden symbols; extern "C" below keeps their names unmangled.
#define GAUGE_EXPORT __attribute__((visibility("default")))

namespace {
// Fills both callback slots of Linkage, so calling either is harmless and neither is null.
void HOST_CALL module_nothing() {}
// Zero until module_attach has stored a handle, and zero again after module_detach.
module_handle instance = 0;
} // namespace

extern "C" {
GAUGE_EXPORT gauge_linkage Linkage = {
    MODULE_ID, module_nothing, module_nothing, {0, 0, 0}, {&module_gauge, nullptr}};
// The services pointer starts null and is set by the host. The host_* functions below dereference
// it, so they may run only after that.
GAUGE_EXPORT gauge_import_table ImportTable = {{SERVICE_TABLE_ID, nullptr}, {0, nullptr}};
}

module_handle module_instance() {
    return instance;
}

// The library entry point: keeps the instance handle and nothing else.
__attribute__((constructor)) static void module_attach() {
    // Runs while the library loads, when the services pointer still has its null start value, so
    // nothing on this path may call a host_* function.
    instance = platform::module_register(&Linkage, module_resources, module_resource_count);
}

__attribute__((destructor)) static void module_detach() {
    // Unregistering needs the handle, so it is cleared only afterwards.
    platform::module_unregister(instance);
    instance = 0;
}

host_service_table* host_services() {
    // Read afresh on every call, so an address the host stores later takes effect at once.
    return ImportTable.host.services;
}

u32 host_elements_query(element_header* root) {
    return host_services()->elements_query(root);
}
u32 host_elements_install(element_header* root, u32 parameter) {
    return host_services()->elements_install(root, parameter);
}
u32 host_elements_initialize(element_header* root) {
    return host_services()->elements_initialize(root);
}
u32 host_elements_update(element_header* root) {
    return host_services()->elements_update(root);
}
u32 host_elements_generate(element_header* root, u32 parameter) {
    return host_services()->elements_generate(root, parameter);
}
u32 host_elements_draw(element_header* root) {
    return host_services()->elements_draw(root);
}
u32 host_elements_kill(element_header* root) {
    return host_services()->elements_kill(root);
}
u32 host_mouse_prepare(mouse_rect* rects, gauge_header* gauge, u32* size) {
    return host_services()->mouse_prepare(rects, gauge, size);
}
u32 host_mouse_register(mouse_rect* rects, gauge_header* gauge) {
    return host_services()->mouse_register(rects, gauge);
}
u32 host_mouse_unregister(mouse_rect* rects, gauge_header* gauge) {
    return host_services()->mouse_unregister(rects, gauge);
}
u32 host_send_event(u32 event_id, i32 parameter) {
    return host_services()->send_event(event_id, parameter);
}
u32 host_var_bind(module_var* var) {
    return host_services()->var_bind(var);
}
u32 host_var_read(module_var* var) {
    return host_services()->var_read(var);
}
