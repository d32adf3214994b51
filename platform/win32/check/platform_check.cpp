// platform_check: runs the Windows platform layer's kernel and user services under wine and
// checks what the gauges rely on of each: named shared memory (zero-filled, found again by name
// with its contents while a holder keeps it, gone with its last handle), read-only file mappings
// (an empty file cannot be mapped), a thread at lowest priority joined after its routine, a
// re-entrant lock, library loading with its error, the module's own file name, the manual clock,
// message boxes handed to a sink, paths against a base folder. Prints each failed check; exits 1
// when any failed.
#include "platform/clock.h"
#include "platform/file_map.h"
#include "platform/library.h"
#include "platform/lock.h"
#include "platform/message.h"
#include "platform/module.h"
#include "platform/path.h"
#include "platform/shared_memory.h"
#include "platform/thread.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Number of failed checks, which main turns into the exit code; shared_memory_checks also lends
// its address as a pointer that is no mapped view.
int failures = 0;

// Notes a failure and carries on, so one run lists them all. Since nothing stops after a failed
// step, a condition that reads through a pointer tests it first and relies on && to stop there.
void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "FAILED: %s\n", what);
        ++failures;
    }
}

void shared_memory_checks() {
    using namespace platform;
    // The size is 60, so bytes 0 and 59 tested below are the first and last of the object.
    shared_memory* first = shared_memory_create("PlatformCheck", 60);
    check(first != nullptr && shared_memory_size(first) == 60, "create: 60 bytes");
    auto* bytes = static_cast<unsigned char*>(shared_memory_map(first, view_access::read_write));
    check(bytes != nullptr && bytes[0] == 0 && bytes[59] == 0, "a new object is zero-filled");
    if (bytes) std::memcpy(bytes, "NDMode=1", 8);
    // Opened before the first handle closes, so the object always has a holder and its contents
    // must last.
    shared_memory* second = shared_memory_open("PlatformCheck");
    check(second != nullptr, "open finds the object by name");
    shared_memory_close(first);
    auto* seen = static_cast<unsigned char*>(shared_memory_map(second, view_access::read));
    check(seen != nullptr && std::memcmp(seen, "NDMode=1", 8) == 0,
          "contents survive the creator's close");
    // Asks for 20 bytes while the object already exists with 60, so the size must come from the
    // object and not from the request.
    shared_memory* again = shared_memory_create("PlatformCheck", 20);
    check(again != nullptr && shared_memory_size(again) == 60,
          "creating an existing object opens it, with its size");
    shared_memory_close(again);
    // The view behind bytes was mapped through the first handle, closed long before: unmapping
    // goes by address and needs no open handle.
    check(shared_memory_unmap(seen) && shared_memory_unmap(bytes), "views unmap");
    check(!shared_memory_unmap(&failures), "unmapping what is no view fails");
    // This is the last of the three handles, so the name must no longer be found afterwards.
    shared_memory_close(second);
    check(shared_memory_open("PlatformCheck") == nullptr, "the object goes with its last handle");
}

void file_mapping_checks() {
    using namespace platform;
    // fopen goes by the current directory while file_open_read goes through path_resolve, and both
    // must reach the same file. The base folder is set only in the last group of checks, after
    // this one.
    std::FILE* out = std::fopen("platform_check.dat", "wb");
    std::fputs("idx", out);
    std::fclose(out);
    // Opened for writing and closed at once, which leaves a file of zero bytes.
    std::fclose(std::fopen("platform_check_empty.dat", "wb"));
    file_handle* file = file_open_read(".\\platform_check.dat");
    check(file != nullptr && file_size(file) == 3, "a file opens for reading with its size");
    file_mapping* mapping = file_mapping_create(file, nullptr);
    // The file closes before the view is mapped and the mapping before the view is read, so the
    // comparison below shows that the view alone keeps the data reachable.
    file_close(file);
    file_view view = file_view_map(mapping);
    file_mapping_close(mapping);
    check(view.size == 3 && view.data != nullptr && std::memcmp(view.data, "idx", 3) == 0,
          "the view stays readable after the file and mapping close");
    file_view_unmap(view);
    check(view.data == nullptr, "unmapping empties the view");
    file_handle* empty = file_open_read("platform_check_empty.dat");
    check(empty != nullptr && file_mapping_create(empty, nullptr) == nullptr,
          "an empty file cannot be mapped");
    file_close(empty);
    check(file_open_read("NavData\\missing.dat") == nullptr, "a missing file does not open");
    check(file_open("NUL", "r") == nullptr, "a device is not a file");
    // Comes after the handles and the view are released, since Windows refuses to delete a file
    // that is still mapped.
    check(file_remove("platform_check.dat") && file_remove("platform_check_empty.dat"),
          "files are removed");
}

