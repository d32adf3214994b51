// The module loader: opens a gauge module, checks that it is one, links it to the host's services
// and gives it back at unload. The checks catch a module file or records that are malformed (cut
// short, records of the wrong size, null routines, an unclosed gauge list); a module is native
// code in the host's process, so none of them holds against one written to do harm.
#include "panel.h"

#include "compositor.h"
#include "element_kind.h"

#include "platform/input_file.h"
#include "platform/keys.h"
#include "platform/library.h"
#include "platform/module.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <utility>

namespace host {
namespace {

constexpr std::uint64_t MODULE_FILE_SIZE_MAX = 256u << 20;

// An exported record is read as the host's type only when the module's symbol table gives it
// exactly that size: a smaller one would be read past its end.
template <class Reject>
void check_record_size(const void* record, const char* name, std::size_t expected, Reject reject) {
    std::size_t size = platform::library_symbol_size(record);
    if (size != expected && size != platform::SYMBOL_SIZE_UNKNOWN)
        reject(std::string(name) + " is " + std::to_string(size) + " bytes, a gauge module's is " +
               std::to_string(expected));
}

// The first of the seven routine slots of a gauge header that is null; empty when none is.
std::string null_routine(const gauge_header& h) {
    const std::pair<const void*, const char*> slots[] = {
        {reinterpret_cast<const void*>(h.query), "query"},
        {reinterpret_cast<const void*>(h.install), "install"},
        {reinterpret_cast<const void*>(h.initialize), "initialize"},
        {reinterpret_cast<const void*>(h.update), "update"},
        {reinterpret_cast<const void*>(h.generate), "generate"},
        {reinterpret_cast<const void*>(h.draw), "draw"},
        {reinterpret_cast<const void*>(h.kill), "kill"},
    };
    for (const auto& [routine, name] : slots)
        if (routine == nullptr) return name;
    return {};
}

// Opens a module file, checks that it is a gauge module and links `gauge` to its records; throws
// host_error (with the module closed again) when it is not one, or when it is the file of one of
// the `loaded` gauges under another name.
void link_module(const std::string& path, gauge_instance& gauge,
                 const std::vector<std::unique_ptr<gauge_instance>>& loaded) {
    platform::library* lib = platform::library_open(path);
    if (lib == nullptr)
        throw host_error(path + ": not a loadable module: " + platform::library_error());
    // The dynamic loader opens one file once, under whatever names it is reached by (a link, a
    // copy of the name): its records and state are the loaded module's, which must keep them.
    for (const auto& other : loaded)
        if (other.get() != &gauge && other->library == lib) {
            platform::library_close(lib);
            throw host_error(path + ": the same module file as " + other->path +
                             ", which is loaded already");
        }
    auto* linkage = static_cast<gauge_linkage*>(platform::library_symbol(lib, "Linkage"));
    auto* imports = static_cast<gauge_import_table*>(platform::library_symbol(lib, "ImportTable"));
    auto reject = [&](const std::string& why) {
        platform::library_close(lib);
        throw host_error(path + ": " + why);
    };
    if (linkage == nullptr) reject("not a gauge module (no Linkage)");
    if (imports == nullptr) reject("not a gauge module (no ImportTable)");
    check_record_size(linkage, "Linkage", sizeof(gauge_linkage), reject);
    check_record_size(imports, "ImportTable", sizeof(gauge_import_table), reject);
    if (linkage->module_id != MODULE_ID) {
        char why[64];
        std::snprintf(why, sizeof why, "wrong module id 0x%X (a gauge module has 0x%X)",
                      linkage->module_id, MODULE_ID);
        reject(why);
    }
    if (imports->host.id != SERVICE_TABLE_ID) reject("ImportTable has no service table entry");
    gauge_header* header = linkage->gauges[0];
    if (header == nullptr) reject("Linkage lists no gauge");
    if (linkage->gauges[std::size(linkage->gauges) - 1] != nullptr)
        reject("Linkage's gauge list is not closed by 0 (a module holds one gauge)");
    if (header->version != GAUGE_HEADER_VERSION)
        reject("gauge header version " + std::to_string(header->version) + ", expected 610");
    if (std::string slot = null_routine(*header); !slot.empty())
        reject("gauge header's " + slot + " routine is null (a gauge has all seven)");
    if (header->elements == nullptr || header->elements[0] == nullptr)
        reject("gauge has no root element");
    if (header->elements[0]->element_type != ELEMENT_STATIC)
        reject("the root element is not a static picture");

    gauge.path = path;
    gauge.library = lib;
    gauge.linkage = linkage;
    gauge.imports = imports;
    gauge.header = header;
    gauge.instance = platform::module_from_address(linkage);
    imports->host.services = service_table();
}

} // namespace

gauge_instance& panel::load(const std::string& name) {
    if (find(name) != nullptr) throw host_error("gauge " + name + " is loaded already");
    namespace fs = std::filesystem;
    if (name.find('\0') != std::string::npos) {
        std::string shown; // the name as it can be printed, its NUL bytes as \0
        for (char c : name)
            shown += c == '\0' ? std::string("\\0") : std::string(1, c);
        throw host_error((fs::path(sim_folder_) / "Gauges" / shown).string() +
                         ": the module's name holds a NUL byte");
    }
    std::string path = (fs::path(sim_folder_) / "Gauges" / (name + ".gau")).string();
    // A name the file system refuses (too long, a loop of links) is this module's fault alone.
    if (platform::input_file file = platform::input_file_check(path, MODULE_FILE_SIZE_MAX);
        file.missing)
        throw host_error(path + ": no such gauge module");
    else if (!file.problem.empty())
        throw host_error(path + ": " + file.problem);
    auto gauge = std::make_unique<gauge_instance>();
    gauge->name = name;
    link_module(path, *gauge, gauges_);
    gauges_.push_back(std::move(gauge));
    gauge_instance& g = *gauges_.back();
    call_scope scope(*this, &g);
    if (g.linkage->module_init) g.linkage->module_init();
    return g;
}

void panel::close_module(gauge_instance& gauge) {
    kill(gauge);
    if (gauge.library != nullptr) {
        {
            call_scope scope(*this, &gauge);
            if (gauge.linkage->module_deinit) gauge.linkage->module_deinit();
        }
        gauge.imports->host.services = nullptr;
        platform::library_close(gauge.library);
        gauge.library = nullptr;
    }
    platform::key_forget_poller(&gauge); // after the last call into it
}

void panel::reload_all() {
    for (auto g = gauges_.rbegin(); g != gauges_.rend(); ++g)
        close_module(**g);
    for (auto& g : gauges_)
        load_again(*g);
}

void panel::reload(gauge_instance& gauge) {
    close_module(gauge);
    load_again(gauge);
}

void panel::scale_pictures(gauge_instance& gauge, int width, int height) {
    if (width <= 0 || height <= 0) width = height = 0;
    if (gauge.picture_width == width && gauge.picture_height == height) return;
    gauge.picture_width = width;
    gauge.picture_height = height;
    reload(gauge);
}

void panel::resize_pictures(gauge_instance& gauge, int width, int height, bool reinstall) {
    if (width <= 0 || height <= 0) width = height = 0;
    if (gauge.picture_width == width && gauge.picture_height == height) return;
    if (!gauge.installed || gauge.elements.empty()) return scale_pictures(gauge, width, height);
    std::vector<std::vector<std::unique_ptr<picture>>> shown(gauge.elements.size());
    for (auto& state : gauge.elements)
        if (state->kind == &icon_kind) shown[state->index] = std::move(state->pictures);
    gauge.picture_width = width;
    gauge.picture_height = height;
    if (reinstall) {
        kill(gauge);
        install(gauge);
        generate(gauge);
    } else {
        service_install(gauge.elements[0]->element, 0);
        initialize(gauge);
    }
    for (auto& state : gauge.elements) {
        if (state->index >= static_cast<int>(shown.size())) break;
        const auto& before = shown[state->index];
        for (std::size_t k = 0; k < before.size() && k < state->pictures.size(); ++k)
            if (picture* now = state->pictures[k].get(); now != nullptr && before[k] != nullptr)
                picture_show_scaled(*before[k], *now, pictures());
    }
}

// A closed module's gauge loaded again from its file, initialized and installed where it was; a
// module that no longer loads is reported and stays out.
void panel::load_again(gauge_instance& g) {
    gauge_instance fresh;
    fresh.name = g.name;
    fresh.x = g.x;
    fresh.y = g.y;
    fresh.width = g.width;
    fresh.picture_width = g.picture_width;
    fresh.picture_height = g.picture_height;
    if (g.picture_width > 0) fresh.height = g.height; // its place stays (install)
    const std::string path = g.path;
    g = std::move(fresh);
    try {
        link_module(path, g, gauges_);
    } catch (const host_error& e) {
        g.path = path;
        report(e.what());
        return;
    }
    {
        call_scope scope(*this, &g);
        if (g.linkage->module_init) g.linkage->module_init();
    }
    install(g);
}

void panel::unload(gauge_instance& gauge) {
    close_module(gauge);
    auto it = std::find_if(gauges_.begin(), gauges_.end(),
                           [&](const auto& g) { return g.get() == &gauge; });
    compositor_->forget(gauge);
    if (it != gauges_.end()) gauges_.erase(it);
}

} // namespace host
