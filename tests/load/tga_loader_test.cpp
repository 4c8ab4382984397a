// fontLoadTGA and the load entry points on the real context, with the tracer
// recording every GL call the library makes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fs_util.h"
#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"
#include "tga_writer.h"

namespace {

using gridfont_support::Bytes;
using gridfont_support::Picture;
using gridfont_support::TempDir;
using gridfont_support::TgaFile;
using gridfont_support::kTgaRightToLeft;
using gridfont_support::kTgaTopDown;

// Checks fontLoadTGA, fontLoad and fontLoadEx by writing TGA files to a temporary directory,
// loading them on a real context and comparing results, recorded GL calls, uploaded bytes and the
// texture read back. load() does the traced load, and upload() then picks the glTexImage2D call
// out of the recording, which can still be read after the trace scope has closed. The library
// keeps its state in the globals font, tPoints and texFormat, so tests set or copy these before a
// load and compare them afterwards. Accepted files come first, then rejected ones, then the entry
// points that make their own texture name.
class TgaLoaderTest : public gridfont_support::GLTest {
protected:
    GLuint newName() {
        GLuint n = 0;
        glGenTextures(1, &n);
        return n;
    }

    // Loads `file` into a new texture name with the tracer on.
    int load(const TgaFile &file, GLuint *nameOut = nullptr, const char *fileName = "font.tga") {
        // The file is written and the name made before the trace starts, so the recording holds
        // only the loader's own calls. That is why the exact list in
        // SuccessfulLoadMakesExactlyTheseCalls has no glGenTextures.
        const std::string path = file.writeTo(dir_, fileName);
        const GLuint name = newName();
        if (nameOut) *nameOut = name;
        gltrace::Scope trace;
        return fontLoadTGA(path.c_str(), name);
    }

    // The upload of the last load, which must be the only one.
    const gltrace::Call &upload() {
        // Gives the failure path something to return a reference to. Its args and bytes are empty,
        // so a test that goes on after the failure must check sizes before indexing.
        static const gltrace::Call none;
        const auto &calls = gltrace::calls();
        for (const gltrace::Call &c : calls)
            if (c.name == "glTexImage2D") return c;
        ADD_FAILURE() << "no glTexImage2D in\n" << gltrace::format();
        return none;
    }

