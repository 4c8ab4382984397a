/*
 * Looks a font up by file name in directories relative to the running executable, then in a fixed
 * installed one, and returns the first regular file. Starting from the executable makes the
 * relative places independent of the working directory.
 */
#include "font_path.h"

#include <limits.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cstdlib>

namespace gridfont_demo {
namespace {

// Set by the build: the fonts' directory relative to this executable in the
// build tree and in an installed tree, and its absolute installed path.
#ifndef GRIDFONT_DEMO_FONTS_FROM_BUILD_EXE
#define GRIDFONT_DEMO_FONTS_FROM_BUILD_EXE "../../share/gridfont"
#endif
#ifndef GRIDFONT_DEMO_FONTS_FROM_INSTALLED_EXE
#define GRIDFONT_DEMO_FONTS_FROM_INSTALLED_EXE "../share/gridfont"
#endif
#ifndef GRIDFONT_DEMO_FONTS_INSTALLED
#define GRIDFONT_DEMO_FONTS_INSTALLED "/usr/local/share/gridfont"
#endif

std::string executableDirectory() {
    char buffer[PATH_MAX];
    // readlink() adds no terminating zero, so the string is built from the length n. On failure
    // the result is empty and fontCandidates() leaves out the relative places.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return {};
    const std::string exe(buffer, static_cast<std::size_t>(n));
    const std::size_t slash = exe.find_last_of('/');
    return slash == std::string::npos ? std::string() : exe.substr(0, slash);
}

bool isFile(const std::string &path) {
    struct stat st {};
    // stat() follows symbolic links, so a link to a font counts, but a directory does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

std::vector<std::string> fontCandidates(const std::string &name) {
    std::vector<std::string> out;
    const std::string dir = executableDirectory();
    if (!dir.empty()) {
        out.push_back(dir + "/" GRIDFONT_DEMO_FONTS_FROM_BUILD_EXE "/" + name);
        // With the default macro, an executable in /opt/bin gives "/opt/bin/../share/gridfont/"
        // plus the name.
        out.push_back(dir + "/" GRIDFONT_DEMO_FONTS_FROM_INSTALLED_EXE "/" + name);
    }
    out.push_back(GRIDFONT_DEMO_FONTS_INSTALLED "/" + name);
    return out;
}

std::string findFont(const std::string &name) {
    for (const std::string &path : fontCandidates(name)) {
        if (!isFile(path)) continue;
        char resolved[PATH_MAX];
        // Resolves ".." and links; if that fails, the unresolved path still names the file found.
        return ::realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
    }
    return {};
}

}  // namespace gridfont_demo
