// Loads that fail half-way: an allocation that fails, a file that ends
// early, a pipe that ends early or cannot seek, a stream whose reads error.
// Each must end with its result code, no heap block left behind, every
// file closed, no GL call and texFormat as it was.
//
// malloc, calloc, realloc and free are interposed in this executable. Inside
// an AllocWatch window, allocations made by libgridfont itself or by the C
// library on its behalf (fopen, the stdio buffer) are counted and can be
// made to fail; those made by the C++ runtime (the GL tracer's records) pass
// through untouched. This executable is not built with the sanitizers,
// which bring their own allocator.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fs_util.h"
#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"
#include "tga_writer.h"

extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_calloc(size_t count, size_t size);
extern "C" void *__libc_realloc(void *p, size_t size);
extern "C" void __libc_free(void *p);

namespace {

// ---- The allocation watch ---------------------------------------------

struct Range {
    std::uintptr_t begin = 0, end = 0;
    bool contains(const void *p) const {
        const auto a = reinterpret_cast<std::uintptr_t>(p);
        return a >= begin && a < end;
    }
};

constexpr int kMaxBlocks = 64;

// Plain data only: malloc must not allocate to keep its books.
struct Watch {
    bool active = false;
    Range ranges[2];          // text of libgridfont and of libc
    long failAt = 0;          // fail the n-th watched allocation (1-based), 0: none
    size_t failSize = 0;      // fail every watched allocation of this size, 0: none
    bool failLibraryOnly = false;  // ... only when libgridfont asks itself
    long allocations = 0;     // watched allocations asked for
    long frees = 0;           // frees of watched blocks
    long failures = 0;        // allocations made to fail
    bool failedInLibrary = false;
    int live = 0;
    void *blocks[kMaxBlocks];
    bool overflow = false;
};

Watch g_watch;

int findRanges(dl_phdr_info *info, size_t, void *) {
    const char *name = info->dlpi_name ? info->dlpi_name : "";
    int slot = std::strstr(name, "libgridfont") ? 0 : std::strstr(name, "/libc.so") ? 1 : -1;
    if (slot < 0) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const auto &ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X)) {
            g_watch.ranges[slot].begin = info->dlpi_addr + ph.p_vaddr;
            g_watch.ranges[slot].end = info->dlpi_addr + ph.p_vaddr + ph.p_memsz;
        }
    }
    return 0;
}

bool watched(const void *caller) {
    return g_watch.active && (g_watch.ranges[0].contains(caller) || g_watch.ranges[1].contains(caller));
}

// Decides the fate of one watched allocation: true when it must fail.
bool shouldFail(size_t size, const void *caller) {
    Watch &w = g_watch;
    ++w.allocations;
    const bool fromLibrary = w.ranges[0].contains(caller);
    const bool hit = w.allocations == w.failAt || (w.failSize != 0 && size == w.failSize);
    if (!hit || (w.failLibraryOnly && !fromLibrary)) return false;
    ++w.failures;
    w.failedInLibrary = w.failedInLibrary || fromLibrary;
    return true;
}

void track(void *p) {
    Watch &w = g_watch;
    if (w.live == kMaxBlocks) {
        w.overflow = true;
        return;
    }
    w.blocks[w.live++] = p;
}

// True when p was a watched block (now forgotten).
bool untrack(void *p) {
    Watch &w = g_watch;
    for (int i = 0; i < w.live; ++i) {
        if (w.blocks[i] == p) {
            w.blocks[i] = w.blocks[--w.live];
            ++w.frees;
            return true;
        }
    }
    return false;
}

}  // namespace