// Shared by the two threads of thread_checks. The value is a plain int, so only the guard keeps
// increments from being lost.
struct counter {
    platform::lock* guard;
    int value = 0;
};

// Adds 1000 to the shared value. It has the form of a thread routine, but thread_checks also calls
// it directly on its own thread.
void count(void* argument) {
    auto* c = static_cast<counter*>(argument);
    for (int i = 0; i < 1000; ++i) {
        platform::lock_enter(c->guard);
        // A lock that was not re-entrant would block its own holder here. Each enter needs its own
        // leave, hence the two below.
        platform::lock_enter(c->guard); // re-entered by the holder
        ++c->value;
        platform::lock_leave(c->guard);
        platform::lock_leave(c->guard);
    }
}

void thread_checks() {
    using namespace platform;
    counter c{lock_create()};
    thread* t = thread_start(count, &c);
    check(t != nullptr, "a thread starts");
    check(thread_set_priority(t, thread_priority::lowest), "its priority is lowered");
    // Runs beside the started thread to make them compete for the lock: 1000 increments from each
    // give the 2000 expected.
    count(&c);
    // The join must come before the value is read and the lock deleted; c also lives on this
    // stack, so the thread may not outlast the function.
    thread_join(t);
    check(c.value == 2000, "both threads counted under the lock");
    lock_delete(c.guard);
    // An empty routine ends by itself; the loop waits for thread_running to turn false, so the
    // join meets a thread that has already finished.
    thread* done = thread_start([](void*) {}, nullptr);
    while (thread_running(done))
        Sleep(1);
    thread_join(done);
}

void module_and_library_checks() {
    using namespace platform;
    // Any address inside the program would do; that of a function defined here surely belongs to
    // its module.
    const module_handle self = module_from_address(reinterpret_cast<const void*>(&check));
    check(self != 0, "the program's own module is found by address");
    const std::string name = module_file_name(self);
    // The expected ending is 18 characters long. Asking for more than 18 demands a folder before
    // it and keeps the subtraction from wrapping below zero.
    check(name.size() > 18 && name.compare(name.size() - 18, 18, "platform_check.exe") == 0,
          "the module's file name");
    library* kernel = library_open("kernel32.dll");
    check(kernel != nullptr && library_symbol(kernel, "GetTickCount") != nullptr,
          "a system library and its symbol");
    library_close(kernel);
    check(library_open("PeltoGPSda.dll") == nullptr && !library_error().empty(),
          "a missing library fails with a reason");
}

void clock_message_path_checks() {
    using namespace platform;
    clock_set_manual(true);
    const std::uint32_t start = clock_ms();
    clock_advance_ms(4000);
    // With a start of 120 the clock now stands at 4120. Leaving manual mode stores the offset that
    // makes the running clock resume there, so the next difference is 4000 or slightly more.
    check(clock_ms() - start == 4000, "the manual clock moves only when advanced");
    clock_set_manual(false);
    check(clock_ms() - start >= 4000, "leaving manual mode goes on from the manual time");
    std::string seen;
    // The sink holds a reference to seen, so it is removed below before seen goes out of scope.
    message_set_sink([&](const std::string& text, const std::string& caption, unsigned) {
        seen = caption + ":" + text;
    });
    // The call stands left of && so that the sink has filled seen before it is compared.
    check(message_box("Unable to lock surface.", "Vitrel.ND", MB_OK) == IDOK &&
              seen == "Vitrel.ND:Unable to lock surface.",
          "a message box reaches the sink");
    message_set_sink(nullptr);
    path_set_base("C:\\sim");
    check(path_resolve("NavData\\idx.dat") == "C:\\sim\\NavData\\idx.dat" &&
              path_resolve(".\\Pelto-GPS.dat") == "C:\\sim\\Pelto-GPS.dat" &&
              path_resolve("D:\\x") == "D:\\x",
          "paths resolve against the base folder");
    path_set_base("");
}

} // namespace

int main() {
    shared_memory_checks();
    file_mapping_checks();
    thread_checks();
    module_and_library_checks();
    clock_message_path_checks();
    std::printf("platform_check: %s\n", failures == 0 ? "all checks passed" : "FAILED");
    return failures == 0 ? 0 : 1;
}
