// Helpers shared by the fuzz targets and the seed generator.
#ifndef GRIDFONT_FUZZ_UTIL_H
#define GRIDFONT_FUZZ_UTIL_H

#include <dirent.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRIDFONT_FUZZ_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define GRIDFONT_FUZZ_ASAN 1
#endif

#ifdef GRIDFONT_FUZZ_ASAN
// The sanitizer allocator's interface, declared here: GCC ships no header
// for it, though its libasan has it as clang's does.
extern "C" int __sanitizer_get_ownership(const volatile void *p);
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void *p);
#endif

namespace fuzzutil {

inline std::uint32_t le32(const std::uint8_t *p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

inline std::int32_t le32s(const std::uint8_t *p) {
    const std::uint32_t u = le32(p);
    std::int32_t s;
    std::memcpy(&s, &u, sizeof s);
    return s;
}

inline void putLe32(std::uint8_t *p, std::int32_t v) {
    std::uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Entries of /proc/self/fd: open file descriptors, the directory's own
// descriptor not counted.
inline int openFds() {
    DIR *d = opendir("/proc/self/fd");
    if (d == nullptr) return -1;
    int n = 0;
    while (const dirent *e = readdir(d)) n += e->d_name[0] != '.';
    closedir(d);
    return n - 1;
}

// The size of the heap block that starts at p as it was asked for, where the
// build can tell (AddressSanitizer records it); 0 for a pointer that is not
// the start of a live block, -1 when the build cannot tell.
inline long long allocatedSize(const void *p) {
#ifdef GRIDFONT_FUZZ_ASAN
    if (!__sanitizer_get_ownership(p)) return 0;
    return static_cast<long long>(__sanitizer_get_allocated_size(p));
#else
    (void)p;
    return -1;
#endif
}

// Text of `n` bytes up to the first NUL, copied into a heap block of exactly
// its length plus the terminator, so that AddressSanitizer catches any read
// past the NUL. Free with std::free.
inline char *exactString(const std::uint8_t *data, std::size_t n, std::size_t *length) {
    const void *nul = std::memchr(data, 0, n);
    const std::size_t len = nul ? static_cast<std::size_t>(static_cast<const std::uint8_t *>(nul) - data) : n;
    char *s = static_cast<char *>(std::malloc(len + 1));
    if (s == nullptr) std::abort();
    if (len) std::memcpy(s, data, len);
    s[len] = '\0';
    *length = len;
    return s;
}

}  // namespace fuzzutil

#endif