extern "C" {

void *malloc(size_t size) {
    const void *caller = __builtin_return_address(0);
    if (!watched(caller)) return __libc_malloc(size);
    if (shouldFail(size, caller)) {
        errno = ENOMEM;
        return nullptr;
    }
    void *p = __libc_malloc(size);
    if (p) track(p);
    return p;
}

void *calloc(size_t count, size_t size) {
    const void *caller = __builtin_return_address(0);
    if (!watched(caller)) return __libc_calloc(count, size);
    if (shouldFail(count * size, caller)) {
        errno = ENOMEM;
        return nullptr;
    }
    void *p = __libc_calloc(count, size);
    if (p) track(p);
    return p;
}

void *realloc(void *old, size_t size) {
    const void *caller = __builtin_return_address(0);
    if (!watched(caller)) {
        if (g_watch.active && old && untrack(old)) --g_watch.frees;  // moved, not freed
        return __libc_realloc(old, size);
    }
    if (shouldFail(size, caller)) {
        errno = ENOMEM;
        return nullptr;
    }
    void *p = __libc_realloc(old, size);
    if (p) {
        if (old && untrack(old)) --g_watch.frees;
        track(p);
    }
    return p;
}

void free(void *p) {
    if (g_watch.active && p) untrack(p);
    __libc_free(p);
}

}  // extern "C"

namespace {

using gridfont_support::TempDir;
using gridfont_support::TgaFile;
using gridfont_support::openFdCount;
using gridfont_support::plainTga;

// What one call left behind.
struct Outcome {
    long allocations = 0;
    long frees = 0;
    long failures = 0;
    bool failedInLibrary = false;
    int leaked = 0;
    bool overflow = false;
    int fdsBefore = 0;
    int fdsAfter = 0;
    size_t glCalls = 0;
};

std::ostream &operator<<(std::ostream &os, const Outcome &o) {
    return os << o.allocations << " allocations, " << o.frees << " frees, " << o.failures << " failed"
              << (o.failedInLibrary ? " (in libgridfont)" : "") << ", " << o.leaked << " leaked, fds "
              << o.fdsBefore << " -> " << o.fdsAfter << ", " << o.glCalls << " GL calls";
}

struct FailPlan {
    long failAt = 0;
    size_t failSize = 0;
    bool libraryOnly = false;
};

constexpr std::int32_t kUntouched = 0x5EED;
constexpr unsigned kTexName = 9;

class FaultInjectionTest : public gridfont_support::LibraryTest {
protected:
    static void SetUpTestSuite() { dl_iterate_phdr(findRanges, nullptr); }

    void SetUp() override {
        LibraryTest::SetUp();
        ASSERT_NE(g_watch.ranges[0].begin, 0u) << "libgridfont not found among the loaded objects";
        ASSERT_NE(g_watch.ranges[1].begin, 0u) << "libc not found among the loaded objects";
        if (!interposed()) GTEST_SKIP() << "malloc cannot be interposed here (running under valgrind?)";
        texFormat = kUntouched;
    }

    // A tool such as valgrind may take malloc over for the whole process:
    // then the C library's own allocations never reach this file.
    static bool interposed() {
        char *copy = nullptr;
        watch({1, 0, false}, [&] { copy = strdup("probe"); });
        const bool failed = copy == nullptr;
        free(copy);
        return failed;
    }

    // Runs `call` inside the watch with the tracer recording (and not
    // forwarding: this executable has no GL context).
    template <class F>
    static Outcome watch(const FailPlan &plan, F call) {
        Outcome o;
        o.fdsBefore = openFdCount();
        gltrace::Scope trace(false);
        Watch &w = g_watch;
        w.failAt = plan.failAt;
        w.failSize = plan.failSize;
        w.failLibraryOnly = plan.libraryOnly;
        w.allocations = w.frees = w.failures = 0;
        w.failedInLibrary = false;
        w.live = 0;
        w.overflow = false;
        w.active = true;
        call();
        w.active = false;
        o.allocations = w.allocations;
        o.frees = w.frees;
        o.failures = w.failures;
        o.failedInLibrary = w.failedInLibrary;
        o.leaked = w.live;
        o.overflow = w.overflow;
        o.glCalls = gltrace::calls().size();
        o.fdsAfter = openFdCount();
        return o;
    }

