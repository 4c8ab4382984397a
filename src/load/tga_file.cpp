#include "load/tga_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "gridfont.h"
#include "load/pixels.h"

namespace gridfont {
namespace {

constexpr int kHeaderSize = 18;

// Descriptor bits that say where the first stored pixel lies.
constexpr unsigned kRightToLeft = 0x10;
constexpr unsigned kTopDown = 0x20;

}  // namespace

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer before it is
// refused; on a regular file it has no effect.
File openFontFile(const char *path) {
    if (path == nullptr) return nullptr;
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    std::FILE *file = ::fdopen(fd, "rb");
    if (file == nullptr) ::close(fd);
    return File(file);
}

PixelBuffer readPixels(std::FILE *file, int pixels, int bpp, bool redFirst) {
    if (file == nullptr || pixels <= 0 || pixels > INT_MAX / bpp) return nullptr;
    const size_t n = static_cast<size_t>(pixels) * static_cast<size_t>(bpp);
    PixelBuffer buffer(static_cast<unsigned char *>(std::malloc(n)));
    if (!buffer) return nullptr;
    if (std::fread(buffer.get(), 1, n, file) != n) return nullptr;
    if (redFirst) swapRedBlue(buffer.get(), static_cast<size_t>(pixels), bpp);
    return buffer;
}

// The header is checked in full before anything else is read; a file
// shorter than the header is no TGA at all.
int readTga(std::FILE *file, TgaImage &image, long &dataEnd) {
    unsigned char h[kHeaderSize];
    if (std::fread(h, 1, kHeaderSize, file) != kHeaderSize) return GRIDFONT_ERR_KIND;
    const unsigned idLength = h[0], colorMapType = h[1], imageType = h[2];
    const int width = h[12] + 256 * h[13], height = h[14] + 256 * h[15], depth = h[16];
    const unsigned descriptor = h[17];

    if (colorMapType != 0 || (imageType != 2 && imageType != 3)) return GRIDFONT_ERR_KIND;
    if (!acceptedSide(width) || !acceptedSide(height)) return GRIDFONT_ERR_SIZE;
    if (depth != 32 && depth != 24 && depth != 8) return GRIDFONT_ERR_DEPTH;

    // The image-ID field sits between the header and the pixels.
    if (idLength != 0 && std::fseek(file, static_cast<long>(idLength), SEEK_CUR) != 0) return GRIDFONT_ERR_DATA;
    const int bpp = depth / 8;
    PixelBuffer data = readPixels(file, width * height, bpp, false);
    if (!data) return GRIDFONT_ERR_DATA;
    makeUpright(data.get(), width, height, bpp, (descriptor & kTopDown) != 0, (descriptor & kRightToLeft) != 0);

    image.data = std::move(data);
    image.width = width;
    image.height = height;
    image.bpp = bpp;
    image.format = formatOfDepth(depth);
    image.blueFirst = bpp != 1;
    dataEnd = kHeaderSize + static_cast<long>(idLength) + static_cast<long>(width) * height * bpp;
    return GRIDFONT_OK;
}

}  // namespace gridfont
