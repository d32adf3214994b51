// gau_check MODULE.gau [TYPE:ID ...]: loads a gauge module as the simulator does (LoadLibrary)
// and checks what the simulator reads of it before any gauge routine runs: the exported records
// `Linkage` and `ImportTable` (module id, one gauge header of the right version with its name,
// the service entry shipped empty), and that every resource named on the command line (BITMAP:1000,
// WAVE:3001) is in the module under that type and number, a bitmap as a DIB and a WAVE as a RIFF
// image. Prints the gauge's name; exits 1 on the first thing that is wrong.
#include "runtime/gauge.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

int fail(const char* module, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", module, why.c_str());
    return 1;
}

// The resource's bytes, or nullptr.
const unsigned char* find(HMODULE module, const std::string& type, int id, DWORD* size) {
    const char* type_name =
        type == "BITMAP" ? reinterpret_cast<const char*>(RT_BITMAP) : type.c_str();
    HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), type_name);
    HGLOBAL loaded = info ? LoadResource(module, info) : nullptr;
    if (loaded == nullptr) return nullptr;
    *size = SizeofResource(module, info);
    return static_cast<const unsigned char*>(LockResource(loaded));
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gau_check MODULE.gau [TYPE:ID ...]\n");
        return 2;
    }
    const char* path = argv[1];
    HMODULE module = LoadLibraryA(path);
    if (module == nullptr)
        return fail(path, "LoadLibrary failed with " + std::to_string(GetLastError()));
    auto* linkage = reinterpret_cast<gauge_linkage*>(GetProcAddress(module, "Linkage"));
    auto* imports = reinterpret_cast<gauge_import_table*>(GetProcAddress(module, "ImportTable"));
    if (linkage == nullptr || imports == nullptr)
        return fail(path, "Linkage or ImportTable not exported");
    if (linkage->module_id != MODULE_ID) return fail(path, "Linkage: wrong module id");
    const gauge_header* gauge = linkage->gauges[0];
    if (gauge == nullptr || linkage->gauges[1] != nullptr)
        return fail(path, "Linkage: not one gauge header");
    if (gauge->version != GAUGE_HEADER_VERSION || gauge->name == nullptr)
        return fail(path, "gauge header: wrong version or no name");
    if (imports->host.id != SERVICE_TABLE_ID || imports->host.services != nullptr ||
        imports->end.id != 0)
        return fail(path, "ImportTable: not the empty service entry");
    for (int i = 2; i < argc; ++i) {
        const std::string wanted = argv[i];
        const auto colon = wanted.find(':');
        if (colon == std::string::npos) return fail(path, "not TYPE:ID: " + wanted);
        const std::string type = wanted.substr(0, colon);
        DWORD size = 0;
        const unsigned char* data =
            find(module, type, std::atoi(wanted.c_str() + colon + 1), &size);
        if (data == nullptr) return fail(path, "resource " + wanted + " not found");
        const bool shaped = type == "BITMAP" ? size >= 40 && data[0] == 40 && data[14] == 8
                            : type == "WAVE" ? size >= 12 && std::memcmp(data, "RIFF", 4) == 0 &&
                                                   std::memcmp(data + 8, "WAVE", 4) == 0
                                             : size > 0;
        if (!shaped)
            return fail(path, "resource " + wanted + " is not an 8-bit DIB or a RIFF WAVE");
    }
    std::printf("%s: %s, %d resources\n", path, gauge->name, argc - 2);
    FreeLibrary(module);
    return 0;
}
