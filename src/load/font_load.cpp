// Loading a font, in the order it runs: the load entry points, reading the
// TGA file into an upright image in GL component order, and the upload.
// The file is read and checked completely before GL is asked for anything,
// and `font`, the glyph map and texFormat change only once the image is in
// its texture: a load that fails leaves the working font as it was.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "gl_api.h"
#include "gridfont.h"
#include "load/glyph_ink.h"
#include "load/red_blue.h"
#include "render/batch.h"

namespace {

constexpr int kGlyphs = 256;
constexpr int kHeaderSize = 18;

// Descriptor bits that say where the first stored pixel lies.
constexpr unsigned kRightToLeft = 0x10;
constexpr unsigned kTopDown = 0x20;

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct FreeDeleter {
    void operator()(unsigned char *p) const { std::free(p); }
};
using Pixels = std::unique_ptr<unsigned char, FreeDeleter>;

// A whole image, upright and in GL component order, ready for the upload,
// with the ink of its cells.
struct Image {
    Pixels data;
    int width = 0;
    int height = 0;
    GLenum format = 0;
    gridfont::FontInk ink;
};

int readTga(const char *path, int rows, int cols, Image &image);
int upload(const Image &image, GLuint name);

bool acceptedGrid(int rows, int cols) {
    // An exact product: rows and cols are at most 256 when it can equal 256,
    // so test the factors before multiplying.
    return rows > 0 && cols > 0 && rows <= kGlyphs && cols <= kGlyphs && rows * cols == kGlyphs;
}

// fontLoad and fontLoadEx: the image first, then a texture name, then the
// upload; the font record is written last, and only on success.
int loadFont(const char *path, int rows, int cols) {
    Image image;
    const int read = readTga(path, rows, cols, image);
    if (read != GRIDFONT_OK) return read;

    // Text queued in a batch is drawn before the font changes under it.
    gridfont::flushBatch();
    // Without a current context GL writes no name at all.
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return GRIDFONT_ERR_NO_CONTEXT;
    const int uploaded = upload(image, name);
    if (uploaded != GRIDFONT_OK) {
        glDeleteTextures(1, &name);
        return uploaded;
    }

    texFormat = static_cast<int32_t>(image.format);
    font.texture = name;
    font.gridRows = rows;
    font.gridCols = cols;
    fontMakeMap();
    gridfont::setCurrentInk(image.ink);
    return GRIDFONT_OK;
}

}  // namespace

int fontLoad(const char *path) { return loadFont(path, 16, 16); }

int fontLoadEx(const char *path, int rows, int cols) {
    if (!acceptedGrid(rows, cols)) return GRIDFONT_BAD_GRID;
    return loadFont(path, rows, cols);
}

// The cells are those of the grid in `font` now.
int fontLoadTGA(const char *path, unsigned int texName) {
    Image image;
    const int read = readTga(path, font.gridRows, font.gridCols, image);
    if (read != GRIDFONT_OK) return read;
    gridfont::flushBatch();
    const int uploaded = upload(image, texName);
    if (uploaded != GRIDFONT_OK) return uploaded;
    texFormat = static_cast<int32_t>(image.format);
    gridfont::setCurrentInk(image.ink);
    return GRIDFONT_OK;
}

// ---- Reading the file --------------------------------------------------------

namespace {

// Only a regular file is a font: a directory would open and then fail to
// read, a device could be read for ever. O_NONBLOCK keeps the open of a FIFO
// from waiting for a writer before it is refused; on a regular file it has
// no effect.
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

// `pixels` pixels of `bpp` bytes in one read, as the file stores them.
Pixels readStored(std::FILE *file, int pixels, int bpp) {
    if (file == nullptr || pixels <= 0 || pixels > INT_MAX / bpp) return nullptr;
    const size_t n = static_cast<size_t>(pixels) * static_cast<size_t>(bpp);
    Pixels buffer(static_cast<unsigned char *>(std::malloc(n)));
    if (!buffer) return nullptr;
    if (std::fread(buffer.get(), 1, n, file) != n) return nullptr;
    return buffer;
}

GLenum formatOfDepth(int depth) { return depth == 32 ? GL_RGBA : depth == 24 ? GL_RGB : GL_ALPHA; }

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

// The file at `path` into `image`, its ink found for a rows x cols grid, or
// the negative code that says why not. Makes no GL call; the file is closed
// on every return.
int readTga(const char *path, int rows, int cols, Image &image) {
    File file = openFontFile(path);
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
    const int bpp = h.depth / 8;
    Pixels data = readStored(file.get(), h.width * h.height, bpp);
    if (!data) return GRIDFONT_ERR_DATA;
    gridfont::convertAndFindInk(data.get(), h.width, h.height, bpp, (h.descriptor & kTopDown) != 0,
                                (h.descriptor & kRightToLeft) != 0, rows, cols, image.ink);
    makeUpright(data.get(), h.width, h.height, bpp, h.descriptor);
    gridfont::finishInk(data.get(), h.width, h.height, bpp, cols, image.ink);

    image.data = std::move(data);
    image.width = h.width;
    image.height = h.height;
    image.format = formatOfDepth(h.depth);
    return GRIDFONT_OK;
}

// ---- The upload ----------------------------------------------------------------

// Leaves `name` bound, the unpack alignment at 1 and the environment at
// GL_MODULATE. One error flag is read afterwards: only running out of memory
// is the upload's failure; any other flag was raised before it.
int upload(const Image &image, GLuint name) {
    const GLenum format = image.format;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image.width, image.height, 0, format,
                 GL_UNSIGNED_BYTE, image.data.get());
    return glGetError() == GL_OUT_OF_MEMORY ? GRIDFONT_ERR_GL_MEMORY : GRIDFONT_OK;
}

}  // namespace

// ---- The exported pieces of the reader -------------------------------------------

int fontCheckSize(int dimension) {
    // Exactly the powers of two from 2 to 512.
    return dimension >= 2 && dimension <= 512 && (dimension & (dimension - 1)) == 0;
}

namespace {

// One routine for the three readers: read, swap blue and red where there
// are colours, and name the format.
unsigned char *readAndName(FILE *file, int pixels, int bpp) {
    Pixels data = readStored(file, pixels, bpp);
    if (!data) return nullptr;
    if (bpp == 4) gridfont::swapRedBlue4(data.get(), static_cast<size_t>(pixels));
    if (bpp == 3) gridfont::swapRedBlue3(data.get(), static_cast<size_t>(pixels));
    texFormat = static_cast<int32_t>(formatOfDepth(8 * bpp));
    return data.release();
}

}  // namespace

unsigned char *fontGetRGBA(FILE *file, int pixels) { return readAndName(file, pixels, 4); }
unsigned char *fontGetRGB(FILE *file, int pixels) { return readAndName(file, pixels, 3); }
unsigned char *fontGetGray(FILE *file, int pixels) { return readAndName(file, pixels, 1); }

unsigned char *fontGetData(FILE *file, int pixels, int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 32: return fontGetRGBA(file, pixels);
        case 24: return fontGetRGB(file, pixels);
        case 8: return fontGetGray(file, pixels);
        default: return nullptr;
    }
}
