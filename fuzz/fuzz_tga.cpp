// The TGA loader on arbitrary bytes.
//
// The whole input is a font file: it goes through fontLoadTGA from a memfd
// (opened by its /proc path, as a file on disk would be), then through
// fontLoad, with GL out of memory at the upload for some inputs. The pixel readers
// then get the same bytes from offset 18 on as a memory stream, with the
// depth from byte 16 and a pixel count of width x height XOR the 32-bit
// value at bytes 8-11 (the origin fields, which the loader ignores), so the
// fuzzer can reach zero, negative and overflowing counts.
//
// Each result is compared with what the header says it must be, worked out
// here independently of the library.
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fuzz_util.h"
#include "gridfont.h"
#include "recording_gl.h"

namespace {

constexpr std::size_t kHeader = 18;
constexpr GLuint kTexName = 77;
constexpr std::int32_t kUntouched = 0x5EED;  // texFormat before each call

struct Expected {
    int result;
    int width = 0;
    int height = 0;
    int bpp = 0;  // bytes per pixel
    GLint format = 0;
    std::uint64_t digest = 0;  // of the bytes the upload must carry
};

bool powerOfTwoSide(int v) { return v >= 2 && v <= 512 && (v & (v - 1)) == 0; }

int bytesPerPixel(int depth) { return depth == 32 ? 4 : depth == 24 ? 3 : depth == 8 ? 1 : 0; }

GLint formatOf(int bpp) { return bpp == 4 ? GL_RGBA : bpp == 3 ? GL_RGB : GL_ALPHA; }

// What fontLoadTGA must give for this file, and the texture it must upload:
// rows from the picture's bottom up, each from the left, red first.
Expected expect(const std::uint8_t *d, std::size_t n) {
    if (n < kHeader) return {GRIDFONT_ERR_KIND};
    if (d[1] != 0 || (d[2] != 2 && d[2] != 3)) return {GRIDFONT_ERR_KIND};
    Expected e{GRIDFONT_OK};
    e.width = d[12] | d[13] << 8;
    e.height = d[14] | d[15] << 8;
    if (!powerOfTwoSide(e.width) || !powerOfTwoSide(e.height)) return {GRIDFONT_ERR_SIZE};
    e.bpp = bytesPerPixel(d[16]);
    if (e.bpp == 0) return {GRIDFONT_ERR_DEPTH};
    const std::size_t start = kHeader + d[0];  // after the image-ID field
    const std::size_t need = static_cast<std::size_t>(e.width) * e.height * e.bpp;
    if (n < start || n - start < need) return {GRIDFONT_ERR_DATA};

    e.format = formatOf(e.bpp);
    const bool topDown = d[17] & 0x20;
    const bool rightToLeft = d[17] & 0x10;
    const std::uint8_t *pixels = d + start;
    std::uint64_t h = 1469598103934665603ull;
    for (int y = 0; y < e.height; ++y) {
        const int storedRow = topDown ? e.height - 1 - y : y;
        for (int x = 0; x < e.width; ++x) {
            const int storedCol = rightToLeft ? e.width - 1 - x : x;
            const std::uint8_t *p =
                pixels + (static_cast<std::size_t>(storedRow) * e.width + storedCol) * e.bpp;
            std::uint8_t out[4] = {p[0], 0, 0, 0};
            if (e.bpp >= 3) {
                out[0] = p[2];
                out[1] = p[1];
                out[2] = p[0];
                if (e.bpp == 4) out[3] = p[3];
            }
            h = recgl::fnv1a(out, static_cast<std::size_t>(e.bpp), h);
        }
    }
    e.digest = h;
    return e;
}

int fontFile() {
    static const int fd = memfd_create("gridfont-fuzz.tga", MFD_CLOEXEC);
    FUZZ_CHECK(fd >= 0, "memfd_create failed");
    return fd;
}

// Text laid out with what the load found (the ink, and any metrics block):
// measured in each spacing mode at a size from the file's last byte. Only
// sanitizers judge it; measuring makes no GL call.
void setText(std::uint8_t last) {
    static const char kText[] = "AVATAR To\tfine, ll \\i+nn\nWa Ty";
    const int sizes[] = {1, 8, 13, 32, 300, 0, -5, 1 << 20};
    recgl::reset();
    for (int mode : {GRIDFONT_SPACING_PROPORTIONAL, GRIDFONT_SPACING_MONO}) {
        fontSpacing(mode);
        fontKerning(last & 1);
        fontSize(sizes[last % 8]);
        int w = 0, h = 0;
        fontMeasureString(&w, &h, "%s", kText);
        fontSize(sizes[last % 8]);
        for (const char *p = kText; p[1] != '\0'; ++p) {
            const float step = fontGlyphAdvance(static_cast<unsigned char>(p[0])) +
                               fontKerningPair(static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]));
            FUZZ_CHECK(step == step, "an advance that is not a number");
        }
    }
    fontSpacing(GRIDFONT_SPACING_CELL);
    fontKerning(1);
    fontSize(12);
    FUZZ_CHECK(recgl::books().calls == 0, "measuring made %lld GL calls", recgl::books().calls);
}

