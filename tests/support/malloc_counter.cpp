#include "malloc_counter.h"

#include <cstddef>
#include <cstdlib>

namespace {
// Plain ints, constant-initialised: malloc may run before any constructor.
bool g_armed = false;
long g_count = 0;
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
extern "C" void *__libc_malloc(std::size_t);
extern "C" void *malloc(std::size_t n) {
    if (g_armed) ++g_count;
    return __libc_malloc(n);
}
#endif

namespace gridfont_support {

bool mallocCountingWorks() {
    static const bool works = [] {
        void *(*volatile allocate)(std::size_t) = std::malloc;
        g_count = 0;
        g_armed = true;
        void *p = allocate(8);
        g_armed = false;
        std::free(p);
        return g_count == 1;
    }();
    return works;
}

MallocCount::MallocCount() {
    mallocCountingWorks();
    g_count = 0;
    g_armed = true;
}
MallocCount::~MallocCount() { g_armed = false; }
long MallocCount::count() const { return g_count; }

}  // namespace gridfont_support
