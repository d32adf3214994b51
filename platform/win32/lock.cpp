// The lock: a critical section.
#include "platform/lock.h"

#include <windows.h>

namespace platform {

// Wraps a critical section in a heap object: the thread that enters must be the one that leaves,
// and deletion must wait until no thread holds it.
struct lock {
    CRITICAL_SECTION section;
};

lock* lock_create() {
    lock* handle = new lock;
    InitializeCriticalSection(&handle->section);
    return handle;
}

void lock_enter(lock* handle) {
    EnterCriticalSection(&handle->section);
}
void lock_leave(lock* handle) {
    LeaveCriticalSection(&handle->section);
}

void lock_delete(lock* handle) {
    if (handle == nullptr) return;
    DeleteCriticalSection(&handle->section);
    delete handle;
}

} // namespace platform
