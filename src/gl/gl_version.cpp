/*
 * Parses the context's GL version string and looks symbols up by name in the running process.
 */
#include "gl/gl_version.h"

#include <dlfcn.h>

#include "gl/gl_api.h"

namespace gridfont {

GLVersion glVersion() {
    const auto *s = reinterpret_cast<const char *>(glGetString(GL_VERSION));
    GLVersion v{1, 1};
    if (s == nullptr) return v;
    int major = 0, minor = 0;
    // From 100 on, further digits are skipped, so no length overflows: 12345 gives 123.
    for (; *s >= '0' && *s <= '9'; ++s) major = major < 100 ? major * 10 + (*s - '0') : major;
    if (*s == '.') {
        for (++s; *s >= '0' && *s <= '9'; ++s) minor = minor < 100 ? minor * 10 + (*s - '0') : minor;
    }
    // A string that starts with no digit leaves major 0 and keeps 1.1.
    if (major > 0) v = {major, minor};
    return v;
}

bool glContextCurrent() { return glGetString(GL_VERSION) != nullptr; }

void *hostSymbol(const char *name) { return dlsym(RTLD_DEFAULT, name); }

}  // namespace gridfont
