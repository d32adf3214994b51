// A lock for data shared between the panel thread and a background thread. The thread that holds
// it may enter it again (each enter is matched by a leave), as a critical section allows.
#pragma once

namespace platform {

struct lock;

lock* lock_create();
void lock_enter(lock* handle);
void lock_leave(lock* handle);
void lock_delete(lock* handle); // nullptr is allowed; the lock must not be held

} // namespace platform
