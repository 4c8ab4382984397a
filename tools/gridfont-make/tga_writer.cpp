#include "tga_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace gridfont_make {
namespace {

void put16(std::vector<std::uint8_t> &out, std::size_t at, int value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

std::string directoryOf(const std::string &path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string baseNameOf(const std::string &path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Closes and removes the temporary file unless it was handed over by rename.
class TempFile {
public:
    explicit TempFile(std::string pattern) : path_(std::move(pattern)) {
        fd_ = ::mkstemp(path_.data());
        if (fd_ < 0) path_.clear();
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    int fd() const { return fd_; }
    const std::string &path() const { return path_; }
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void released() { path_.clear(); }

private:
    std::string path_;
    int fd_ = -1;
};

std::string failure(const char *what, const std::string &path) {
    return std::string("cannot write output '") + path + "': " + what + ": " + std::strerror(errno);
}

}  // namespace

std::vector<std::uint8_t> encodeTga(const GlyphImage &image, int depth) {
    const std::size_t bytesPerPixel = depth == 32 ? 4 : 1;
    const std::size_t w = static_cast<std::size_t>(image.width);
    const std::size_t h = static_cast<std::size_t>(image.height);
    std::vector<std::uint8_t> out(18 + w * h * bytesPerPixel, 0);
    out[2] = depth == 32 ? 2 : 3;  // uncompressed true-colour / grey
    put16(out, 12, image.width);
    put16(out, 14, image.height);
    out[16] = static_cast<std::uint8_t>(depth);
    // Descriptor: bit 5 clear (rows bottom-up), alpha bits 8 for BGRA.
    out[17] = depth == 32 ? 8 : 0;

    std::size_t at = 18;
    for (std::size_t fileRow = 0; fileRow < h; ++fileRow) {
        // TGA stores the bottom row of the picture first.
        const int y = static_cast<int>(h - 1 - fileRow);
        const int cellRow = y / image.cellSize;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t a = image.coverage[static_cast<std::size_t>(y) * w + x];
            if (bytesPerPixel == 1) {
                out[at++] = a;
                continue;
            }
            // White in every pixel of a glyph's cell, so that linear filtering
            // at the edge of the ink does not blend in a dark colour.
            const std::size_t code = static_cast<std::size_t>(cellRow * image.cols) +
                                     x / static_cast<std::size_t>(image.cellSize);
            const std::uint8_t white = image.hasGlyph[code] ? 255 : 0;
            out[at++] = white;
            out[at++] = white;
            out[at++] = white;
            out[at++] = a;
        }
    }
    return out;
}

bool writeFileAtomically(const std::string &path, const std::vector<std::uint8_t> &bytes, std::string &error) {
    const std::string dir = directoryOf(path);
    const std::string base = baseNameOf(path);
    if (base.empty()) {
        error = "cannot write output '" + path + "': it names a directory";
        return false;
    }
    TempFile temp(dir + "/." + base + ".XXXXXX");
    if (temp.fd() < 0) {
        error = failure("cannot create a file in its directory", path);
        return false;
    }
    // mkstemp makes the file private; give it the permissions a plain create
    // would have.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(temp.fd(), static_cast<mode_t>(0666) & ~mask) != 0) {
        error = failure("cannot set its permissions", path);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(temp.fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = failure("write failed", path);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(temp.fd()) != 0) {
        error = failure("fsync failed", path);
        return false;
    }
    if (!temp.close()) {
        error = failure("close failed", path);
        return false;
    }
    if (::rename(temp.path().c_str(), path.c_str()) != 0) {
        error = failure("cannot move the finished file into place", path);
        return false;
    }
    temp.released();
    return true;
}

}  // namespace gridfont_make