    void expectClean(const Outcome &o) {
        EXPECT_FALSE(o.overflow) << o;
        EXPECT_EQ(o.leaked, 0) << o;
        EXPECT_EQ(o.fdsAfter, o.fdsBefore) << o;
    }

    // A failed load: the code, nothing left behind, no GL call, texFormat kept.
    void expectFailedLoad(const Outcome &o, int result, int want) {
        EXPECT_EQ(result, want) << o;
        expectClean(o);
        EXPECT_EQ(o.glCalls, 0u) << o;
        EXPECT_EQ(texFormat, kUntouched) << o;
    }

    TempDir dir_;
};

const int kDepths[] = {8, 24, 32};

TEST_F(FaultInjectionTest, PixelBufferAllocationFailingGivesDataError) {
    for (int depth : kDepths) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        const std::string path = plainTga(16, 16, depth).writeTo(dir_, "font.tga");
        const size_t bufferSize = 16 * 16 * static_cast<size_t>(depth / 8);
        int result = 0;
        const Outcome o = watch({0, bufferSize, true}, [&] { result = fontLoadTGA(path.c_str(), kTexName); });
        EXPECT_EQ(o.failures, 1) << o;
        EXPECT_TRUE(o.failedInLibrary) << o;
        expectFailedLoad(o, result, GRIDFONT_ERR_DATA);
    }
}

// Every allocation of a successful load in turn made to fail: the load
// fails as the failing allocation decides (no memory for the file: -13;
// none for the pixels: -17; the stdio buffer: the C library reads
// unbuffered and the load succeeds) and always cleans up.
TEST_F(FaultInjectionTest, EachAllocationOfALoadFailingInTurn) {
    for (int depth : kDepths) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        const std::string path = plainTga(8, 4, depth).writeTo(dir_, "font.tga");
        int result = 0;
        const Outcome full = watch({}, [&] { result = fontLoadTGA(path.c_str(), kTexName); });
        ASSERT_EQ(result, GRIDFONT_OK) << full;
        expectClean(full);
        ASSERT_GE(full.allocations, 2) << "the FILE and the pixel buffer at least: " << full;
        EXPECT_EQ(full.frees, full.allocations) << full;

        bool sawLibraryFailure = false;
        for (long n = 1; n <= full.allocations; ++n) {
            SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(full.allocations));
            texFormat = kUntouched;
            const Outcome o = watch({n, 0, false}, [&] { result = fontLoadTGA(path.c_str(), kTexName); });
            EXPECT_EQ(o.failures, 1) << o;
            expectClean(o);
            if (o.failedInLibrary) {
                sawLibraryFailure = true;
                expectFailedLoad(o, result, GRIDFONT_ERR_DATA);
            } else if (result != GRIDFONT_OK) {
                expectFailedLoad(o, result, GRIDFONT_ERR_OPEN);
            }
        }
        EXPECT_TRUE(sawLibraryFailure) << "the pixel buffer was never among the allocations";
    }
}

TEST_F(FaultInjectionTest, TruncatedFileGivesDataError) {
    const struct {
        const char *name;
        long keep;  // bytes of the file kept
    } cases[] = {
        {"one byte short", 18 + 4 * 4 * 4 - 1},
        {"half the pixels", 18 + 4 * 4 * 2},
        {"header only", 18},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TgaFile file = plainTga(4, 4, 32);
        file.truncateTo = c.keep;
        const std::string path = file.writeTo(dir_, "short.tga");
        int result = 0;
        const Outcome o = watch({}, [&] { result = fontLoadTGA(path.c_str(), kTexName); });
        expectFailedLoad(o, result, GRIDFONT_ERR_DATA);
        EXPECT_EQ(o.frees, o.allocations) << o;
    }
}

