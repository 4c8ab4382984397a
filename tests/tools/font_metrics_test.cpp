// The metrics block gridfont-make writes after the pixels: it reads back
// (footer, directory, field, header, table, pairs) and says what FreeType
// and HarfBuzz say of the face at the size the cells were drawn; the file
// still loads, its pixels as they were.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "face_reference.h"
#include "gl_fixture.h"
#include "gridfont.h"
#include "made_font.h"
#include "temp_dir.h"

namespace {

using gridfont_support::TempDir;
using tooltest::FaceReference;
using tooltest::MadeFont;

const std::string &kSans = tooltest::kSansTtf;
const std::string &kMono = tooltest::kMonoTtf;
const std::string &kSerif = tooltest::kSerifTtf;

struct Made {
    const char *name;
    std::string ttf;
    std::vector<std::string> args;
    int width, height, depth, rows, cols, cellWidth, cellHeight;
    bool monospace;
    int firstGlyphless, lastGlyphless;  // one run of codes the code page leaves empty
};

void PrintTo(const Made &m, std::ostream *os) { *os << m.name; }

const Made kMade[] = {
    {"SansLatin1", kSans, {}, 512, 512, 8, 16, 16, 32, 32, false, 0x7F, 0x9F},
    {"MonoCp437", kMono, {"-c", "cp437"}, 256, 512, 8, 16, 16, 16, 32, true, 0x00, 0x00},
    {"SerifWideGrid32Bit", kSerif, {"-s", "16", "-g", "8x32", "-d", "32"}, 512, 128, 32, 8, 32, 16, 16, false, 0x7F,
     0x9F},
};

MadeFont make(const TempDir &dir, const Made &m) { return tooltest::makeFont(dir.file("font.tga"), m.args, m.ttf); }

class FontMakerBlock : public ::testing::TestWithParam<Made> {};

TEST_P(FontMakerBlock, ReadsBackAndSaysWhatTheFaceSays) {
    const Made &m = GetParam();
    TempDir dir;
    const MadeFont f = make(dir, m);
    ASSERT_EQ(f.failure(), "");
    EXPECT_EQ(f.width, m.width);
    EXPECT_EQ(f.height, m.height);
    EXPECT_EQ(f.depth, m.depth);
    const tooltest::Block &b = f.block;
    EXPECT_EQ(b.rows, m.rows);
    EXPECT_EQ(b.cols, m.cols);
    EXPECT_EQ(b.cellWidth, m.cellWidth);
    EXPECT_EQ(b.cellHeight, m.cellHeight);
    EXPECT_EQ(b.imageKind, 0);
    EXPECT_EQ(b.flags, m.monospace ? 1 : 0);

    // The line is the face's (hhea) at the block's em, and fills the cell's
    // height with the baseline at the descent.
    ASSERT_GT(b.em, 0);
    const FaceReference face(m.ttf, b.em);
    EXPECT_NEAR(b.ascent, face.ascent(), 1);
    EXPECT_NEAR(b.descent, face.descent(), 1);
    EXPECT_NEAR(b.ascent + b.descent, m.cellHeight * 64, 1);
    EXPECT_NEAR(b.baseline, b.descent, 1);

    for (int code = m.firstGlyphless; code <= m.lastGlyphless; ++code) EXPECT_EQ(b.codes[code].flags, 0u) << code;
    for (int code : {int{' '}, int{'A'}, int{'g'}, 0xFF}) {
        const tooltest::Block::Code &c = b.codes[code];
        EXPECT_EQ(c.flags, 1u) << code;
        // A monospaced advance is exactly the cell's width; otherwise it is
        // HarfBuzz's (unhinted) at the same em.
        EXPECT_NEAR(c.advance, m.monospace ? m.cellWidth * 64 : face.advance(code), 1) << code;
        EXPECT_LE(c.left, 0) << code;
        EXPECT_GT(c.left, -m.cellWidth * 64) << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontMakerBlock, ::testing::ValuesIn(kMade),
                         [](const ::testing::TestParamInfo<Made> &info) { return std::string(info.param.name); });

// Kerning as HarfBuzz shapes the pairs (DejaVu Sans keeps its kerning in
// GPOS), at the em of the cells; pairs without adjustment are left out.
TEST(FontMakerBlockKerning, HoldsTheFacePairs) {
    TempDir dir;
    const MadeFont f = make(dir, kMade[0]);
    ASSERT_EQ(f.failure(), "");
    const FaceReference face(kSans, f.block.em);
    for (const char *pair : {"AV", "To", "LT", "Yo", "VA"}) {
        const int value = f.block.kerning(pair[0], pair[1]);
        EXPECT_LT(value, 0) << pair;
        EXPECT_NEAR(value, face.kerning(static_cast<char32_t>(pair[0]), static_cast<char32_t>(pair[1])), 1) << pair;
    }
    for (const char *pair : {"ll", "fi", "mn"}) EXPECT_EQ(f.block.kerning(pair[0], pair[1]), 0) << pair;
    // Nothing starts from a soft hyphen: HarfBuzz hides it unless asked to
    // keep it, and a hidden glyph would seem to kern by its whole advance.
    for (const tooltest::Block::Pair &p : f.block.pairs) EXPECT_NE(p.left, 0xAD) << p.right;
}

// The file is still a TGA the library loads, with the pixels the maker
// wrote before the block.
class FontMakerBlockLoads : public gridfont_support::GLTest, public ::testing::WithParamInterface<Made> {};

TEST_P(FontMakerBlockLoads, IntoATextureOfTheFilePixels) {
    const Made &m = GetParam();
    TempDir dir;
    const MadeFont f = make(dir, m);
    ASSERT_EQ(f.failure(), "");
    ASSERT_EQ(fontLoadEx(f.path.c_str(), m.rows, m.cols), GRIDFONT_OK);
    const bool grey = m.depth == 8;
    const std::vector<unsigned char> texture = readTexture(font.texture, grey ? GL_ALPHA : GL_RGBA);
    const std::size_t texels = static_cast<std::size_t>(m.width * m.height);
    ASSERT_EQ(texture.size(), texels * (grey ? 1 : 4));
    // Texture row 0 is the file's first row; BGRA becomes RGBA.
    const unsigned char *pixels = reinterpret_cast<const unsigned char *>(f.file.data()) + 18;
    std::size_t differ = 0;
    for (std::size_t i = 0; i < texels; ++i) {
        if (grey) {
            differ += texture[i] != pixels[i];
        } else {
            const unsigned char *t = &texture[4 * i], *p = &pixels[4 * i];
            differ += t[0] != p[2] || t[1] != p[1] || t[2] != p[0] || t[3] != p[3];
        }
    }
    EXPECT_EQ(differ, 0u);
}

INSTANTIATE_TEST_SUITE_P(Fonts, FontMakerBlockLoads, ::testing::ValuesIn(kMade),
                         [](const ::testing::TestParamInfo<Made> &info) { return std::string(info.param.name); });

}  // namespace
