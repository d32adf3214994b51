// Named shared memory: small objects that modules (and programs outside the host) find by name.
//
// The semantics are those the gauges rely on:
// - an object is zero-filled when it is created;
// - it lives while any handle or mapped view of it is open anywhere, so it survives its creator's
//   close while another holder keeps it, and a later create finds it with its contents;
// - creating an object that exists opens the existing one, with its existing size.
//
// Objects are POSIX shared memory ("/<namespace>.<name>"), readable and writable by their owner
// only (mode 0600), so that other programs of the same user can open them by the same name. The
// namespace is chosen per process by the host; by default it is unique to the process, so two
// hosts (or two tests running in parallel) never share an object unless they are told to use the
// same namespace. An object left behind by a process that died without closing it counts as gone:
// opening it fails and creating it starts from zeros again.
//
// All functions are safe to call from any thread.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

struct shared_memory; // one open handle to a named object

enum class view_access { read, read_write };

// Sets the namespace object names are placed in. Letters, digits, '.', '_' and '-' only, at most
// 100 characters; returns false (and keeps the current namespace) for anything else. Handles
// already open keep the object they refer to.
bool shared_memory_set_namespace(const std::string& name_space);
std::string shared_memory_namespace();

// Removes the objects that earlier processes left in their default namespaces when they died
// (a crash, SIGKILL, SIGTERM): objects whose process is gone and that nobody holds. Objects of
// running processes, of other users and of namespaces a host chose by name stay. Returns how many
// it removed.
int shared_memory_reclaim_stale();

// The system-wide name under which `name` is found in the current namespace ("/ns.NDPassData");
// another program opens it with shm_open under this name. A '/' inside `name` becomes '_'.
std::string shared_memory_system_name(const std::string& name);

// Creates the named object of `size` bytes (at least 1), zero-filled; when it exists already,
// opens the existing object instead. Returns nullptr on failure.
shared_memory* shared_memory_create(const char* name, std::size_t size);
// Opens an existing object by name; nullptr when there is none.
shared_memory* shared_memory_open(const char* name);
// Closes a handle (nullptr is ignored). The object goes when its last handle and view close.
void shared_memory_close(shared_memory* handle);

// The granularity in which the system hands out mappings: 64 KiB, as on the real platform (a
// multiple of every page size in use here). Records that must be one such unit large ask for it.
std::size_t shared_memory_granularity();

// The object's size in bytes (0 for nullptr).
std::size_t shared_memory_size(const shared_memory* handle);

// Maps a view of the whole object. Returns nullptr on failure. The view keeps the object alive
// until it is unmapped, even after the handle is closed.
void* shared_memory_map(shared_memory* handle, view_access access);
// Unmaps a view returned by shared_memory_map; false for anything else.
bool shared_memory_unmap(void* view);

} // namespace platform