    TempDir dir_;
};

// The depth alone decides. Everything other than 32 and 24 falls through to GL_ALPHA, so call this
// only with depths the loader accepts.
GLenum formatFor(int depth) { return depth == 32 ? GL_RGBA : depth == 24 ? GL_RGB : GL_ALPHA; }
const char *formatName(int depth) { return depth == 32 ? "GL_RGBA" : depth == 24 ? "GL_RGB" : "GL_ALPHA"; }

// Pixels of a stored file converted the way GL wants them: blue and red
// exchanged for 24 and 32 bits.
Bytes converted(const Bytes &stored, int depth) {
    // Works on a copy, because the tests still need the stored pixels. At 32 bits, 10 20 30 40
    // becomes 30 20 10 40: bytes 0 and 2 change places while green and alpha stay. One-byte pixels
    // skip the loop.
    Bytes out = stored;
    const size_t bpp = static_cast<size_t>(depth / 8);
    if (bpp >= 3)
        for (size_t i = 0; i + 2 < out.size(); i += bpp) std::swap(out[i], out[i + 2]);
    return out;
}

TEST_F(TgaLoaderTest, SuccessfulLoadMakesExactlyTheseCalls) {
    for (int depth : {32, 24, 8}) {
        SCOPED_TRACE("depth " + std::to_string(depth));
        TgaFile file = gridfont_support::plainTga(256, 256, depth, depth == 8 ? 3 : 2);
        const Bytes first = {0x10, 0x20, 0x30, 0x40};
        // Puts known bytes into the first pixel, as many as the depth has (4, 3 or 1), so the
        // check on it below can use literal values.
        std::copy(first.begin(), first.begin() + depth / 8, file.pixels.begin());
        // Cleared on each pass, so the format left by the previous depth cannot satisfy the check
        // after the load.
        texFormat = 0;
        GLuint name = 0;
        ASSERT_EQ(load(file, &name), GRIDFONT_OK);

        const std::string n = std::to_string(name);
        const std::string f = formatName(depth);
        const size_t bytes = 256u * 256u * static_cast<size_t>(depth / 8);
        // Compares the whole recording in order, so an added, dropped or moved call fails. The
        // unpack alignment has to precede the upload because it governs how GL reads the rows, and
        // glGetError has to follow it to see its outcome.
        EXPECT_EQ(gltrace::lines(),
                  (std::vector<std::string>{
                      "glBindTexture(GL_TEXTURE_2D, " + n + ")",
                      "glPixelStorei(GL_UNPACK_ALIGNMENT, 1)",
                      "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT)",
                      "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT)",
                      "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR)",
                      "glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR)",
                      "glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE)",
                      "glTexImage2D(GL_TEXTURE_2D, 0, " + f + ", 256, 256, 0, " + f + ", GL_UNSIGNED_BYTE, <" +
                          std::to_string(bytes) + " bytes>)",
                      "glGetError()",
                  }))
            << gltrace::format();
        EXPECT_EQ(texFormat, static_cast<int32_t>(formatFor(depth)));

        const gltrace::Call &up = upload();
        const Bytes want = converted(file.pixels, depth);
        ASSERT_EQ(up.bytes.size(), want.size());
        const Bytes firstPixel(up.bytes.begin(), up.bytes.begin() + depth / 8);
        // Written out by hand rather than through converted(), so an error in that helper cannot
        // hide the same error in the loader.
        const Bytes wantFirst = depth == 32 ? Bytes{0x30, 0x20, 0x10, 0x40}
                                : depth == 24 ? Bytes{0x30, 0x20, 0x10}
                                              : Bytes{0x10};
        EXPECT_EQ(firstPixel, wantFirst);
        // The comparison sits inside EXPECT_TRUE so that a mismatch prints the message and not up
        // to 262144 bytes of pixels.
        EXPECT_TRUE(up.bytes == want) << "uploaded bytes differ from the converted file";
        EXPECT_TRUE(readTexture(name, formatFor(depth)) == want) << "texture read back differs";
    }
}

TEST_F(TgaLoaderTest, LoadLeavesTheContextReadyForDrawing) {
    // Each of these three settings differs from what the load must leave behind, so the checks
    // below cannot pass on state that was there already.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    GLuint name = 0;
    ASSERT_EQ(load(gridfont_support::plainTga(8, 8, 32), &name), GRIDFONT_OK);
    EXPECT_EQ(getInt(GL_UNPACK_ALIGNMENT), 1);
    EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(name));
    GLint mode = 0;
    // The environment mode belongs to the texture unit and not to the texture object, so it is
    // queried separately from the wrap and filter parameters.
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &mode);
    EXPECT_EQ(mode, GL_MODULATE);
    GLint wrapS = 0, minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(wrapS, GL_REPEAT);
    EXPECT_EQ(minFilter, GL_LINEAR);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TgaLoaderTest, AcceptedVariants) {
    struct Case {
        const char *what;
        int width, height, depth;
        std::uint8_t imageType;
    };
    // The last three rows cross image type and depth: types 2 and 3 are both accepted, and the
    // depth alone picks the format.
    const Case cases[] = {
        {"non-square 128 x 512", 128, 512, 32, 2},
        {"512 x 2", 512, 2, 24, 2},
        {"smallest, 2 x 2", 2, 2, 8, 3},
        {"type 3 with depth 32 is RGBA", 16, 16, 32, 3},
        {"type 3 with depth 24 is RGB", 16, 16, 24, 3},
        {"type 2 with depth 8 is grey", 16, 16, 8, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const TgaFile file = gridfont_support::plainTga(c.width, c.height, c.depth, c.imageType);
        GLuint name = 0;
        texFormat = 0;
        ASSERT_EQ(load(file, &name), GRIDFONT_OK);
        const gltrace::Call &up = upload();
        // The recorded arguments leave out the pixel pointer, whose data is in bytes. Index 2 is
        // the internal format, 3 the width, 4 the height and 6 the pixel format.
        ASSERT_EQ(up.args.size(), 8u);
        EXPECT_EQ(up.args[2], double(formatFor(c.depth)));
        EXPECT_EQ(up.args[3], double(c.width));
        EXPECT_EQ(up.args[4], double(c.height));
        EXPECT_EQ(up.args[6], double(formatFor(c.depth)));
        EXPECT_EQ(texFormat, static_cast<int32_t>(formatFor(c.depth)));
        EXPECT_TRUE(readTexture(name, formatFor(c.depth)) == converted(file.pixels, c.depth));
    }
}

TEST_F(TgaLoaderTest, BytesAfterThePixelDataAreIgnored) {
    TgaFile file = gridfont_support::plainTga(16, 8, 24);
    const Bytes want = converted(file.pixels, 24);
    file.trailing = Bytes(600, 0xAB);  // e.g. an extension area and footer
    ASSERT_EQ(load(file), GRIDFONT_OK);
    // Vector equality covers the length too: exactly 16 * 8 * 3 = 384 bytes may be uploaded, with
    // none of the 600 that follow.
    EXPECT_TRUE(upload().bytes == want);
}

TEST_F(TgaLoaderTest, ImageIdFieldIsSkipped) {
    // 255 is the largest length the one-byte header field can hold. Pixels then start at 18 + 255
    // = 273, and an offset wrong by even one byte would shift the uploaded data.
    for (size_t idLength : {1u, 10u, 255u}) {
        TgaFile file = gridfont_support::plainTga(8, 4, 32);
        file.id.assign(idLength, 0xEE);
        ASSERT_EQ(load(file), GRIDFONT_OK) << "id length " << idLength;
        EXPECT_TRUE(upload().bytes == converted(file.pixels, 32)) << "id length " << idLength;
    }
}

// A picture whose every pixel differs, 16 wide and 8 high so rows and
// columns cannot be confused.
Picture distinctPicture() {
    Picture p;
    p.width = 16;
    p.height = 8;
    p.rgba.resize(16 * 8 * 4);
    // Red alone tells the pixels apart: x * 16 + y keeps x in the high four bits and y in the low
    // ones, at most 15 * 16 + 7 = 247. The other channels also stay within 0 to 255, so no cast
    // wraps.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            p.set(x, y, {static_cast<std::uint8_t>(x * 16 + y), static_cast<std::uint8_t>(200 - x),
                         static_cast<std::uint8_t>(y * 30), static_cast<std::uint8_t>(255 - x - y)});
    return p;
}

