// Named shared memory on POSIX shared memory objects.
//
// POSIX objects live until they are unlinked; the "lives while any handle is open" rule is built
// on top of them:
// - within this process, one descriptor per object is shared by all of its handles and views, with
//   a count; when the count falls to zero the object is unlinked unless another process holds it;
// - every process that holds an object keeps a shared lock on its first byte (an open-file-
//   description lock, released by the system when the process dies). A creator that can take the
//   exclusive lock is alone with the object: it is either new or left behind by a dead process,
//   and is emptied before use. An opener that finds no lock but its own treats the object as gone.
// - after taking its lock a process checks that the name still refers to the object it holds, so
//   an object unlinked by its last holder in the meantime is never used.
#include "platform/shared_memory.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <map>
#include <mutex>

namespace platform {

struct shared_object {
    std::string system_name;
    int fd = -1;
    std::size_t size = 0;
    int holders = 0; // handles and views in this process
};

struct shared_memory {
    shared_object* object;
};

namespace {

std::mutex registry_lock;
std::map<std::string, shared_object*> objects; // by system name
std::map<void*, shared_object*> views;
std::string current_namespace;

std::string default_namespace() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    auto stamp = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
    return "panel-" + std::to_string(getpid()) + "-" + std::to_string(stamp);
}

std::string& name_space() {
    if (current_namespace.empty()) current_namespace = default_namespace();
    return current_namespace;
}

bool valid_namespace(const std::string& name) {
    if (name.empty() || name.size() > 100) return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string system_name_of(const std::string& name) {
    std::string result = "/" + name_space() + "." + name;
    for (std::size_t i = 1; i < result.size(); ++i)
        if (result[i] == '/') result[i] = '_';
    return result;
}

// Byte-0 locks on the open file description: kind is F_RDLCK, F_WRLCK or F_UNLCK.
bool set_lock(int fd, short kind, bool wait) {
    struct flock lock = {};
    lock.l_type = kind;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    int result;
    do {
        result = fcntl(fd, wait ? F_OFD_SETLKW : F_OFD_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
}

// Whether the name still refers to the object behind fd.
bool still_named(const std::string& system_name, int fd) {
    int check = shm_open(system_name.c_str(), O_RDONLY, 0);
    if (check < 0) return false;
    struct stat named = {}, held = {};
    bool same = fstat(check, &named) == 0 && fstat(fd, &held) == 0 && named.st_dev == held.st_dev &&
                named.st_ino == held.st_ino;
    close(check);
    return same;
}

std::size_t object_size(int fd) {
    struct stat info = {};
    if (fstat(fd, &info) != 0 || info.st_size < 0) return 0;
    return static_cast<std::size_t>(info.st_size);
}

// Removes the object from the system when no other process holds it. The caller holds the shared
// lock; converting it to the exclusive one succeeds only when it is the last holder.
void unlink_if_last(const std::string& system_name, int fd) {
    if (set_lock(fd, F_WRLCK, false) && still_named(system_name, fd))
        shm_unlink(system_name.c_str());
}

// Opens (and with `create`, creates) the object and takes this process's shared lock on it.
// Returns the descriptor and the object's size, or -1.
int acquire(const std::string& system_name, bool create, std::size_t size, std::size_t* found) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
        int fd = shm_open(system_name.c_str(), flags, 0600);
        if (fd < 0) return -1;
        if (create && set_lock(fd, F_WRLCK, false)) {
            // Nobody else holds it: new, or left by a dead process. Start from zeros.
            if (!still_named(system_name, fd)) {
                close(fd);
                continue;
            }
            if (ftruncate(fd, 0) != 0 || ftruncate(fd, static_cast<off_t>(size)) != 0 ||
                !set_lock(fd, F_RDLCK, true)) {
                unlink_if_last(system_name, fd);
                close(fd);
                return -1;
            }
            *found = size;
            return fd;
        }
        // Someone else may hold it; wait while a creator empties it.
        if (!set_lock(fd, F_RDLCK, true) || !still_named(system_name, fd)) {
            close(fd);
            continue;
        }
        if (!create && set_lock(fd, F_WRLCK, false)) {
            // No other holder: a leftover of a dead process. It is gone; clear the name.
            if (still_named(system_name, fd)) shm_unlink(system_name.c_str());
            close(fd);
            return -1;
        }
        std::size_t existing = object_size(fd);
        if (existing == 0) {
            // A creator that opened it has not sized it yet: a new object is zeros either way.
            if (!create || ftruncate(fd, static_cast<off_t>(size)) != 0) {
                close(fd);
                return -1;
            }
            existing = size;
        }
        *found = existing;
        return fd;
    }
    return -1;
}

shared_memory* open_handle(const char* name, bool create, std::size_t size) {
    if (name == nullptr || *name == '\0' || (create && size == 0)) return nullptr;
    std::lock_guard guard(registry_lock);
    std::string system_name = system_name_of(name);
    auto known = objects.find(system_name);
    shared_object* object;
    if (known != objects.end()) {
        object = known->second;
    } else {
        std::size_t found = 0;
        int fd = acquire(system_name, create, size, &found);
        if (fd < 0) return nullptr;
        object = new shared_object{system_name, fd, found, 0};
        objects[system_name] = object;
    }
    ++object->holders;
    return new shared_memory{object};
}

// Called with registry_lock held.
void release(shared_object* object) {
    if (--object->holders > 0) return;
    objects.erase(object->system_name);
    unlink_if_last(object->system_name, object->fd);
    close(object->fd);
    delete object;
}

// The process id of a default namespace's object name ("panel-<pid>-<stamp>.<name>"), 0 for
// any other name.
pid_t default_namespace_pid(const std::string& file_name) {
    unsigned long pid = 0, stamp = 0;
    int end = 0;
    if (std::sscanf(file_name.c_str(), "panel-%lu-%lu.%n", &pid, &stamp, &end) != 2 || end == 0)
        return 0;
    if (file_name.compare(0, static_cast<std::size_t>(end),
                          "panel-" + std::to_string(pid) + "-" + std::to_string(stamp) + ".") != 0)
        return 0;
    return pid > 0 && pid <= 0x7FFFFFFF ? static_cast<pid_t>(pid) : 0;
}

} // namespace

int shared_memory_reclaim_stale() {
    std::lock_guard guard(registry_lock);
    int removed = 0;
    DIR* folder = opendir("/dev/shm");
    if (folder == nullptr) return 0;
    while (dirent* entry = readdir(folder)) {
        const std::string file_name = entry->d_name;
        pid_t pid = default_namespace_pid(file_name);
        if (pid == 0 || pid == getpid() || kill(pid, 0) == 0 || errno != ESRCH) continue;
        // Its process is gone; it is stale when nobody else holds it either.
        const std::string system_name = "/" + file_name;
        int fd = shm_open(system_name.c_str(), O_RDWR | O_CLOEXEC, 0);
        if (fd < 0) continue;
        struct stat info = {};
        if (fstat(fd, &info) == 0 && info.st_uid == geteuid() && set_lock(fd, F_WRLCK, false) &&
            still_named(system_name, fd) && shm_unlink(system_name.c_str()) == 0)
            ++removed;
        close(fd);
    }
    closedir(folder);
    return removed;
}

bool shared_memory_set_namespace(const std::string& requested) {
    if (!valid_namespace(requested)) return false;
    std::lock_guard guard(registry_lock);
    current_namespace = requested;
    return true;
}

std::string shared_memory_namespace() {
    std::lock_guard guard(registry_lock);
    return name_space();
}

std::string shared_memory_system_name(const std::string& name) {
    std::lock_guard guard(registry_lock);
    return system_name_of(name);
}

shared_memory* shared_memory_create(const char* name, std::size_t size) {
    return open_handle(name, true, size);
}

shared_memory* shared_memory_open(const char* name) {
    return open_handle(name, false, 0);
}

void shared_memory_close(shared_memory* handle) {
    if (handle == nullptr) return;
    std::lock_guard guard(registry_lock);
    release(handle->object);
    delete handle;
}

std::size_t shared_memory_granularity() {
    constexpr std::size_t WINDOWS_GRANULARITY = 64 * 1024;
    long page = sysconf(_SC_PAGESIZE);
    std::size_t unit = page > 0 ? static_cast<std::size_t>(page) : 4096;
    return (WINDOWS_GRANULARITY + unit - 1) / unit * unit;
}

std::size_t shared_memory_size(const shared_memory* handle) {
    return handle ? handle->object->size : 0;
}

void* shared_memory_map(shared_memory* handle, view_access access) {
    if (handle == nullptr) return nullptr;
    std::lock_guard guard(registry_lock);
    shared_object* object = handle->object;
    int protection = access == view_access::read ? PROT_READ : PROT_READ | PROT_WRITE;
    void* view = mmap(nullptr, object->size, protection, MAP_SHARED, object->fd, 0);
    if (view == MAP_FAILED) return nullptr;
    ++object->holders;
    views[view] = object;
    return view;
}

bool shared_memory_unmap(void* view) {
    std::lock_guard guard(registry_lock);
    auto known = views.find(view);
    if (known == views.end()) return false;
    shared_object* object = known->second;
    views.erase(known);
    munmap(view, object->size);
    release(object);
    return true;
}

} // namespace platform
