// One background thread with priority control.
//
// A thread runs one routine with one argument and ends when the routine returns. Its owner asks
// whether it is still running, may lower or restore its priority, and joins it, which waits for
// the routine to return and releases the handle. There is no way to kill a thread from outside:
// a routine that must stop early polls a flag of its owner's.
//
// On Linux an OS thread whose routine has returned waits a while and runs the next started
// thread's routine instead of a new OS thread being made; the thread behaves as a new one (its
// priority is the one it was started with until changed, it runs beside every other running
// thread), except that thread_local values a routine left behind may be seen by a later routine.
#pragma once

namespace platform {

struct thread;

using thread_routine = void (*)(void* argument);

enum class thread_priority {
    normal, // the priority threads start with
    lowest, // the weakest priority of an ordinary thread
};

// Starts `routine(argument)` on a new thread with the default stack, its priority `priority` from
// the start (normal: the creator's); nullptr when no thread could be made.
thread* thread_start(thread_routine routine, void* argument,
                     thread_priority priority = thread_priority::normal);
// Changes the thread's priority (before or after its routine has begun). False when refused.
bool thread_set_priority(thread* handle, thread_priority priority);
// True until the routine has returned.
bool thread_running(const thread* handle);
// Waits for the routine to return and releases the handle; nullptr is allowed.
void thread_join(thread* handle);

// Host side: waits until the routine of every thread started so far has returned (their owners
// still join them), so that a test sees a gauge's background work finished.
void thread_wait_all();

} // namespace platform
