#include "platform/thread.h"

#include <linux/futex.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// A word one thread sleeps on until another changes it. The waker calls the kernel only when the
// sleeper said it sleeps (the word holds ASLEEP).
constexpr int ASLEEP = -1;

// Sleeps while `word` holds `value` (ASLEEP is stored in its place, and an ASLEEP already there
// is slept on too); false when `timeout_s` (if > 0) passed first.
bool sleep_while(std::atomic<int>& word, int value, int timeout_s = 0) {
    int seen = value;
    if (!word.compare_exchange_strong(seen, ASLEEP, std::memory_order_acquire) && seen != ASLEEP)
        return true;
    timespec timeout{timeout_s, 0};
    while (word.load(std::memory_order_acquire) == ASLEEP) {
        long done = ::syscall(SYS_futex, &word, FUTEX_WAIT_PRIVATE, ASLEEP,
                              timeout_s > 0 ? &timeout : nullptr, nullptr, 0);
        if (done != 0 && errno == ETIMEDOUT) return false;
    }
    return true;
}

// Stores `value` and wakes the sleeper, if any.
void store_and_wake(std::atomic<int>& word, int value) {
    if (word.exchange(value, std::memory_order_acq_rel) == ASLEEP)
        ::syscall(SYS_futex, &word, FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

} // namespace

// Linux gives each thread its own nice value, addressed by its kernel thread id. The id is known
// only once the routine runs, so a priority asked for before that is applied by the thread itself.
// The handle is released by the last of its owner (joining) and the thread (ending).
struct thread {
    thread_routine routine = nullptr;
    void* argument = nullptr;
    std::atomic<int> running{1}; // 0 once the routine has returned (ASLEEP: being joined)
    std::atomic<int> holders{2};
    std::mutex guard; // tid, wanted_nice and the end of the routine
    pid_t tid = 0;    // 0 until the routine has begun
    int wanted_nice = 0;
    bool wanted = false; // a priority was asked for
    int start_nice = 0;  // the creator's nice value (which a new OS thread inherits), or lowest
    int nice_now = 0;    // the OS thread's nice value while the routine runs
};

namespace {

void release(thread* handle) {
    if (handle->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete handle;
}

// Threads whose routine has not returned yet, for thread_wait_all.
std::mutex running_guard;
std::condition_variable running_changed;
int running_count = 0;

constexpr int NICE_NORMAL = 0;
constexpr int NICE_LOWEST = 19;

bool apply_nice(pid_t tid, int nice) {
    return ::setpriority(PRIO_PROCESS, tid, nice) == 0;
}

// The calling thread's nice value (Linux reads "process 0" as the calling thread).
int own_nice() {
    errno = 0;
    int nice = ::getpriority(PRIO_PROCESS, 0);
    return errno == 0 ? nice : NICE_NORMAL;
}

// Starting and ending an OS thread costs tens of microseconds of kernel time, more than a short
// routine takes. So an OS thread whose routine has returned waits a while for the next thread to
// start and runs that one's routine instead of a new OS thread being made: a worker. A worker is
// given only to a thread that starts with its nice value, so a routine starts with the priority a
// new OS thread would have. The display's scans, each started at the lowest priority, run one
// after another on one lowered worker without a priority change. A routine whose priority changed
// after it began leaves its worker with the value it started with, or, where Linux refuses to
// raise a priority (an unprivileged process), with the lowered one: then it serves lowered threads.
constexpr int PARK_SECONDS = 30;

// What a parked worker is told.
constexpr int PARKED = 0, GIVEN_A_ROUTINE = 1, CLOSED = 2;

struct worker {
    pthread_t id{}; // written by the worker itself, read by close_pool once it is parked
    pid_t tid = 0;
    int nice = 0;          // while parked, its nice value
    thread* job = nullptr; // the next routine to run, stored before GIVEN_A_ROUTINE
    std::atomic<int> told{PARKED};
};

struct worker_pool {
    std::mutex guard;
    std::vector<worker*> parked;       // the most recently parked last
    std::vector<worker*> left_by_fork; // a forked child's copy of its parent's parked workers
    bool closing = false;              // the process is ending: workers no longer park
};

// Never destroyed: a worker still running a routine at process exit uses it when the routine
// returns. close_pool ends the parked workers.
worker_pool& pool() {
    static worker_pool* kept = [] {
        auto* made = new worker_pool;
        // A forked child has none of its parent's workers.
        ::pthread_atfork([] { pool().guard.lock(); }, [] { pool().guard.unlock(); },
                         [] {
                             worker_pool& child = pool();
                             child.left_by_fork.insert(child.left_by_fork.end(),
                                                       child.parked.begin(), child.parked.end());
                             child.parked.clear();
                             child.guard.unlock();
                         });
        return made;
    }();
    return *kept;
}

// Runs the routine on the worker, its nice value `*nice` (the job's start value): changed first
// when another was asked for before the routine began, and afterwards what the routine was last
// given.
void run(thread* job, pid_t tid, int* nice) {
    {
        std::lock_guard hold(job->guard);
        job->tid = tid;
        if (job->wanted && job->wanted_nice != *nice && apply_nice(tid, job->wanted_nice))
            *nice = job->wanted_nice;
        job->nice_now = *nice;
    }
    job->routine(job->argument);
    {
        std::lock_guard hold(job->guard); // a priority change never reaches a thread on its way out
        *nice = job->nice_now;
        store_and_wake(job->running, 0);
    }
    release(job);
    std::lock_guard hold(running_guard);
    --running_count;
    running_changed.notify_all();
}

// True while `self` is in the parked list (then it is taken out).
bool leave_pool(worker_pool& p, worker* self) {
    std::lock_guard hold(p.guard);
    return std::erase(p.parked, self) != 0;
}

// Waits up to PARK_SECONDS for the next routine; nullptr when the worker is to end.
thread* park(worker* self) {
    worker_pool& p = pool();
    {
        std::lock_guard hold(p.guard);
        if (p.closing) return nullptr;
        self->told.store(PARKED, std::memory_order_relaxed);
        p.parked.push_back(self);
    }
    // Once out of the list, whoever took it tells it something: wait for that without a limit.
    if (!sleep_while(self->told, PARKED, PARK_SECONDS) && leave_pool(p, self)) return nullptr;
    sleep_while(self->told, PARKED);
    return self->told.load(std::memory_order_acquire) == GIVEN_A_ROUTINE ? self->job : nullptr;
}

void* worker_main(void* raw) {
    auto* self = static_cast<worker*>(raw);
    self->id = ::pthread_self();
    self->tid = ::gettid();
    thread* job = self->job; // set before the OS thread was made
    // Inherited from the creator; a thread that starts lowered lowers itself first.
    self->nice = own_nice();
    if (job->start_nice != self->nice && apply_nice(self->tid, job->start_nice))
        self->nice = job->start_nice;
    while (job != nullptr) {
        const int start_nice = job->start_nice;
        run(job, self->tid, &self->nice);
        // A routine lowered after it began: its worker goes back to the value it started with
        // where the process may raise a priority, and otherwise serves lowered threads.
        if (self->nice != start_nice && apply_nice(self->tid, start_nice)) self->nice = start_nice;
        job = park(self);
    }
    if (self->told.load(std::memory_order_acquire) == CLOSED) return nullptr; // close_pool joins
    ::pthread_detach(::pthread_self());
    delete self;
    return nullptr;
}

// At process exit (or when the library is unloaded) the parked workers end and are joined.
void close_pool() {
    worker_pool& p = pool();
    std::vector<worker*> parked;
    {
        std::lock_guard hold(p.guard);
        p.closing = true;
        parked.swap(p.parked);
    }
    for (worker* w : parked)
        store_and_wake(w->told, CLOSED);
    for (worker* w : parked) {
        ::pthread_join(w->id, nullptr);
        delete w;
    }
}

struct pool_closer {
    ~pool_closer() { close_pool(); }
} closer_at_exit;

// The most recently parked worker whose nice value is `nice`.
worker* take_parked_worker(int nice) {
    worker_pool& p = pool();
    std::lock_guard hold(p.guard);
    for (auto at = p.parked.rbegin(); at != p.parked.rend(); ++at) {
        if ((*at)->nice != nice) continue;
        worker* found = *at;
        p.parked.erase(std::next(at).base());
        return found;
    }
    return nullptr;
}

// Hands the routine to a parked worker, or makes a new OS thread for it.
bool hand_to_worker(thread* job) {
    if (worker* w = take_parked_worker(job->start_nice)) {
        w->job = job;
        store_and_wake(w->told, GIVEN_A_ROUTINE);
        return true;
    }
    auto* made = new worker;
    made->job = job;
    pthread_t id{};
    if (::pthread_create(&id, nullptr, worker_main, made) != 0) {
        delete made;
        return false;
    }
    return true;
}

} // namespace

thread* thread_start(thread_routine routine, void* argument, thread_priority priority) {
    if (routine == nullptr) return nullptr;
    auto* handle = new thread;
    handle->routine = routine;
    handle->argument = argument;
    handle->start_nice = priority == thread_priority::lowest ? NICE_LOWEST : own_nice();
    {
        std::lock_guard hold(running_guard);
        ++running_count;
    }
    if (!hand_to_worker(handle)) {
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
    handle->wanted = true;
    if (handle->tid == 0) return true; // applied when the routine begins
    if (!thread_running(handle)) return true;
    if (nice == handle->nice_now) return true;
    if (!apply_nice(handle->tid, nice)) return false;
    handle->nice_now = nice;
    return true;
}

bool thread_running(const thread* handle) {
    return handle != nullptr && handle->running.load(std::memory_order_acquire) != 0;
}

void thread_wait_all() {
    std::unique_lock hold(running_guard);
    running_changed.wait(hold, [] { return running_count == 0; });
}

void thread_join(thread* handle) {
    if (handle == nullptr) return;
    sleep_while(handle->running, 1);
    release(handle);
}

} // namespace platform
