// What the host's context offers beyond GL 1.1: its version, and entry
// points taken from the host process by name, like the others.
#ifndef GRIDFONT_GL_VERSION_H
#define GRIDFONT_GL_VERSION_H

#include <cstring>

namespace gridfont {

struct GLVersion {
    int major, minor;
    bool atLeast(int ma, int mi) const { return major > ma || (major == ma && minor >= mi); }
};

// The current context's version; 1.1 when GL_VERSION cannot be read.
GLVersion glVersion();
// Whether a context is current: GL answers GL_VERSION.
bool glContextCurrent();

void *hostSymbol(const char *name);

// An entry point of the host process by name, or null.
template <class F>
F hostEntryPoint(const char *name) {
    void *p = hostSymbol(name);
    F f;
    static_assert(sizeof f == sizeof p, "function and object pointers differ");
    std::memcpy(&f, &p, sizeof f);
    return f;
}

// The same, looked up once it has been found: `slot` keeps it (a lookup
// that finds nothing is tried again next time, as a host may load its GL
// later).
template <class F>
F cachedEntryPoint(F &slot, const char *name) {
    if (slot == nullptr) slot = hostEntryPoint<F>(name);
    return slot;
}

}  // namespace gridfont

#endif
