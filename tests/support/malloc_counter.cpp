/*
 * Replaces the C heap functions by versions that count while a flag is set and then forward to
 * glibc's own entry points. A MallocCount clears the counters and sets the flag, and its
 * destructor clears the flag. The state is global, so a second object inside the first one's
 * lifetime would restart the count and end it early.
 */
#include "malloc_counter.h"

#include <cstddef>
#include <cstdlib>

namespace {
// Plain ints, constant-initialised: malloc may run before any constructor.
bool g_armed = false;
long g_count = 0;   // malloc
long g_others = 0;  // calloc, realloc, free of a block
}  // namespace

// Sanitizer runtimes bring their own malloc; do not step on it.
#if defined(__SANITIZE_ADDRESS__)
#define GRIDFONT_MALLOC_COUNTER 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRIDFONT_MALLOC_COUNTER 0
#endif
#endif
#ifndef GRIDFONT_MALLOC_COUNTER
#define GRIDFONT_MALLOC_COUNTER 1
#endif

#if GRIDFONT_MALLOC_COUNTER
extern "C" {
void *__libc_malloc(std::size_t);
void *__libc_calloc(std::size_t, std::size_t);
void *__libc_realloc(void *, std::size_t);
void __libc_free(void *);

void *malloc(std::size_t n) {
    if (g_armed) ++g_count;
    return __libc_malloc(n);
}
void *calloc(std::size_t count, std::size_t size) {
    if (g_armed) ++g_others;
    return __libc_calloc(count, size);
}
void *realloc(void *p, std::size_t n) {
    if (g_armed) ++g_others;
    return __libc_realloc(p, n);
}
void free(void *p) {
    if (g_armed && p != nullptr) ++g_others;
    __libc_free(p);
}
}  // extern "C"
#endif

namespace gridfont_support {

bool mallocCountingWorks() {
    static const bool works = [] {
        // The volatile pointers keep the compiler from dropping a malloc and free pair whose
        // result is unused.
        void *(*volatile allocate)(std::size_t) = std::malloc;
        void (*volatile release)(void *) = std::free;
        g_count = g_others = 0;
        g_armed = true;
        void *p = allocate(8);
        release(p);
        g_armed = false;
        return g_count == 1 && g_others == 1;
    }();
    return works;
}

MallocCount::MallocCount() {
    // The probe clears the counters and disarms, so it must run before counting starts; later
    // calls only return its stored result.
    mallocCountingWorks();
    g_count = g_others = 0;
    g_armed = true;
}
MallocCount::~MallocCount() { g_armed = false; }
long MallocCount::count() const { return g_count; }
long MallocCount::heapCalls() const { return g_count + g_others; }

}  // namespace gridfont_support
