// Dynamic libraries by name or path.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

struct library;

// Opens a library. A relative name resolves against the host folder (see path.h), with backslashes
// taken as separators. Returns nullptr on failure; library_error() then says why. A file whose
// loadable segments reach past its end (cut short) is refused before the dynamic loader maps it.
library* library_open(const std::string& name);
void* library_symbol(library* lib, const char* symbol);
// The size in bytes the dynamic symbol table gives the symbol at this address (as library_symbol
// returned it); 0 when no symbol starts there; SYMBOL_SIZE_UNKNOWN where the platform's export
// tables carry no sizes (a Windows DLL's do not).
constexpr std::size_t SYMBOL_SIZE_UNKNOWN = static_cast<std::size_t>(-1);
std::size_t library_symbol_size(const void* address);
void library_close(library* lib);
std::string library_error();

} // namespace platform
