#include "platform/file_map.h"

#include "platform/path.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {
namespace {
constexpr std::size_t VIEW_SIZE_MAX = std::size_t{1} << 30; // the navigation database takes 5 MB
} // namespace

struct file_handle {
    int fd;
    std::size_t size;
};

struct file_mapping {
    int fd; // a descriptor of its own, so the file handle may be closed first
    std::size_t size;
    std::string name;
};

file_handle* file_open_read(const char* windows_path) {
    if (windows_path == nullptr) return nullptr;
    // Without O_NONBLOCK a FIFO's open waits for a writer; the type check refuses it after.
    int fd = ::open(path_resolve(windows_path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    return new file_handle{fd, static_cast<std::size_t>(info.st_size)};
}

std::size_t file_size(const file_handle* file) {
    return file ? file->size : 0;
}

void file_close(file_handle* file) {
    if (file == nullptr) return;
    ::close(file->fd);
    delete file;
}

file_mapping* file_mapping_create(file_handle* file, const char* name) {
    if (file == nullptr) return nullptr;
    struct stat info {};
    // The size is read afresh, as the file may have changed since it was opened. Empty files are
    // refused because mmap rejects a zero length.
    if (::fstat(file->fd, &info) != 0 || info.st_size <= 0) return nullptr;
    int fd = ::fcntl(file->fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return nullptr;
    return new file_mapping{fd, static_cast<std::size_t>(info.st_size), name ? name : ""};
}

void file_mapping_close(file_mapping* mapping) {
    if (mapping == nullptr) return;
    ::close(mapping->fd);
    delete mapping;
}

// The view is a copy of the file in memory of its own, read when it is mapped. A shared mapping
// of the file itself would fault (SIGBUS) in whichever thread reads a page after another program
// cut the file short; Windows keeps a mapped file from being cut, and this copy keeps the view
// whole the same way: bytes the file lost before they were read stay zero.
file_view file_view_map(const file_mapping* mapping) {
    if (mapping == nullptr || mapping->size > VIEW_SIZE_MAX) return {};
    void* data =
        ::mmap(nullptr, mapping->size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED) return {};
    auto* bytes = static_cast<unsigned char*>(data);
    for (std::size_t at = 0; at < mapping->size;) {
        ssize_t got = ::pread(mapping->fd, bytes + at, mapping->size - at, static_cast<off_t>(at));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break; // cut short since: the rest stays zero
        at += static_cast<std::size_t>(got);
    }
    ::mprotect(data, mapping->size, PROT_READ);
    return {bytes, mapping->size};
}

void file_view_unmap(file_view& view) {
    if (view.data == nullptr) return;
    ::munmap(const_cast<unsigned char*>(view.data), view.size);
    // Clearing the view makes a second unmap of it do nothing.
    view = {};
}

} // namespace platform
