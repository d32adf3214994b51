// The background thread: CreateThread, SetThreadPriority, WaitForSingleObject.
#include "platform/thread.h"

#include <windows.h>

namespace platform {

struct thread {
    HANDLE handle = nullptr;
    thread_routine routine = nullptr;
    void* argument = nullptr;
};

namespace {
DWORD WINAPI thread_main(void* start) {
    thread* t = static_cast<thread*>(start);
    t->routine(t->argument);
    return 0;
}
} // namespace

thread* thread_start(thread_routine routine, void* argument) {
    thread* t = new thread{nullptr, routine, argument};
    DWORD id = 0;
    t->handle = CreateThread(nullptr, 0, thread_main, t, 0, &id);
    if (t->handle == nullptr) {
        delete t;
        return nullptr;
    }
    return t;
}

bool thread_set_priority(thread* handle, thread_priority priority) {
    if (handle == nullptr) return false;
    const int level = priority == thread_priority::lowest ? THREAD_PRIORITY_LOWEST : THREAD_PRIORITY_NORMAL;
    return SetThreadPriority(handle->handle, level) != 0;
}

bool thread_running(const thread* handle) {
    return handle != nullptr && WaitForSingleObject(handle->handle, 0) == WAIT_TIMEOUT;
}

void thread_join(thread* handle) {
    if (handle == nullptr) return;
    WaitForSingleObject(handle->handle, INFINITE);
    CloseHandle(handle->handle);
    delete handle;
}

} // namespace platform