TEST_F(TgaLoaderTest, OriginBitsTurnTheImageUpright) {
    const Picture picture = distinctPicture();
    struct Case {
        const char *what;
        std::uint8_t descriptor;
    };
    const Case cases[] = {
        {"bottom-up", 0},
        {"top-down", kTgaTopDown},
        {"right-to-left", kTgaRightToLeft},
        {"top-down and right-to-left", kTgaTopDown | kTgaRightToLeft},
        {"alpha bits do not matter", 0x08},
        {"top-down with alpha bits", kTgaTopDown | 0x08},
    };
    for (int depth : {32, 24, 8}) {
        // Computed once per depth and shared by all descriptors: however the file stores the
        // picture, the texture must come out the same.
        const Bytes want = gridfont_support::textureBytes(picture, depth);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", depth " + std::to_string(depth));
            // The descriptor sets the order in which the picture's pixels are stored, so a loader
            // that ignored the origin bits would upload a mirrored image.
            const TgaFile file = gridfont_support::tgaFromPicture(picture, depth, c.descriptor);
            GLuint name = 0;
            ASSERT_EQ(load(file, &name), GRIDFONT_OK);
            EXPECT_TRUE(upload().bytes == want) << "uploaded texture is not the upright picture";
            EXPECT_TRUE(readTexture(name, formatFor(depth)) == want);
        }
    }
}

TEST_F(TgaLoaderTest, CellFontPutsGlyphZeroAtTheTopLeft) {
    // Texel rows run from t = 0 (picture bottom): the top-left cell is in the
    // last rows of the texture, at the left.
    for (std::uint8_t descriptor : {std::uint8_t(0), kTgaTopDown}) {
        GLuint name = 0;
        ASSERT_EQ(load(gridfont_support::cellFontTga(32, {}, descriptor), &name), GRIDFONT_OK);
        const Bytes tex = readTexture(name, GL_RGBA);
        ASSERT_EQ(tex.size(), 128u * 128u * 4u);
        // Takes a texture row, counted from the picture's bottom, so picture row r is texture row
        // 127 - r.
        auto texel = [&](int x, int row) {
            const size_t i = (static_cast<size_t>(row) * 128 + static_cast<size_t>(x)) * 4;
            return std::array<std::uint8_t, 4>{tex[i], tex[i + 1], tex[i + 2], tex[i + 3]};
        };
        // Texel (0, 127) is the picture's top-left corner and carries the marker of cell 0. One
        // step right and down, at (1, 126), the cell's plain colour begins.
        EXPECT_EQ(texel(0, 127), gridfont_support::cellMarker(0)) << "descriptor " << int(descriptor);
        EXPECT_EQ(texel(1, 126), gridfont_support::cellColor(0));
        EXPECT_EQ(texel(127, 0), gridfont_support::cellColor(255));
        // Cell 255 is in column 15, so it starts at x = 15 * 8 = 120. It is also in the bottom row
        // of cells, whose top line is texture row 7, and the marker sits in that corner.
        EXPECT_EQ(texel(120, 7), gridfont_support::cellMarker(255));
        // A cell whose row and column differ, so swapping them would show: column 5, row 4, three
        // texels in from the corner, is x = 43 and texture row 92, in cell 4 * 16 + 5 = 69.
        EXPECT_EQ(texel(8 * 5 + 3, 127 - 8 * 4 - 3), gridfont_support::cellColor(4 * 16 + 5));
    }
}

