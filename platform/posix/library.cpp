#include "platform/library.h"

#include "platform/input_file.h"
#include "platform/path.h"

#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstring>
#include <fstream>
#include <vector>

namespace platform {
namespace {
thread_local std::string last_error;

constexpr std::uint64_t LIBRARY_SIZE_MAX = 1u << 30;
constexpr unsigned char MACHINE_CLASS = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

// Why an ELF file of this machine's class cannot be mapped whole: a program header table or a
// segment that reaches past the file's end (the dynamic loader would map it and fault on the
// missing pages). Empty when every part lies inside the file, or the file is no ELF of this
// class (the dynamic loader then says what it is).
std::string truncated_segments(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const auto size = static_cast<std::uint64_t>(in.tellg());
    ElfW(Ehdr) header{};
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(&header), sizeof header)) return {};
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != MACHINE_CLASS)
        return {};
    const std::uint64_t table_end =
        header.e_phoff + std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr));
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phoff > size || table_end > size)
        return "its program header table lies past the end of the file (" + std::to_string(size) +
               " bytes)";
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    in.seekg(static_cast<std::streamoff>(header.e_phoff));
    in.read(reinterpret_cast<char*>(segments.data()),
            static_cast<std::streamsize>(segments.size() * sizeof(ElfW(Phdr))));
    if (!in) return "cannot read its program header table";
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const ElfW(Phdr)& s = segments[i];
        if (s.p_type != PT_LOAD && s.p_type != PT_DYNAMIC) continue;
        if (s.p_offset > size || s.p_filesz > size - s.p_offset)
            return "segment " + std::to_string(i) + " (bytes " + std::to_string(s.p_offset) +
                   " to " + std::to_string(s.p_offset + s.p_filesz) +
                   ") reaches past the end of the file (" + std::to_string(size) +
                   " bytes): the file is cut short";
    }
    return {};
}
} // namespace

library* library_open(const std::string& name) {
    std::string path = path_resolve(name);
    // Only a regular file: the checks below and the dynamic loader would wait on a FIFO forever.
    if (input_file file = input_file_check(path, LIBRARY_SIZE_MAX); !file.problem.empty()) {
        last_error = path + ": " + file.problem;
        return nullptr;
    }
    if (std::string why = truncated_segments(path); !why.empty()) {
        last_error = path + ": " + why;
        return nullptr;
    }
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

std::size_t library_symbol_size(const void* address) {
    Dl_info info{};
    ElfW(Sym)* symbol = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&symbol), RTLD_DL_SYMENT) == 0 ||
        symbol == nullptr || info.dli_saddr != address)
        return 0;
    return symbol->st_size;
}

void library_close(library* lib) {
    if (lib != nullptr) dlclose(lib);
}

std::string library_error() {
    return last_error;
}

} // namespace platform
