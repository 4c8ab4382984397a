// Options the UndefinedBehaviorSanitizer runtime asks the program for at
// start-up. They live in the test executables themselves, so a test run
// straight from the shell reports as under ctest. Without sanitizers nothing
// calls this.
extern "C" __attribute__((visibility("default"), used)) const char *__ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}