// A pipe is no font file, even when it is named like one: the load is
// refused before a byte is read. Read as a stream, a pipe that ends before
// the pixels do gives no buffer.
TEST_F(FaultInjectionTest, PipeIsRefusedAndAPipeStreamEndingEarlyGivesNull) {
    const gridfont_support::Bytes bytes = plainTga(4, 4, 32).bytes();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    const std::string path = "/proc/self/fd/" + std::to_string(fds[0]);
    int result = 0;
    const Outcome refused = watch({}, [&] { result = fontLoadTGA(path.c_str(), kTexName); });
    expectFailedLoad(refused, result, GRIDFONT_ERR_OPEN);
    close(fds[1]);
    std::vector<unsigned char> left(bytes.size() + 1);
    EXPECT_EQ(read(fds[0], left.data(), left.size()), static_cast<ssize_t>(bytes.size()))
        << "the refused load read from the pipe";
    close(fds[0]);

    ASSERT_EQ(pipe(fds), 0);
    ASSERT_EQ(write(fds[1], bytes.data(), 20), 20);
    close(fds[1]);
    FILE *stream = fdopen(fds[0], "rb");
    ASSERT_NE(stream, nullptr);
    setvbuf(stream, nullptr, _IONBF, 0);
    unsigned char *pixels = reinterpret_cast<unsigned char *>(1);
    const Outcome o = watch({}, [&] { pixels = fontGetData(stream, 16, 32); });
    fclose(stream);
    EXPECT_EQ(pixels, nullptr) << o;
    expectClean(o);
    EXPECT_EQ(texFormat, kUntouched);
}

// A stream whose reads fail after `good` bytes.
struct ErrorCookie {
    size_t good;
    size_t served = 0;
};

ssize_t erroringRead(void *cookie, char *buf, size_t size) {
    auto *c = static_cast<ErrorCookie *>(cookie);
    if (c->served >= c->good) {
        errno = EIO;
        return -1;
    }
    const size_t n = std::min(size, c->good - c->served);
    std::memset(buf, 0x42, n);
    c->served += n;
    return static_cast<ssize_t>(n);
}

TEST_F(FaultInjectionTest, ReadErrorInTheReadersGivesNull) {
    for (int depth : kDepths) {
        for (size_t good : {size_t{0}, size_t{7}, size_t{63}}) {
            SCOPED_TRACE("depth " + std::to_string(depth) + ", error after " + std::to_string(good) + " bytes");
            ErrorCookie cookie{good};
            cookie_io_functions_t io{};
            io.read = erroringRead;
            FILE *stream = fopencookie(&cookie, "r", io);
            ASSERT_NE(stream, nullptr);
            setvbuf(stream, nullptr, _IONBF, 0);  // no stdio buffer to outlive the watch
            unsigned char *pixels = reinterpret_cast<unsigned char *>(1);
            const Outcome o = watch({}, [&] { pixels = fontGetData(stream, 64, depth); });
            fclose(stream);
            EXPECT_EQ(pixels, nullptr) << o;
            expectClean(o);
            EXPECT_EQ(texFormat, kUntouched);
        }
    }
}

// The readers' own allocation failing, asked directly on a stream that has
// the data: null, nothing read into a block that is then lost.
TEST_F(FaultInjectionTest, ReaderAllocationFailingGivesNull) {
    std::vector<unsigned char> data(256, 0x42);
    for (int depth : kDepths) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        FILE *stream = fmemopen(data.data(), data.size(), "rb");
        ASSERT_NE(stream, nullptr);
        setvbuf(stream, nullptr, _IONBF, 0);
        unsigned char *pixels = reinterpret_cast<unsigned char *>(1);
        const Outcome o = watch({0, 16 * static_cast<size_t>(depth / 8), true},
                                [&] { pixels = fontGetData(stream, 16, depth); });
        fclose(stream);
        EXPECT_EQ(pixels, nullptr) << o;
        EXPECT_EQ(o.failures, 1) << o;
        expectClean(o);
        EXPECT_EQ(texFormat, kUntouched);
    }
}

}  // namespace
