/*
 * Encodes a glyph image as TGA bytes in memory and puts finished bytes on disk in one step.
 * encodeTga lays down header and pixels, then has appendDeveloperField add the metrics, directory
 * and footer, whose offsets count from the start of the vector. writeFileAtomically knows nothing
 * of the format; its TempFile cleans up on every early return until the rename has succeeded.
 */
#include "tga_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "load/metrics_format.h"
#include "metrics_block.h"

namespace gridfont_make {
namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kDirectorySize = 2 + 10;  // the tag count, one tag
constexpr std::size_t kFooterSize = 26;
// The footer's last 18 bytes: "TRUEVISION-XFILE", '.', NUL.
constexpr char kSignature[18] = "TRUEVISION-XFILE.";

// Little-endian, as TGA wants it: 0x0123 is stored as 0x23, 0x01. It writes by index and does not
// grow the vector, so both bytes must already exist.
void put16(std::vector<std::uint8_t> &out, std::size_t at, unsigned value) {
    out[at] = static_cast<std::uint8_t>(value & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

void put32(std::vector<std::uint8_t> &out, std::size_t at, std::uint32_t value) {
    put16(out, at, value & 0xFFFF);
    put16(out, at + 2, value >> 16);
}

// The temporary file is made here because rename cannot cross file systems. "out/a.tga" gives
// "out", and a bare name gives ".".
std::string directoryOf(const std::string &path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Empty for a path that ends in a slash, which writeFileAtomically refuses.
std::string baseNameOf(const std::string &path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Closes and removes the temporary file unless it was handed over by rename.
class TempFile {
public:
    explicit TempFile(std::string pattern) : path_(std::move(pattern)) {
        // mkstemp replaces the X's in place, so path_ then holds the real name. On failure it is
        // cleared, leaving the destructor nothing to unlink.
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
        // Forgotten before the close, even one that fails, so that the destructor cannot close the
        // same number again.
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void released() { path_.clear(); }

private:
    std::string path_;
    int fd_ = -1;
};

// Reads errno, so call it straight after the failing call, before anything else can change it.
std::string failure(const char *what, const std::string &path) {
    return std::string("cannot write output '") + path + "': " + what + ": " + std::strerror(errno);
}

}  // namespace

std::vector<std::uint8_t> encodeTga(const GlyphImage &image, int depth) {
    // Every depth other than 32 is laid out as one grey byte per pixel.
    const std::size_t bytesPerPixel = depth == 32 ? 4 : 1;
    const std::size_t w = static_cast<std::size_t>(image.width);
    const std::size_t h = static_cast<std::size_t>(image.height);
    std::vector<std::uint8_t> out(kHeaderSize + w * h * bytesPerPixel, 0);
    out[2] = depth == 32 ? 2 : 3;  // uncompressed true-colour / grey
    // The header holds 16 bits for each side, so width and height must stay below 65536.
    put16(out, 12, static_cast<unsigned>(image.width));
    put16(out, 14, static_cast<unsigned>(image.height));
    out[16] = static_cast<std::uint8_t>(depth);
    // Descriptor: bit 5 clear (rows bottom-up), alpha bits 8 for BGRA.
    out[17] = depth == 32 ? 8 : 0;

    std::size_t at = kHeaderSize;
    for (std::size_t fileRow = 0; fileRow < h; ++fileRow) {
        // TGA stores the bottom row of the picture first.
        const int y = static_cast<int>(h - 1 - fileRow);
        // y counts from the top, as the codes do. With 16 columns of 16 x 32 cells, pixel (20,
        // 130) is in cell row 4, column 1: code 65.
        const int cellRow = y / image.cellHeight;
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t a = image.texels[static_cast<std::size_t>(y) * w + x];
            if (bytesPerPixel == 1) {
                out[at++] = a;
                continue;
            }
            // White in every pixel of a glyph's cell, so that linear filtering
            // at the edge of the ink does not blend in a dark colour.
            const std::size_t code = static_cast<std::size_t>(cellRow * image.cols) +
                                     x / static_cast<std::size_t>(image.cellWidth);
            const std::uint8_t white = image.metrics.codes[code].hasGlyph ? 255 : 0;
            out[at++] = white;
            out[at++] = white;
            out[at++] = white;
            out[at++] = a;
        }
    }
    // Only after the last pixel, since the current size becomes the field's offset.
    appendDeveloperField(out, gridfont::metrics_format::kTag, metrics_block::encode(image));
    return out;
}

// A 20-byte field added to a 100-byte file lies at 100, the directory at 120 and the footer at
// 132; the file ends at 158.
void appendDeveloperField(std::vector<std::uint8_t> &file, unsigned tag, const std::vector<std::uint8_t> &field) {
    const std::size_t fieldAt = file.size();
    file.insert(file.end(), field.begin(), field.end());
    const std::size_t directoryAt = file.size();
    file.resize(directoryAt + kDirectorySize + kFooterSize, 0);
    put16(file, directoryAt, 1);  // one tag
    put16(file, directoryAt + 2, tag);
    put32(file, directoryAt + 4, static_cast<std::uint32_t>(fieldAt));
    put32(file, directoryAt + 8, static_cast<std::uint32_t>(field.size()));
    const std::size_t footerAt = directoryAt + kDirectorySize;
    put32(file, footerAt, 0);  // no extension area
    put32(file, footerAt + 4, static_cast<std::uint32_t>(directoryAt));
    // Readers find the footer by this signature in the file's last bytes, so nothing may be
    // appended after it.
    std::memcpy(file.data() + footerAt + 8, kSignature, sizeof kSignature);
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
    // The umask can only be read by setting it, hence the two calls above. A mask of 022 gives
    // 0644.
    if (::fchmod(temp.fd(), static_cast<mode_t>(0666) & ~mask) != 0) {
        error = failure("cannot set its permissions", path);
        return false;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than asked, so each round goes on from done.
        const ssize_t n = ::write(temp.fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = failure("write failed", path);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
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
    // The temporary name is gone after the rename, so the destructor must not unlink it.
    temp.released();
    return true;
}

}  // namespace gridfont_make
