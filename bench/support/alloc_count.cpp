/*
 * Counts heap use inside a window opened by begin and closed by end. The malloc family at the
 * bottom passes each request to glibc's own entry points and reports the outcome to note and
 * forget, which fill fixed tables while counting is set. Attribution to a code object and the
 * peaks wait until end, which works from those tables after counting has stopped.
 */
#include "alloc_count.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

extern "C" {
void *__libc_malloc(size_t);
void *__libc_calloc(size_t, size_t);
void *__libc_realloc(void *, size_t);
void __libc_free(void *);
}

namespace alloccount {
namespace {

// Everything inside one window goes into fixed tables, so that counting
// never allocates itself.
constexpr int kMaxBlocks = 256;
// A block adds one allocation and at most one free, so 256 blocks need no more than 512 events.
constexpr int kMaxEvents = 2 * kMaxBlocks;

struct Block {
    void *ptr;  // null once freed
    size_t size;
    const void *caller;
};
struct Event {
    int block;
    bool alloc;  // false: the block was freed
};

bool counting = false;
bool overflow = false;
Block blocks[kMaxBlocks];
int nBlocks = 0;
Event events[kMaxEvents];
int nEvents = 0;

void push(int block, bool alloc) {
    if (nEvents == kMaxEvents) {
        overflow = true;
        return;
    }
    events[nEvents++] = Event{block, alloc};
}

void note(void *p, size_t n, const void *caller) {
    if (!counting || p == nullptr) return;
    if (nBlocks == kMaxBlocks) {
        overflow = true;
        return;
    }
    blocks[nBlocks] = Block{p, n, caller};
    push(nBlocks++, true);
}

void forget(void *p) {
    if (!counting || p == nullptr) return;
    // Newest first; freed entries hold null, so an address glibc hands out twice matches only its
    // live block. Blocks from before the window are not found and are ignored.
    for (int i = nBlocks - 1; i >= 0; --i) {
        if (blocks[i].ptr == p) {
            blocks[i].ptr = nullptr;
            push(i, false);
            return;
        }
    }
}

Usage &owner(Report &r, const void *caller) {
    Dl_info info{};
    const char *obj = "";
    if (dladdr(caller, &info) != 0 && info.dli_fname != nullptr) obj = info.dli_fname;
    if (std::strstr(obj, "libgridfont") != nullptr) return r.library;
    if (std::strstr(obj, "libc.so") != nullptr) return r.libc;
    return r.other;
}

}  // namespace

void begin() {
    nBlocks = 0;
    nEvents = 0;
    overflow = false;
    counting = true;
}

Report end() {
    // Stops counting first, since dladdr and fprintf below may allocate.
    counting = false;
    Report r;
    Usage *of[kMaxBlocks];
    for (int i = 0; i < nBlocks; ++i) {
        Usage &u = owner(r, blocks[i].caller);
        of[i] = &u;
        ++u.blocks;
        u.bytes += blocks[i].size;
        if (blocks[i].size > u.largest) u.largest = blocks[i].size;
        if (blocks[i].ptr != nullptr) {
            ++u.leftBlocks;
            u.leftBytes += blocks[i].size;
        }
    }
    // Replay the window in order for the peaks.
    size_t live = 0;
    Usage *all[3] = {&r.library, &r.libc, &r.other};
    size_t liveOf[3] = {0, 0, 0};
    // Sizes outlive the free, so they can be subtracted here: allocating 100 and 50, freeing the
    // 100, then allocating 30 gives live totals 100, 150, 50, 80 and a peak of 150.
    for (int e = 0; e < nEvents; ++e) {
        const Event &ev = events[e];
        const size_t n = blocks[ev.block].size;
        const int k = static_cast<int>(of[ev.block] == &r.library ? 0 : of[ev.block] == &r.libc ? 1 : 2);
        if (ev.alloc) {
            live += n;
            liveOf[k] += n;
        } else {
            live -= n;
            liveOf[k] -= n;
            ++r.frees;
        }
        if (live > r.peakBytes) r.peakBytes = live;
        if (liveOf[k] > all[k]->peakBytes) all[k]->peakBytes = liveOf[k];
    }
    if (overflow) std::fprintf(stderr, "alloc_count: window too busy, figures incomplete\n");
    return r;
}

std::string describe(const Usage &u) {
    char b[192];
    std::snprintf(b, sizeof b, "%zu block(s), %zu B requested, largest %zu B, peak %zu B live, %zu left (%zu B)",
                  u.blocks, u.bytes, u.largest, u.peakBytes, u.leftBlocks, u.leftBytes);
    return b;
}

}  // namespace alloccount

// The replacements. glibc allows a program to provide these four; its own
// aligned allocators stay in use and hand their blocks to this free, which
// passes them on unchanged.
extern "C" {

__attribute__((visibility("default"))) void *malloc(size_t n) noexcept {
    void *p = __libc_malloc(n);
    alloccount::note(p, n, __builtin_return_address(0));
    return p;
}

__attribute__((visibility("default"))) void *calloc(size_t count, size_t n) noexcept {
    void *p = __libc_calloc(count, n);
    // The product can overflow only where glibc's calloc has returned null, which note ignores.
    alloccount::note(p, count * n, __builtin_return_address(0));
    return p;
}

__attribute__((visibility("default"))) void *realloc(void *old, size_t n) noexcept {
    void *p = __libc_realloc(old, n);
    // A failed realloc leaves the old block allocated, so its entry stays; size 0 returns null for
    // an existing block but has freed it. A success is logged as a free and then a new allocation.
    if (p != nullptr || n == 0) alloccount::forget(old);
    alloccount::note(p, n, __builtin_return_address(0));
    return p;
}

__attribute__((visibility("default"))) void free(void *p) noexcept {
    alloccount::forget(p);
    __libc_free(p);
}

}  // extern "C"
