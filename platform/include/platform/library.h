// Dynamic libraries by name or path.
#pragma once

#include <string>

namespace platform {

struct library;

// Opens a library. A relative name resolves against the host folder (see path.h), with backslashes
// taken as separators. Returns nullptr on failure; library_error() then says why.
library* library_open(const std::string& name);
void* library_symbol(library* lib, const char* symbol);
void library_close(library* lib);
std::string library_error();

} // namespace platform