// One rejected file and the code it must give. The missing flag is needed because an empty file
// and an absent one both have no bytes but give different codes.
struct BadFile {
    const char *what;
    Bytes bytes;  // empty with missing = true: no file at all
    int result;
    bool missing = false;
};

// Returns the complete file with its pixels, not only the 18 header bytes, so that the header
// field under test is what gets the file refused.
Bytes header(std::uint8_t colorMapType, std::uint8_t imageType, int width, int height, int depth) {
    TgaFile t = gridfont_support::plainTga(width, height, depth, imageType);
    t.colorMapType = colorMapType;
    return t.bytes();
}

// A negative extraBytes cuts the end of the file and a positive one appends zeros. The sum is done
// in long so that a negative count works: 8 x 8 at 32 bits has 256 pixel bytes, and -256 leaves
// just the 18-byte header.
Bytes withPixels(int width, int height, int depth, long extraBytes) {
    Bytes b = gridfont_support::plainTga(width, height, depth).bytes();
    b.resize(static_cast<size_t>(static_cast<long>(b.size()) + extraBytes));
    return b;
}

// The entries also fix the order of the loader's checks: open, kind, size, depth, data. Those
// marked "first" have two faults and must report the earlier one, so moving a check in the loader
// breaks them.
std::vector<BadFile> badFiles() {
    std::vector<BadFile> v;
    v.push_back({"missing path", {}, GRIDFONT_ERR_OPEN, true});
    v.push_back({"empty file", {}, GRIDFONT_ERR_KIND});
    v.push_back({"one byte", {0}, GRIDFONT_ERR_KIND});
    Bytes cut = header(0, 2, 4, 4, 32);
    // One byte less than the full 18-byte header.
    cut.resize(17);
    v.push_back({"17-byte header", cut, GRIDFONT_ERR_KIND});
    v.push_back({"image type 1 (colour-mapped)", header(0, 1, 4, 4, 32), GRIDFONT_ERR_KIND});
    v.push_back({"image type 10 (run-length)", header(0, 10, 4, 4, 32), GRIDFONT_ERR_KIND});
    v.push_back({"image type 0", header(0, 0, 4, 4, 32), GRIDFONT_ERR_KIND});
    v.push_back({"colour-map type 1", header(1, 2, 4, 4, 32), GRIDFONT_ERR_KIND});
    v.push_back({"colour-map type 1, depth 16: kind first", header(1, 2, 4, 4, 16), GRIDFONT_ERR_KIND});
    v.push_back({"type 10, width 300: kind first", header(0, 10, 300, 4, 32), GRIDFONT_ERR_KIND});
    // The limits from outside: 0, 1, 300 and 1024 are refused, while AcceptedVariants loads 2 and
    // 512.
    v.push_back({"width 1", header(0, 2, 1, 4, 32), GRIDFONT_ERR_SIZE});
    v.push_back({"width 0", header(0, 2, 0, 4, 32), GRIDFONT_ERR_SIZE});
    v.push_back({"width 300", header(0, 2, 300, 4, 32), GRIDFONT_ERR_SIZE});
    v.push_back({"width 1024", header(0, 2, 1024, 4, 32), GRIDFONT_ERR_SIZE});
    v.push_back({"width 65535", header(0, 2, 65535, 4, 32), GRIDFONT_ERR_SIZE});
    v.push_back({"height 1024", header(0, 2, 256, 1024, 32), GRIDFONT_ERR_SIZE});
    v.push_back({"height 0", header(0, 2, 256, 0, 32), GRIDFONT_ERR_SIZE});
    v.push_back({"width 300, depth 16: size first", header(0, 2, 300, 4, 16), GRIDFONT_ERR_SIZE});
    v.push_back({"depth 15", header(0, 2, 4, 4, 15), GRIDFONT_ERR_DEPTH});
    v.push_back({"depth 16", header(0, 2, 4, 4, 16), GRIDFONT_ERR_DEPTH});
    v.push_back({"depth 0", header(0, 2, 4, 4, 0), GRIDFONT_ERR_DEPTH});
    v.push_back({"depth 255", header(0, 2, 4, 4, 255), GRIDFONT_ERR_DEPTH});
    v.push_back({"32-bit data one byte short", withPixels(4, 4, 32, -1), GRIDFONT_ERR_DATA});
    v.push_back({"24-bit data one byte short", withPixels(512, 512, 24, -1), GRIDFONT_ERR_DATA});
    v.push_back({"8-bit data one byte short", withPixels(2, 2, 8, -1), GRIDFONT_ERR_DATA});
    v.push_back({"header only", withPixels(8, 8, 32, -256), GRIDFONT_ERR_DATA});
    TgaFile longId = gridfont_support::plainTga(4, 4, 32);
    // The pixels would have to start at 18 + 200 = 218, but the file ends after 18 + 64 = 82
    // bytes.
    longId.idLength = 200;  // announced, but the file holds only the pixels after the header
    v.push_back({"image ID pushes the data past the end", longId.bytes(), GRIDFONT_ERR_DATA});
    TgaFile shortId = gridfont_support::plainTga(4, 4, 8);
    shortId.id = Bytes(9, 1);
    // bytes() runs before truncateTo is set, so it gives the full length: 18 + 9 + 16 = 43, cut to
    // 42. A loader that left the ID out of its sum would find enough data here.
    shortId.truncateTo = static_cast<long>(shortId.bytes().size()) - 1;
    v.push_back({"image ID present, data one byte short", shortId.bytes(), GRIDFONT_ERR_DATA});
    return v;
}

