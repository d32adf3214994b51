#include "platform/thread.h"

#include <pthread.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace platform {

// Linux gives each thread its own nice value, addressed by its kernel thread id. The id is known
// only once the thread runs, so a priority asked for before that is applied by the thread itself.
struct thread {
    pthread_t id{};
    thread_routine routine = nullptr;
    void* argument = nullptr;
    std::atomic<bool> running{true};
    std::mutex guard; // tid, wanted_nice and the end of the routine
    pid_t tid = 0;    // 0 until the thread has started
    int wanted_nice = 0;
};

namespace {

// Threads whose routine has not returned yet, for thread_wait_all.
std::mutex running_guard;
std::condition_variable running_changed;
int running_count = 0;

constexpr int NICE_NORMAL = 0;
constexpr int NICE_LOWEST = 19;

bool apply_nice(pid_t tid, int nice) {
    return ::setpriority(PRIO_PROCESS, tid, nice) == 0;
}

void* thread_main(void* raw) {
    auto* self = static_cast<thread*>(raw);
    {
        std::lock_guard hold(self->guard);
        self->tid = ::gettid();
        if (self->wanted_nice != NICE_NORMAL) apply_nice(self->tid, self->wanted_nice);
    }
    self->routine(self->argument);
    {
        std::lock_guard hold(
            self->guard); // a priority change never reaches a thread on its way out
        self->running.store(false, std::memory_order_release);
    }
    std::lock_guard hold(running_guard);
    --running_count;
    running_changed.notify_all();
    return nullptr;
}

} // namespace

thread* thread_start(thread_routine routine, void* argument) {
    if (routine == nullptr) return nullptr;
    auto* handle = new thread;
    handle->routine = routine;
    handle->argument = argument;
    {
        std::lock_guard hold(running_guard);
        ++running_count;
    }
    if (::pthread_create(&handle->id, nullptr, thread_main, handle) != 0) {
        std::lock_guard hold(running_guard);
        --running_count;
        delete handle;
        return nullptr;
    }
    return handle;
}

bool thread_set_priority(thread* handle, thread_priority priority) {
    if (handle == nullptr) return false;
    int nice = priority == thread_priority::lowest ? NICE_LOWEST : NICE_NORMAL;
    std::lock_guard hold(handle->guard);
    handle->wanted_nice = nice;
    if (handle->tid == 0) return true; // applied when the thread starts
    if (!handle->running.load(std::memory_order_acquire)) return true;
    return apply_nice(handle->tid, nice);
}

bool thread_running(const thread* handle) {
    return handle != nullptr && handle->running.load(std::memory_order_acquire);
}

void thread_wait_all() {
    std::unique_lock hold(running_guard);
    running_changed.wait(hold, [] { return running_count == 0; });
}

void thread_join(thread* handle) {
    if (handle == nullptr) return;
    ::pthread_join(handle->id, nullptr);
    delete handle;
}

} // namespace platform
