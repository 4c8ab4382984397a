// A private directory for a test's files.
#ifndef GRIDFONT_SUPPORT_TEMP_DIR_H
#define GRIDFONT_SUPPORT_TEMP_DIR_H

#include <cstdint>
#include <string>
#include <vector>

namespace gridfont_support {

using Bytes = std::vector<std::uint8_t>;

// Made under $TMPDIR (or /tmp) and removed with everything in it when the
// object goes away, sub-directories whose permissions a test took away
// included.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;

    const std::string &path() const { return path_; }
    std::string file(const std::string &name) const { return path_ + "/" + name; }
    // Writes `bytes` to <dir>/<name> and returns the full path.
    std::string write(const std::string &name, const Bytes &bytes) const;
    // The names in the directory, sorted.
    std::vector<std::string> entries() const;

private:
    std::string path_;
};

}  // namespace gridfont_support

#endif
