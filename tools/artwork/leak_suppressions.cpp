// Under LeakSanitizer: fontconfig keeps the configuration it parses on first use until FcFini,
// which the platform layer never calls, so that one allocation is reported at exit. It is not a
// leak of ours; without this a sanitizer build could not draw any picture with text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