// fontLoad on the same file: the same verdict, except that GL runs out of
// memory at the upload when the file's last byte is odd. A load that fails
// leaves the font, its map and texFormat as they were; only the upload's
// failure makes GL calls (and deletes the name it made).
void checkFontLoad(const char *path, const std::uint8_t *data, std::size_t size, int loaded) {
    const bool outOfMemory = size > 0 && (data[size - 1] & 1) != 0;
    const FontState before = font;
    GlyphOrigin map[257];
    std::memcpy(map, tPoints, sizeof map);
    const std::int32_t format = texFormat;
    recgl::reset();
    if (outOfMemory) recgl::books().pendingError = GL_OUT_OF_MEMORY;
    const int result = fontLoad(path);
    const recgl::Books &b = recgl::books();
    const int want = loaded == GRIDFONT_OK && outOfMemory ? GRIDFONT_ERR_GL_MEMORY : loaded;
    FUZZ_CHECK(result == want, "fontLoad gave %d, want %d", result, want);
    if (result == GRIDFONT_OK) {
        FUZZ_CHECK(font.texture == b.nextName - 1 && font.gridRows == 16 && font.gridCols == 16,
                   "fontLoad stored texture %u, grid %d x %d", font.texture, font.gridRows, font.gridCols);
        setText(size > 0 ? data[size - 1] : 0);
        return;
    }
    FUZZ_CHECK(std::memcmp(&before, &font, sizeof font) == 0, "fontLoad %d changed the font", result);
    FUZZ_CHECK(std::memcmp(map, tPoints, sizeof map) == 0, "fontLoad %d changed the glyph map", result);
    FUZZ_CHECK(texFormat == format, "fontLoad %d changed texFormat", result);
    if (result == GRIDFONT_ERR_GL_MEMORY) {
        FUZZ_CHECK(b.genTextures == 1 && b.deleteTextures == 1, "%lld names made, %lld deleted",
                   b.genTextures, b.deleteTextures);
    } else {
        FUZZ_CHECK(b.calls == 0, "%lld GL calls after fontLoad gave %d", b.calls, result);
    }
}

// Returns fontLoadTGA's result.
int checkLoad(const std::uint8_t *data, std::size_t size, const char *path) {
    const Expected e = expect(data, size);
    const int fdsBefore = fuzzutil::openFds();
    texFormat = kUntouched;
    recgl::reset();
    const int result = fontLoadTGA(path, kTexName);
    const recgl::Books &b = recgl::books();
    FUZZ_CHECK(fuzzutil::openFds() == fdsBefore, "a file descriptor left open (result %d)", result);
    FUZZ_CHECK(result == e.result, "fontLoadTGA gave %d, the header says %d", result, e.result);

    if (result != GRIDFONT_OK) {
        FUZZ_CHECK(b.calls == 0, "%lld GL calls after result %d", b.calls, result);
        FUZZ_CHECK(texFormat == kUntouched, "texFormat changed to 0x%X after result %d", texFormat, result);
        return result;
    }
    FUZZ_CHECK(texFormat == e.format, "texFormat 0x%X, want 0x%X", texFormat, e.format);
    FUZZ_CHECK(b.texImages == 1, "%lld uploads", b.texImages);
    FUZZ_CHECK(b.boundTexture == kTexName, "texture %u bound", b.boundTexture);
    const recgl::TexImage &t = b.lastTexImage;
    FUZZ_CHECK(t.target == GL_TEXTURE_2D && t.level == 0 && t.border == 0 && t.type == GL_UNSIGNED_BYTE,
               "upload target 0x%X level %d border %d type 0x%X", t.target, t.level, t.border, t.type);
    FUZZ_CHECK(t.internalFormat == e.format && static_cast<GLint>(t.format) == e.format,
               "upload formats 0x%X / 0x%X, want 0x%X", t.internalFormat, t.format, e.format);
    FUZZ_CHECK(t.width == e.width && t.height == e.height, "upload %d x %d, header %d x %d", t.width,
               t.height, e.width, e.height);
    FUZZ_CHECK(t.unpackAlignment == 1, "unpack alignment %d at the upload", t.unpackAlignment);
    const long long want = static_cast<long long>(e.width) * e.height * e.bpp;
    FUZZ_CHECK(t.bytes == want, "upload reads %lld bytes, want %lld", t.bytes, want);
    FUZZ_CHECK(t.allocated == -1 || t.allocated == want, "uploaded from a block of %lld bytes",
               t.allocated);
    FUZZ_CHECK(t.digest == e.digest, "uploaded pixels differ from the file's, turned upright");
    return result;
}

