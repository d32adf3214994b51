// The module loader: opens a gauge module, checks that it is one, links it to the host's services
// and gives it back at unload.
#include "panel.h"

#include "platform/module.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace host {

gauge_instance& panel::load(const std::string& name) {
    if (find(name) != nullptr) throw host_error("gauge " + name + " is loaded already");
    namespace fs = std::filesystem;
    std::string path = (fs::path(sim_folder_) / "Gauges" / (name + ".gau")).string();
    if (!fs::exists(path)) throw host_error(path + ": no such gauge module");
    platform::library* lib = platform::library_open(path);
    if (lib == nullptr) throw host_error(path + ": not a loadable module: " + platform::library_error());
    auto* linkage = static_cast<gauge_linkage*>(platform::library_symbol(lib, "Linkage"));
    auto* imports = static_cast<gauge_import_table*>(platform::library_symbol(lib, "ImportTable"));
    auto reject = [&](const std::string& why) {
        platform::library_close(lib);
        throw host_error(path + ": " + why);
    };
    if (linkage == nullptr) reject("not a gauge module (no Linkage)");
    if (imports == nullptr) reject("not a gauge module (no ImportTable)");
    if (linkage->module_id != MODULE_ID) {
        char why[64];
        std::snprintf(why, sizeof why, "wrong module id 0x%X (a gauge module has 0x%X)",
                      linkage->module_id, MODULE_ID);
        reject(why);
    }
    if (imports->host.id != SERVICE_TABLE_ID) reject("ImportTable has no service table entry");
    gauge_header* header = linkage->gauges[0];
    if (header == nullptr) reject("Linkage lists no gauge");
    if (header->version != GAUGE_HEADER_VERSION)
        reject("gauge header version " + std::to_string(header->version) + ", expected 610");
    if (header->elements == nullptr || header->elements[0] == nullptr)
        reject("gauge has no root element");
    if (header->elements[0]->element_type != ELEMENT_STATIC)
        reject("the root element is not a static picture");

    auto gauge = std::make_unique<gauge_instance>();
    gauge->name = name;
    gauge->path = path;
    gauge->library = lib;
    gauge->linkage = linkage;
    gauge->imports = imports;
    gauge->header = header;
    gauge->instance = platform::module_from_address(linkage);
    imports->host.services = service_table();
    gauges_.push_back(std::move(gauge));
    gauge_instance& g = *gauges_.back();
    call_scope scope(*this, &g);
    if (linkage->module_init) linkage->module_init();
    return g;
}

void panel::unload(gauge_instance& gauge) {
    kill(gauge);
    {
        call_scope scope(*this, &gauge);
        if (gauge.linkage->module_deinit) gauge.linkage->module_deinit();
    }
    gauge.imports->host.services = nullptr;
    platform::library_close(gauge.library);
    auto it = std::find_if(gauges_.begin(), gauges_.end(),
                           [&](const auto& g) { return g.get() == &gauge; });
    if (it != gauges_.end()) gauges_.erase(it);
}

} // namespace host
