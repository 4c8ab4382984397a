// File-system probes for the loader tests.
#ifndef GRIDFONT_SUPPORT_FS_UTIL_H
#define GRIDFONT_SUPPORT_FS_UTIL_H

#include <string>

namespace gridfont_support {

// Entries of /proc/self/fd: the number of open file descriptors.
int openFdCount();

// Counts the opens of one file while it lives (inotify IN_OPEN).
class OpenWatch {
public:
    explicit OpenWatch(const std::string &path);
    ~OpenWatch();
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    bool ok() const { return fd_ >= 0 && wd_ >= 0; }
    int opens();  // opens seen since the last call

private:
    int fd_ = -1;
    int wd_ = -1;
};

}  // namespace gridfont_support

#endif
