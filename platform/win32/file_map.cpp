// Read-only file mappings: CreateFileA, CreateFileMappingA, MapViewOfFile.
#include "platform/file_map.h"
#include "platform/path.h"

#include <windows.h>

#include <string>

namespace platform {

// Owns the open handle; the size is the one read at opening and is not refreshed.
struct file_handle {
    HANDLE handle;
    std::size_t size;
};

struct file_mapping {
    HANDLE handle;
    std::size_t size;
};

file_handle* file_open_read(const char* windows_path) {
    if (windows_path == nullptr) return nullptr;
    const std::string path = path_resolve(windows_path);
    // Sharing for writing lets the file open even while another program has it open to write.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return nullptr;
    LARGE_INTEGER size;
    // Devices and pipes can be opened by name too, but only a disk file has a size to map.
    if (GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size)) {
        CloseHandle(h);
        return nullptr;
    }
    return new file_handle{h, static_cast<std::size_t>(size.QuadPart)};
}

std::size_t file_size(const file_handle* file) {
    return file ? file->size : 0;
}

void file_close(file_handle* file) {
    if (file == nullptr) return;
    CloseHandle(file->handle);
    delete file;
}

file_mapping* file_mapping_create(file_handle* file, const char* name) {
    if (file == nullptr) return nullptr;
    LARGE_INTEGER size;
    // The size is asked for again because the file may have changed since it was opened. Windows
    // cannot map an empty file, so zero ends here.
    if (!GetFileSizeEx(file->handle, &size) || size.QuadPart == 0) return nullptr;
    HANDLE h = CreateFileMappingA(file->handle, nullptr, PAGE_READONLY, 0, 0, name);
    if (h == nullptr) return nullptr;
    return new file_mapping{h, static_cast<std::size_t>(size.QuadPart)};
}

void file_mapping_close(file_mapping* mapping) {
    if (mapping == nullptr) return;
    CloseHandle(mapping->handle);
    delete mapping;
}

// Maps the whole file. The view keeps the underlying mapping alive, so the caller may close the
// mapping first.
file_view file_view_map(const file_mapping* mapping) {
    if (mapping == nullptr) return {};
    void* data = MapViewOfFile(mapping->handle, FILE_MAP_READ, 0, 0, 0);
    if (data == nullptr) return {};
    return {static_cast<const unsigned char*>(data), mapping->size};
}

void file_view_unmap(file_view& view) {
    if (view.data == nullptr) return;
    UnmapViewOfFile(view.data);
    // Emptying the caller's view makes a second unmap do nothing.
    view = {};
}

} // namespace platform
