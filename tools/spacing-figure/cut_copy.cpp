/*
 * Copies the font's first pixelsEnd bytes into a uniquely named temporary file. path_ is set only
 * once every byte is written and close has succeeded, so a non-empty path means a complete copy,
 * and the destructor unlinks nothing otherwise.
 */
#include "cut_copy.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace spacing_figure {

CutCopy::CutCopy(const gridfont_common::FontFile &font) {
    const char *tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/gridfont-cut-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        error_ = "cannot make a temporary file: " + std::string(std::strerror(errno));
        return;
    }
    std::size_t written = 0;
    // write may take fewer bytes than asked, so each pass resumes after those already written.
    while (written < font.pixelsEnd) {
        const ssize_t n = ::write(fd, font.bytes.data() + written, font.pixelsEnd - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    const bool closed = ::close(fd) == 0;
    if (written != font.pixelsEnd || !closed) {
        error_ = "cannot write '" + pattern + "'";
        ::unlink(pattern.c_str());
        return;
    }
    path_ = pattern;
}

CutCopy::~CutCopy() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace spacing_figure
