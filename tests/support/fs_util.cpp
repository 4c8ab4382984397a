/*
 * Counts open descriptors through /proc and the opens of a file through inotify. An OpenWatch
 * queues events from its construction on; opens() drains that queue, so each call counts only what
 * came since the last.
 */
#include "fs_util.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace gridfont_support {

int openFdCount() {
    DIR *d = opendir("/proc/self/fd");
    if (!d) return -1;
    int n = 0;
    while (const dirent *e = readdir(d))
        if (e->d_name[0] != '.') ++n;
    closedir(d);
    return n - 1;  // the directory stream's own descriptor
}

OpenWatch::OpenWatch(const std::string &path) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0) wd_ = inotify_add_watch(fd_, path.c_str(), IN_OPEN);
}

OpenWatch::~OpenWatch() {
    if (fd_ >= 0) close(fd_);
}

int OpenWatch::opens() {
    if (!ok()) return -1;
    int n = 0;
    alignas(inotify_event) char buf[4096];
    for (;;) {
        // The descriptor is non-blocking, so an empty queue makes read fail instead of waiting,
        // which ends the loop.
        const ssize_t got = read(fd_, buf, sizeof buf);
        if (got <= 0) break;
        for (ssize_t off = 0; off < got;) {
            const auto *ev = reinterpret_cast<const inotify_event *>(buf + off);
            if (ev->mask & IN_OPEN) ++n;
            off += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        }
    }
    return n;
}

}  // namespace gridfont_support
