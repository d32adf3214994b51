/*
 * Wraps a recursive mutex in a handle; a thread may enter repeatedly but must leave as many times.
 */
#include "platform/lock.h"

#include <mutex>

namespace platform {

struct lock {
    std::recursive_mutex mutex;
};

lock* lock_create() {
    return new lock;
}

void lock_enter(lock* handle) {
    handle->mutex.lock();
}

void lock_leave(lock* handle) {
    handle->mutex.unlock();
}

void lock_delete(lock* handle) {
    delete handle;
}

} // namespace platform
