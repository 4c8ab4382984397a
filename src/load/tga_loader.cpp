// Uncompressed TGA images (types 2 and 3; 8, 24 or 32 bits; power-of-two
// sides from 2 to 512) into one GL texture.
#include <climits>
#include <cstring>

#include "gl_api.h"
#include "gridfont.h"
#include "load/pixel_buffer.h"
#include "load/red_blue.h"

namespace {

constexpr int kHeaderSize = 18;

// Descriptor bits that say where the first stored pixel lies.
constexpr unsigned kRightToLeft = 0x10;
constexpr unsigned kTopDown = 0x20;

struct TgaHeader {
    unsigned idLength;
    unsigned colorMapType;
    unsigned imageType;
    int width;
    int height;
    int depth;
    unsigned descriptor;
};

TgaHeader parseHeader(const unsigned char (&h)[kHeaderSize]) {
    TgaHeader t{};
    t.idLength = h[0];
    t.colorMapType = h[1];
    t.imageType = h[2];
    t.width = h[12] + 256 * h[13];
    t.height = h[14] + 256 * h[15];
    t.depth = h[16];
    t.descriptor = h[17];
    return t;
}

// One routine for the three readers: read `pixels` pixels of `bpp` bytes,
// swap blue and red where there are colours, and name the GL format.
unsigned char *readPixels(std::FILE *file, int pixels, int bpp, GLint format) {
    if (file == nullptr || pixels <= 0 || pixels > INT_MAX / bpp) return nullptr;
    const size_t n = static_cast<size_t>(pixels) * static_cast<size_t>(bpp);
    gridfont::Pixels buffer(static_cast<unsigned char *>(std::malloc(n)));
    if (!buffer) return nullptr;
    if (std::fread(buffer.get(), 1, n, file) != n) return nullptr;
    if (bpp == 4) gridfont::swapRedBlue4(buffer.get(), static_cast<size_t>(pixels));
    if (bpp == 3) gridfont::swapRedBlue3(buffer.get(), static_cast<size_t>(pixels));
    texFormat = format;
    return buffer.release();
}

// Rows are stored top-down or right-to-left when the descriptor says so;
// turn them so that the first row in memory is the picture's bottom row,
// read left to right, as GL takes it.
void makeUpright(unsigned char *data, int width, int height, int bpp, unsigned descriptor) {
    const size_t row = static_cast<size_t>(width) * static_cast<size_t>(bpp);
    if (descriptor & kTopDown) {
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            unsigned char *a = data + static_cast<size_t>(top) * row;
            unsigned char *b = data + static_cast<size_t>(bottom) * row;
            for (size_t k = 0; k < row; ++k) {
                const unsigned char t = a[k];
                a[k] = b[k];
                b[k] = t;
            }
        }
    }
    if (descriptor & kRightToLeft) {
        for (int y = 0; y < height; ++y) {
            unsigned char *r = data + static_cast<size_t>(y) * row;
            for (int left = 0, right = width - 1; left < right; ++left, --right) {
                unsigned char *a = r + static_cast<size_t>(left) * static_cast<size_t>(bpp);
                unsigned char *b = r + static_cast<size_t>(right) * static_cast<size_t>(bpp);
                for (int k = 0; k < bpp; ++k) {
                    const unsigned char t = a[k];
                    a[k] = b[k];
                    b[k] = t;
                }
            }
        }
    }
}

}  // namespace

int fontCheckSize(int dimension) {
    // Exactly the powers of two from 2 to 512.
    return dimension >= 2 && dimension <= 512 && (dimension & (dimension - 1)) == 0;
}

unsigned char *fontGetRGBA(FILE *file, int pixels) { return readPixels(file, pixels, 4, GL_RGBA); }
unsigned char *fontGetRGB(FILE *file, int pixels) { return readPixels(file, pixels, 3, GL_RGB); }
unsigned char *fontGetGray(FILE *file, int pixels) { return readPixels(file, pixels, 1, GL_ALPHA); }

unsigned char *fontGetData(FILE *file, int pixels, int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 32: return fontGetRGBA(file, pixels);
        case 24: return fontGetRGB(file, pixels);
        case 8: return fontGetGray(file, pixels);
        default: return nullptr;
    }
}

int fontLoadTGA(const char *path, unsigned int texName) {
    // Read-only: the loader never writes, and fonts often live in read-only places.
    gridfont::File file(path != nullptr ? std::fopen(path, "rb") : nullptr);
    if (!file) return GRIDFONT_ERR_OPEN;

    unsigned char raw[kHeaderSize];
    if (std::fread(raw, 1, kHeaderSize, file.get()) != kHeaderSize) return GRIDFONT_ERR_KIND;
    const TgaHeader h = parseHeader(raw);

    if (h.colorMapType != 0 || (h.imageType != 2 && h.imageType != 3)) return GRIDFONT_ERR_KIND;
    if (!fontCheckSize(h.width) || !fontCheckSize(h.height)) return GRIDFONT_ERR_SIZE;
    if (h.depth != 32 && h.depth != 24 && h.depth != 8) return GRIDFONT_ERR_DEPTH;

    // The image-ID field sits between the header and the pixels.
    if (h.idLength != 0 && std::fseek(file.get(), static_cast<long>(h.idLength), SEEK_CUR) != 0) {
        return GRIDFONT_ERR_DATA;
    }
    gridfont::Pixels data(fontGetData(file.get(), h.width * h.height, h.depth));
    file.reset();  // closed before any GL call, whatever the read gave
    if (!data) return GRIDFONT_ERR_DATA;

    makeUpright(data.get(), h.width, h.height, h.depth / 8, h.descriptor);

    glBindTexture(GL_TEXTURE_2D, texName);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    glTexImage2D(GL_TEXTURE_2D, 0, texFormat, h.width, h.height, 0, static_cast<GLenum>(texFormat),
                 GL_UNSIGNED_BYTE, data.get());
    return GRIDFONT_OK;
}
