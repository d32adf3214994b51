// The background thread: CreateThread, SetThreadPriority, WaitForSingleObject.
#include "platform/thread.h"

#include "process.h"

#include <windows.h>

#include <vector>

namespace platform {

// Owned by the caller of thread_start until thread_join frees it. The new thread reads its routine
// and argument from here, so it must exist before CreateThread runs.
struct thread {
    HANDLE handle = nullptr;
    thread_routine routine = nullptr;
    void* argument = nullptr;
};

namespace {
// Handles of the threads started in the process, for thread_wait_all (the host's copy keeps them).
struct started_threads {
    CRITICAL_SECTION section;
    std::vector<HANDLE> handles;
    started_threads() { InitializeCriticalSection(&section); }
};
started_threads& started() {
    static started_threads kept;
    return kept;
}

DWORD WINAPI thread_main(void* start) {
    thread* t = static_cast<thread*>(start);
    t->routine(t->argument);
    return 0;
}
} // namespace

thread* thread_start(thread_routine routine, void* argument, thread_priority priority) {
    thread* t = new thread{nullptr, routine, argument};
    DWORD id = 0;
    // A lowered thread is made suspended and lowered before its routine begins.
    const bool lowered = priority == thread_priority::lowest;
    t->handle = CreateThread(nullptr, 0, thread_main, t, lowered ? CREATE_SUSPENDED : 0, &id);
    if (t->handle == nullptr) {
        delete t;
        return nullptr;
    }
    if (lowered) {
        SetThreadPriority(t->handle, THREAD_PRIORITY_LOWEST);
        ResumeThread(t->handle);
    }
    HANDLE kept = nullptr;
    if (DuplicateHandle(GetCurrentProcess(), t->handle, GetCurrentProcess(), &kept, SYNCHRONIZE,
                        FALSE, 0)) {
        if (const process_state* host = host_process())
            host->thread_started(kept);
        else
            local_thread_started(kept);
    }
    return t;
}

void local_thread_started(void* thread_handle) {
    EnterCriticalSection(&started().section);
    started().handles.push_back(static_cast<HANDLE>(thread_handle));
    LeaveCriticalSection(&started().section);
}

void thread_wait_all() {
    EnterCriticalSection(&started().section);
    std::vector<HANDLE> handles;
    // Taking the list and waiting outside the section lets running threads start others without
    // blocking. Those land in the emptied list, for a later call.
    handles.swap(started().handles);
    LeaveCriticalSection(&started().section);
    for (HANDLE h : handles) {
        WaitForSingleObject(h, INFINITE);
        CloseHandle(h);
    }
}

bool thread_set_priority(thread* handle, thread_priority priority) {
    if (handle == nullptr) return false;
    const int level =
        priority == thread_priority::lowest ? THREAD_PRIORITY_LOWEST : THREAD_PRIORITY_NORMAL;
    return SetThreadPriority(handle->handle, level) != 0;
}

bool thread_running(const thread* handle) {
    // A zero timeout only polls: WAIT_TIMEOUT means the thread has not ended yet.
    return handle != nullptr && WaitForSingleObject(handle->handle, 0) == WAIT_TIMEOUT;
}

// Frees `handle`, so it must not be used again, nor joined twice.
void thread_join(thread* handle) {
    if (handle == nullptr) return;
    WaitForSingleObject(handle->handle, INFINITE);
    CloseHandle(handle->handle);
    delete handle;
}

} // namespace platform
