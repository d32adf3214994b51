// Under LeakSanitizer: the desktop bus library that SDL's video start-up connects through keeps
// one buffer it never frees, which is reported at exit. It is not a leak of ours; without this a
// sanitizer build of the panel window could not quit cleanly.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
