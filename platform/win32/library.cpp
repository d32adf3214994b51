// Dynamic libraries: LoadLibraryA, GetProcAddress, FreeLibrary.
#include "platform/library.h"
#include "platform/path.h"

#include <windows.h>

namespace platform {

namespace {
// Opens DLLs and looks up their symbols, handing out the HMODULE itself as an opaque pointer. A
// failed load or lookup writes its text into one shared string, which library_error returns.
// Success doesn't clear that string, so it is worth reading only after a null result.
std::string& last_error() {
    static std::string text;
    return text;
}

std::string system_message(DWORD code) {
    char text[256] = {};
    const DWORD n = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, text, sizeof text, nullptr);
    std::string message(text, n);
    // System messages end in a line break, which would split the "name: reason" text built by the
    // callers.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r'))
        message.pop_back();
    return message.empty() ? "error " + std::to_string(code) : message;
}
} // namespace

library* library_open(const std::string& name) {
    const std::string path = path_resolve(name);
    HMODULE module = LoadLibraryA(path.c_str());
    if (module == nullptr) {
        last_error() = path + ": " + system_message(GetLastError());
        return nullptr;
    }
    return reinterpret_cast<library*>(module);
}

void* library_symbol(library* lib, const char* symbol) {
    // Leaves the error text alone, so library_error still gives the previous failure.
    if (lib == nullptr) return nullptr;
    FARPROC address = GetProcAddress(reinterpret_cast<HMODULE>(lib), symbol);
    if (address == nullptr)
        last_error() = std::string(symbol) + ": " + system_message(GetLastError());
    return reinterpret_cast<void*>(address);
}

// A DLL's export table names addresses only; the records' sizes cannot be read from it.
std::size_t library_symbol_size(const void* address) {
    return address != nullptr ? SYMBOL_SIZE_UNKNOWN : 0;
}

void library_close(library* lib) {
    if (lib != nullptr) FreeLibrary(reinterpret_cast<HMODULE>(lib));
}

std::string library_error() {
    return last_error();
}

} // namespace platform
