// Read-only file mappings.
//
// A file is opened for reading, a read-only mapping is made of it, and a view of the whole file is
// mapped from that. The file and mapping handles may be closed as soon as the view exists: the
// view stays valid until it is unmapped. Nothing here ever writes to the file.
#pragma once

#include <cstddef>

namespace platform {

struct file_handle;
struct file_mapping;

// A mapped view: `size` bytes from `data`, readable until file_view_unmap.
struct file_view {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
};

// Opens an existing regular file for reading, letting others go on reading and writing it. The
// path is a Windows-style path resolved by path_resolve. nullptr when the file cannot be opened.
file_handle* file_open_read(const char* windows_path);
// The file's size in bytes when it was opened.
std::size_t file_size(const file_handle* file);
void file_close(file_handle* file); // nullptr is allowed

// Makes a read-only mapping of the whole file, as big as the file is now. `name` may be nullptr;
// on this platform a name only labels the mapping (no other code opens a file mapping by name).
// Like the real platform, an empty file cannot be mapped: nullptr.
file_mapping* file_mapping_create(file_handle* file, const char* name);
void file_mapping_close(file_mapping* mapping); // nullptr is allowed

// Maps a read-only view of the whole mapping; an empty view (data nullptr) on failure. What the
// view holds does not change when the file is cut short or rewritten afterwards (the real
// platform keeps a mapped file from being cut; this one reads the view into memory of its own).
file_view file_view_map(const file_mapping* mapping);
// Unmaps the view and empties it; an empty view is left alone.
void file_view_unmap(file_view& view);

} // namespace platform