TEST_F(TgaLoaderTest, BadFilesGiveTheirCodeWithoutGLCallsOrFormatChange) {
    for (const BadFile &bad : badFiles()) {
        SCOPED_TRACE(bad.what);
        const std::string path = dir_.file("bad.tga");
        // All cases share one path, so the previous file must go or a missing case would find it.
        std::remove(path.c_str());
        if (!bad.missing) dir_.write("bad.tga", bad.bytes);
        // A marker that is none of the formats a load stores, so any write to texFormat shows.
        texFormat = 0x1234;
        int result;
        {
            gltrace::Scope trace;
            // The name 7 was never generated here. That does not matter, because a refused file
            // must not reach GL at all.
            result = fontLoadTGA(path.c_str(), 7);
        }
        EXPECT_EQ(result, bad.result);
        EXPECT_TRUE(gltrace::calls().empty()) << gltrace::format();
        EXPECT_EQ(texFormat, 0x1234);
    }
}

TEST_F(TgaLoaderTest, FailingLoadsLeaveNoFileOpen) {
    const std::vector<BadFile> bad = badFiles();
    const int before = gridfont_support::openFdCount();
    // Makes sure the descriptor count worked; two failed counts would otherwise compare equal at
    // the end.
    ASSERT_GT(before, 0);
    // The files are written in the first round only and then reused. With 28 files and 20 rounds,
    // a descriptor left open on any one failure path would raise the count by at least 20.
    for (int round = 0; round < 20; ++round) {
        for (size_t i = 0; i < bad.size(); ++i) {
            const std::string path = dir_.file("bad" + std::to_string(i) + ".tga");
            if (round == 0 && !bad[i].missing) dir_.write("bad" + std::to_string(i) + ".tga", bad[i].bytes);
            ASSERT_EQ(fontLoadTGA(path.c_str(), 7), bad[i].result) << bad[i].what;
        }
    }
    EXPECT_EQ(gridfont_support::openFdCount(), before);
}

TEST_F(TgaLoaderTest, FailedLoadKeepsTheFormatOfTheLastImage) {
    ASSERT_EQ(load(gridfont_support::plainTga(4, 4, 24)), GRIDFONT_OK);
    ASSERT_EQ(texFormat, GL_RGB);
    TgaFile shortFile = gridfont_support::plainTga(4, 4, 32);
    // The header is valid and announces 32 bits, so the failure comes only once the depth is
    // known. GL_RGB must survive, which means the format may be stored only after the data has
    // proved complete.
    shortFile.pixels.pop_back();
    EXPECT_EQ(load(shortFile), GRIDFONT_ERR_DATA);
    EXPECT_EQ(texFormat, GL_RGB);
}