// fontGetData on a memory stream holding the bytes after the header.
void checkReader(const std::uint8_t *data, std::size_t size) {
    if (size < kHeader) return;
    const int depth = data[16];
    const std::uint32_t cells = static_cast<std::uint32_t>(data[12] | data[13] << 8) *
                                static_cast<std::uint32_t>(data[14] | data[15] << 8);
    const std::uint32_t mixed = cells ^ fuzzutil::le32(data + 8);
    std::int32_t pixels;
    std::memcpy(&pixels, &mixed, sizeof pixels);

    std::vector<std::uint8_t> body(data + kHeader, data + size);
    const long long available = static_cast<long long>(body.size());
    const int bpp = bytesPerPixel(depth);
    const long long need = static_cast<long long>(pixels) * bpp;
    const bool rejectedUpFront = bpp == 0 || pixels <= 0 || need > INT_MAX;
    // A large block that the stream cannot fill only repeats the short-read
    // path at the cost of a big allocation.
    if (!rejectedUpFront && need > available + 65536) return;

    body.push_back(0);  // fmemopen wants a non-empty buffer
    FILE *stream = fmemopen(body.data(), static_cast<std::size_t>(available), "rb");
    if (stream == nullptr) return;
    texFormat = kUntouched;
    recgl::reset();
    unsigned char *buffer = fontGetData(stream, pixels, depth);
    const long consumed = std::ftell(stream);
    std::fclose(stream);
    FUZZ_CHECK(recgl::books().calls == 0, "the pixel readers made GL calls");

    if (rejectedUpFront || need > available) {
        FUZZ_CHECK(buffer == nullptr, "a buffer for %d pixels of depth %d from %lld bytes", pixels, depth,
                   available);
        FUZZ_CHECK(texFormat == kUntouched, "texFormat set without a buffer");
        if (rejectedUpFront) FUZZ_CHECK(consumed == 0, "read %ld bytes of a rejected request", consumed);
        return;
    }
    FUZZ_CHECK(buffer != nullptr, "no buffer for %d pixels of depth %d from %lld bytes", pixels, depth,
               available);
    FUZZ_CHECK(texFormat == formatOf(bpp), "texFormat 0x%X for depth %d", texFormat, depth);
    const long long got = fuzzutil::allocatedSize(buffer);
    FUZZ_CHECK(got == -1 || got == need, "a block of %lld bytes for %lld", got, need);
    for (long long i = 0; i < need; i += bpp) {
        const std::uint8_t *in = data + kHeader + i;
        const bool swapped = bpp >= 3;
        FUZZ_CHECK(buffer[i] == (swapped ? in[2] : in[0]), "pixel %lld, byte 0", i / bpp);
        if (swapped) {
            FUZZ_CHECK(buffer[i + 1] == in[1] && buffer[i + 2] == in[0], "pixel %lld, bytes 1-2", i / bpp);
            if (bpp == 4) FUZZ_CHECK(buffer[i + 3] == in[3], "pixel %lld, alpha", i / bpp);
        }
    }
    std::free(buffer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const int fd = fontFile();
    FUZZ_CHECK(ftruncate(fd, 0) == 0, "ftruncate");
    FUZZ_CHECK(size == 0 || pwrite(fd, data, size, 0) == static_cast<ssize_t>(size), "pwrite");
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    const int loaded = checkLoad(data, size, path);
    checkFontLoad(path, data, size, loaded);
    checkReader(data, size);
    return 0;
}
