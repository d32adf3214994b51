#include "platform/library.h"

#include "platform/path.h"

#include <dlfcn.h>

namespace platform {
namespace {
thread_local std::string last_error;
}

library* library_open(const std::string& name) {
    std::string path = path_resolve(name);
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        last_error = why ? why : ("cannot open " + path);
        return nullptr;
    }
    return static_cast<library*>(handle);
}

void* library_symbol(library* lib, const char* symbol) {
    if (lib == nullptr) return nullptr;
    dlerror();
    void* address = dlsym(lib, symbol);
    if (address == nullptr) {
        const char* why = dlerror();
        last_error = why ? why : (std::string("no symbol ") + symbol);
    }
    return address;
}

void library_close(library* lib) {
    if (lib != nullptr) dlclose(lib);
}

std::string library_error() { return last_error; }

} // namespace platform