TEST_F(TgaLoaderTest, FileWithoutWritePermissionLoads) {
    const std::string path = gridfont_support::plainTga(4, 4, 32).writeTo(dir_, "readonly.tga");
    // Opening the file for writing as well as reading would now fail, except for a user such as
    // root who bypasses permission bits.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_EQ(fontLoadTGA(path.c_str(), newName()), GRIDFONT_OK);
}

// ---- fontLoad / fontLoadEx on the context ----------------------------------

TEST_F(TgaLoaderTest, EachLoadMakesANewNameAndKeepsTheOldTexture) {
    const std::string a = gridfont_support::cellFontTga(32).writeTo(dir_, "a.tga");
    // Differs from the first font in size and depth, so an upload into the old texture could not
    // go unnoticed in the read-back below.
    const std::string b = gridfont_support::plainTga(16, 16, 8).writeTo(dir_, "b.tga");
    ASSERT_EQ(fontLoad(a.c_str()), GRIDFONT_OK);
    const GLuint first = font.texture;
    ASSERT_EQ(fontLoad(b.c_str()), GRIDFONT_OK);
    const GLuint second = font.texture;
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);
    EXPECT_EQ(getInt(GL_TEXTURE_BINDING_2D), static_cast<GLint>(second));
    EXPECT_TRUE(glIsTexture(first));
    EXPECT_TRUE(readTexture(first, GL_RGBA) ==
                gridfont_support::textureBytes(gridfont_support::cellFontPicture(), 32))
        << "the first font's texture was changed or deleted";
}

// Everything a load may change, to compare before and after a failed one.
struct LoadedFont {
    FontState state;
    GlyphOrigin map[257];
    int32_t format;

    static LoadedFont now() {
        LoadedFont f{font, {}, texFormat};
        // Arrays cannot be assigned, so the map is copied as bytes. The size is that of the local
        // array, so tPoints must have at least 257 entries.
        std::memcpy(f.map, tPoints, sizeof f.map);
        return f;
    }
    // Comparing bytes means no field is named here, so a field added to FontState is covered
    // without a change.
    bool operator==(const LoadedFont &o) const {
        return std::memcmp(&state, &o.state, sizeof state) == 0 && std::memcmp(map, o.map, sizeof map) == 0 &&
               format == o.format;
    }
};

// A working font, then a load that fails: the result is the failure's, no
// GL call is made, and the font, its map, its format and its texture's
// image are exactly as before.
TEST_F(TgaLoaderTest, FailedLoadKeepsTheWorkingFont) {
    ASSERT_EQ(fontLoadEx(gridfont_support::cellFontTga(32).writeTo(dir_, "good.tga").c_str(), 16, 16), GRIDFONT_OK);
    const LoadedFont working = LoadedFont::now();
    const Bytes image = readTexture(font.texture, GL_RGBA);

    TgaFile truncated = gridfont_support::cellFontTga(32);
    // Leaves the header and 1000 of the 128 * 128 * 4 = 65536 pixel bytes, so the file passes the
    // header checks and fails on its data.
    truncated.truncateTo = 18 + 1000;
    const std::string cut = truncated.writeTo(dir_, "truncated.tga");
    const std::string wrongDepth = gridfont_support::plainTga(4, 4, 16).writeTo(dir_, "depth16.tga");
    const std::string missing = dir_.file("missing.tga");
    struct Case {
        const char *what;
        std::string path;
        int rows, cols;
        int result;
    };
    // Grids other than 16 x 16 show whether a load stores its grid before it knows the file is
    // good. The last row has two faults, since 16 * 15 = 240 cells is no valid grid and the file
    // is cut, and the grid must be reported.
    const Case cases[] = {
        {"truncated", cut, 16, 16, GRIDFONT_ERR_DATA},
        {"truncated, other grid", cut, 8, 32, GRIDFONT_ERR_DATA},
        {"missing", missing, 4, 64, GRIDFONT_ERR_OPEN},
        {"a directory", dir_.path(), 16, 16, GRIDFONT_ERR_OPEN},
        {"wrong depth", wrongDepth, 2, 128, GRIDFONT_ERR_DEPTH},
        {"rejected grid", cut, 16, 15, GRIDFONT_BAD_GRID},
    };
    for (const Case &c : cases) {
        for (bool ex : {false, true}) {
            // fontLoad takes no grid, so only the 16 x 16 cases apply to it.
            if (!ex && (c.rows != 16 || c.cols != 16)) continue;
            SCOPED_TRACE(std::string(c.what) + (ex ? ", fontLoadEx" : ", fontLoad"));
            int result;
            {
                gltrace::Scope trace;
                result = ex ? fontLoadEx(c.path.c_str(), c.rows, c.cols) : fontLoad(c.path.c_str());
            }
            EXPECT_EQ(result, c.result);
            EXPECT_TRUE(gltrace::calls().empty()) << gltrace::format();
            EXPECT_TRUE(LoadedFont::now() == working) << "the failed load changed the font";
        }
    }
    // The state comparison covers only the texture's name; this covers its contents after all the
    // failed loads.
    EXPECT_TRUE(readTexture(font.texture, GL_RGBA) == image) << "the working font's texture changed";
}

