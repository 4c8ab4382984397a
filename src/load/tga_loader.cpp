// Uncompressed TGA images (types 2 and 3; 8, 24 or 32 bits; power-of-two
// sides from 2 to 512) into one GL texture.
#include <climits>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "gl_api.h"
#include "gridfont.h"
#include "load/pixel_buffer.h"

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

// The blue-red exchange runs over the whole image right after the read, so
// it is written for the compiler to vectorise: pixels are taken as 32-bit
// words (copied in and out with memcpy, so alignment never matters) in
// blocks of a fixed size, the block loop having a trip count that is a
// multiple of any vector width; a scalar loop does the rest. The word forms
// assume little-endian byte order; elsewhere the plain byte loop is used.
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr bool kWordSwaps = true;
#else
constexpr bool kWordSwaps = false;
#endif

void swapBytes02(unsigned char *p, size_t pixels, size_t bpp) {
    for (const unsigned char *end = p + pixels * bpp; p != end; p += bpp) {
        const unsigned char b = p[0];
        p[0] = p[2];
        p[2] = b;
    }
}

inline uint32_t loadWord(const unsigned char *p) {
    uint32_t x;
    std::memcpy(&x, p, sizeof x);
    return x;
}
inline void storeWord(unsigned char *p, uint32_t x) { std::memcpy(p, &x, sizeof x); }

// Bytes 0 and 2 of a little-endian word exchanged, bytes 1 and 3 kept.
inline uint32_t swapWord02(uint32_t x) {
    return (x & 0xFF00FF00u) | ((x >> 16) & 0xFFu) | ((x & 0xFFu) << 16);
}

void swapRedBlue4(unsigned char *p, size_t pixels) {
    if (!kWordSwaps) return swapBytes02(p, pixels, 4);
    constexpr size_t kBlock = 16;  // pixels per block
    size_t i = 0;
    for (; pixels - i >= kBlock; i += kBlock) {
        unsigned char *b = p + 4 * i;
        for (size_t k = 0; k < kBlock; ++k) storeWord(b + 4 * k, swapWord02(loadWord(b + 4 * k)));
    }
    swapBytes02(p + 4 * i, pixels - i, 4);
}

// 3-byte pixels: words do not fit them, and GCC does not vectorise the
// byte loop, so with SSE2 (always there on x86_64, and required by the
// i386 build) 16 pixels are done as three 16-byte vectors. Within such a
// 48-byte run, byte i takes byte i + 2 when i % 3 == 0 and byte i - 2 when
// i % 3 == 2, and no byte reaches outside the run.
#if defined(__SSE2__)
void swapRedBlue3(unsigned char *p, size_t pixels) {
    alignas(16) static const unsigned char kMasks[3][48] = {
        {0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0,
         0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0},
        {0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0,
         0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0},
        {0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF,
         0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF, 0, 0, 0xFF},
    };
    auto mask = [](int which, int part) {
        return _mm_load_si128(reinterpret_cast<const __m128i *>(kMasks[which] + 16 * part));
    };
    const __m128i from2[3] = {mask(0, 0), mask(0, 1), mask(0, 2)};  // takes byte i + 2
    const __m128i keep[3] = {mask(1, 0), mask(1, 1), mask(1, 2)};
    const __m128i from0[3] = {mask(2, 0), mask(2, 1), mask(2, 2)};  // takes byte i - 2
    constexpr size_t kRun = 16;  // pixels
    size_t i = 0;
    for (; pixels - i >= kRun; i += kRun) {
        __m128i *q = reinterpret_cast<__m128i *>(p + 3 * i);
        const __m128i v0 = _mm_loadu_si128(q), v1 = _mm_loadu_si128(q + 1), v2 = _mm_loadu_si128(q + 2);
        const __m128i up0 = _mm_or_si128(_mm_srli_si128(v0, 2), _mm_slli_si128(v1, 14));
        const __m128i up1 = _mm_or_si128(_mm_srli_si128(v1, 2), _mm_slli_si128(v2, 14));
        const __m128i up2 = _mm_srli_si128(v2, 2);
        const __m128i down0 = _mm_slli_si128(v0, 2);
        const __m128i down1 = _mm_or_si128(_mm_slli_si128(v1, 2), _mm_srli_si128(v0, 14));
        const __m128i down2 = _mm_or_si128(_mm_slli_si128(v2, 2), _mm_srli_si128(v1, 14));
        auto merge = [&](int k, __m128i up, __m128i v, __m128i down) {
            return _mm_or_si128(_mm_or_si128(_mm_and_si128(up, from2[k]), _mm_and_si128(v, keep[k])),
                                _mm_and_si128(down, from0[k]));
        };
        _mm_storeu_si128(q, merge(0, up0, v0, down0));
        _mm_storeu_si128(q + 1, merge(1, up1, v1, down1));
        _mm_storeu_si128(q + 2, merge(2, up2, v2, down2));
    }
    swapBytes02(p + 3 * i, pixels - i, 3);
}
#else
void swapRedBlue3(unsigned char *p, size_t pixels) { swapBytes02(p, pixels, 3); }
#endif

// One routine for the three readers: read `pixels` pixels of `bpp` bytes,
// swap blue and red where there are colours, and name the GL format.
unsigned char *readPixels(std::FILE *file, int pixels, int bpp, GLint format) {
    if (file == nullptr || pixels <= 0 || pixels > INT_MAX / bpp) return nullptr;
    const size_t n = static_cast<size_t>(pixels) * static_cast<size_t>(bpp);
    gridfont::Pixels buffer(static_cast<unsigned char *>(std::malloc(n)));
    if (!buffer) return nullptr;
    if (std::fread(buffer.get(), 1, n, file) != n) return nullptr;
    if (bpp == 4) swapRedBlue4(buffer.get(), static_cast<size_t>(pixels));
    if (bpp == 3) swapRedBlue3(buffer.get(), static_cast<size_t>(pixels));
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