// Files that are not regular files are refused before anything is read:
// a FIFO without a writer must not block the open, a device is not read.
TEST_F(TgaLoaderTest, OnlyARegularFileIsAFont) {
    const std::string fifo = dir_.file("fifo.tga");
    // Opening a FIFO for reading normally waits for a writer, so a loader that did this would hang
    // the test and not merely fail it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string target = gridfont_support::plainTga(4, 4, 8).writeTo(dir_, "real.tga");
    const std::string link = dir_.file("link.tga");
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    struct Case {
        const char *what;
        std::string path;
        int result;
    };
    // /dev/zero tells refusal from reading: its zero bytes would make image type 0 and give
    // GRIDFONT_ERR_KIND, so GRIDFONT_ERR_OPEN shows that nothing was parsed. The link is followed,
    // and what counts is the file it leads to.
    const Case cases[] = {
        {"directory", dir_.path(), GRIDFONT_ERR_OPEN},
        {"FIFO without a writer", fifo, GRIDFONT_ERR_OPEN},
        {"character device", "/dev/zero", GRIDFONT_ERR_OPEN},
        {"symbolic link to a font file", link, GRIDFONT_OK},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        texFormat = 0x1234;
        const GLuint name = newName();
        int result;
        {
            gltrace::Scope trace;
            result = fontLoadTGA(c.path.c_str(), name);
        }
        EXPECT_EQ(result, c.result);
        if (c.result != GRIDFONT_OK) {
            EXPECT_TRUE(gltrace::calls().empty()) << gltrace::format();
            EXPECT_EQ(texFormat, 0x1234);
        }
    }
}

// Before the host has a current context GL gives no texture name: that is
// an error, and the working font stays.
TEST_F(TgaLoaderTest, NoCurrentContextIsAnError) {
    const std::string path = gridfont_support::cellFontTga(32).writeTo(dir_, "good.tga");
    ASSERT_EQ(fontLoad(path.c_str()), GRIDFONT_OK);
    const LoadedFont working = LoadedFont::now();
    gridfont_support::HeadlessGL &gl = gridfont_support::sharedContext();
    ASSERT_TRUE(gl.release());
    // The results are only stored here and checked after makeCurrent(), so no failed check can
    // leave the test while the shared context is released. glIsTexture below needs the context as
    // well.
    const int plain = fontLoad(path.c_str());
    const int ex = fontLoadEx(path.c_str(), 8, 32);
    ASSERT_TRUE(gl.makeCurrent());
    EXPECT_EQ(plain, GRIDFONT_ERR_NO_CONTEXT);
    EXPECT_EQ(ex, GRIDFONT_ERR_NO_CONTEXT);
    EXPECT_TRUE(LoadedFont::now() == working);
    EXPECT_TRUE(glIsTexture(font.texture));
}

// GL out of memory at the upload: -19, the name made for it deleted, the
// working font kept. Any other pending error is not the load's.
TEST_F(TgaLoaderTest, UploadOutOfMemoryIsAnErrorAndOtherErrorsAreNot) {
    const std::string path = gridfont_support::cellFontTga(32).writeTo(dir_, "good.tga");
    ASSERT_EQ(fontLoad(path.c_str()), GRIDFONT_OK);
    const LoadedFont working = LoadedFont::now();
    for (bool ex : {false, true}) {
        SCOPED_TRACE(ex ? "fontLoadEx" : "fontLoad");
        int result;
        {
            gltrace::Scope trace;
            gltrace::failNextUpload();
            // The 8 x 32 grid differs from the working font's 16 x 16, so a grid stored before the
            // upload had succeeded would show in the comparison.
            result = ex ? fontLoadEx(path.c_str(), 8, 32) : fontLoad(path.c_str());
        }
        EXPECT_EQ(result, GRIDFONT_ERR_GL_MEMORY);
        const std::vector<gltrace::Call> made = gltrace::callsOf("glGenTextures");
        const std::vector<gltrace::Call> deleted = gltrace::callsOf("glDeleteTextures");
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(deleted.size(), 1u) << gltrace::format();
        // The arguments are the count, 1, and the name. It must be the one this load got from
        // glGenTextures, not that of the working font.
        EXPECT_EQ(deleted[0].args, (std::vector<double>{1, made[0].results.at(0)}));
        // The deletion ends the recording: nothing may use the name after it.
        EXPECT_EQ(gltrace::names().back(), "glDeleteTextures");
        EXPECT_FALSE(glIsTexture(static_cast<GLuint>(made[0].results.at(0))));
        EXPECT_TRUE(LoadedFont::now() == working);
    }
    // fontLoadTGA fills the caller's name: it reports the error and deletes nothing.
    const GLuint name = newName();
    texFormat = 0x1234;
    {
        gltrace::Scope trace;
        gltrace::failNextUpload();
        EXPECT_EQ(fontLoadTGA(path.c_str(), name), GRIDFONT_ERR_GL_MEMORY);
    }
    EXPECT_EQ(gltrace::countOf("glDeleteTextures"), 0u);
    EXPECT_EQ(texFormat, 0x1234);

    // A flag the host left pending is read (and so cleared) by the load,
    // which still succeeds.
    for (GLenum other : {GLenum(GL_INVALID_ENUM), GLenum(GL_INVALID_OPERATION)}) {
        gltrace::raiseError(other);
        EXPECT_EQ(fontLoadEx(path.c_str(), 8, 32), GRIDFONT_OK) << gltrace::enumName(other);
        // The column count changes from 16 to 32 on the first pass, which shows that the load ran
        // to its end and did not merely return success.
        EXPECT_EQ(font.gridCols, 32);
        EXPECT_EQ(texFormat, GL_RGBA);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
}

TEST_F(TgaLoaderTest, LoadEx16By16IsLoad) {
    const std::string path = gridfont_support::cellFontTga(24).writeTo(dir_, "f.tga");
    struct Outcome {
        int result;
        std::vector<std::string> lines;
        FontState state;
        std::vector<GlyphOrigin> map;
        int32_t format;
    };
    auto run = [&](bool ex) {
        // Starts each run from a 2 x 128 grid and its map, so both entry points have to set up 16
        // x 16 themselves and cannot pass on what an earlier load left.
        font.gridRows = 2;
        font.gridCols = 128;
        fontMakeMap();
        texFormat = 0;
        Outcome o{};
        {
            gltrace::Scope trace;
            o.result = ex ? fontLoadEx(path.c_str(), 16, 16) : fontLoad(path.c_str());
        }
        // The names differ from one load to the next; the rest must not.
        const std::string name = std::to_string(font.texture);
        for (std::string line : gltrace::lines()) {
            const size_t at = line.find(", " + name + ")");
            // Only bind lines are rewritten. With a texture named 1, the glPixelStorei line also
            // ends in ", 1)" and must stay as it is. The length name.size() + 3 takes in the
            // comma, the space and the closing bracket around the name.
            if (line.rfind("glBindTexture", 0) == 0 && at != std::string::npos) line.replace(at, name.size() + 3, ", NAME)");
            o.lines.push_back(line);
        }
        o.state = font;
        // The name is the one field that may differ between the runs, so it is zeroed before the
        // states are compared as bytes.
        o.state.texture = 0;
        o.map.assign(tPoints, tPoints + 257);
        o.format = texFormat;
        return o;
    };
    const Outcome plain = run(false);
    const Outcome ex = run(true);
    EXPECT_EQ(plain.result, GRIDFONT_OK);
    EXPECT_EQ(ex.result, plain.result);
    EXPECT_EQ(ex.lines, plain.lines);
    // fontLoad makes its own name inside the trace, so here the recording begins with
    // glGenTextures, unlike one made through load().
    EXPECT_EQ(plain.lines.front(), "glGenTextures(1)");
    EXPECT_EQ(plain.lines.at(1), "glBindTexture(GL_TEXTURE_2D, NAME)");
    EXPECT_EQ(std::memcmp(&ex.state, &plain.state, sizeof(FontState)), 0);
    EXPECT_EQ(std::memcmp(ex.map.data(), plain.map.data(), 257 * sizeof(GlyphOrigin)), 0);
    EXPECT_EQ(ex.format, plain.format);
}

}  // namespace
