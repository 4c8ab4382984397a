// The metrics block as the loader reads it: a valid block sets PROPORTIONAL
// text by the face's advances, placements and kerning; any block that is
// missing, cut, for another image or otherwise wrong is ignored whole, and
// the load succeeds with the ink it found in the image, exactly as for the
// same image without a block.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "grid_fonts.h"
#include "gridfont.h"
#include "load/metrics_format.h"
#include "metrics_block_writer.h"
#include "tga_writer.h"

namespace {

namespace mf = gridfont::metrics_format;
using gridfont_support::Bytes;

// An 8-bit grid font of 8 x 8 cells (128 x 128).
constexpr int kCell = 8;

using Block = gridfont_support::MetricsBlock;
using Trailer = gridfont_support::MetricsTrailer;
using gridfont_support::put16;
using gridfont_support::put32;

class MetricsBlockTest : public gridfont_support::GLTest {
protected:
    void TearDown() override {
        fontSpacing(GRIDFONT_SPACING_CELL);
        GLTest::TearDown();
    }

    gridfont_support::TgaFile font() const {
        return gridfont_support::gridFontTga({"grey", kCell, kCell, gridfont_support::GridFontLook::kGrey});
    }

    // The advances and pairs PROPORTIONAL text gets from the font with
    // `trailing` after its pixels, at one pixel per texel.
    std::vector<float> spacingOf(const Bytes &trailing, long truncate = -1) {
        gridfont_support::TgaFile f = font();
        f.trailing = trailing;
        f.truncateTo = truncate;
        EXPECT_EQ(fontLoad(f.writeTo(dir_, "font.tga").c_str()), GRIDFONT_OK);
        fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
        fontSize(kCell);
        return {fontGlyphAdvance('i'), fontGlyphAdvance('W'), fontKerningPair('A', 'V'), fontKerningPair('T', 'o')};
    }

    size_t pixelsEnd() const { return 18 + font().pixels.size(); }

    gridfont_support::TempDir dir_;
};

TEST_F(MetricsBlockTest, AValidBlockSetsTheText) {
    Trailer t;
    t.field = Block().field;
    EXPECT_EQ(spacingOf(t.bytes(pixelsEnd())), (std::vector<float>{3.25f, 3.25f, -1.0f, -0.5f}));
    // The pens drawing puts the glyphs at, and the cells' left edges.
    fontSize(kCell);
    std::vector<gltrace::Call> calls;
    {
        gltrace::Scope trace;
        fontWalkString("AVi", 0, 0, nullptr);
        calls = gltrace::calls();
    }
    std::vector<int> lefts;
    for (const gltrace::Call &c : calls)
        if (c.name == "glVertex2i" && lefts.size() < 12) lefts.push_back(static_cast<int>(c.args.at(0)));
    // Pens 0, 3.25 - 1 (kerning), 5.5; cells 1.5 left of them, rounded.
    ASSERT_EQ(lefts.size(), 12u);
    EXPECT_EQ(lefts[0], -1);  // -1.5 rounds to -1
    EXPECT_EQ(lefts[4], 1);   // 0.75
    EXPECT_EQ(lefts[8], 4);   // 4
}

TEST_F(MetricsBlockTest, AnyWrongBlockIsIgnoredAndTheLoadSucceeds) {
    const std::vector<float> plain = spacingOf({});
    ASSERT_NE(plain[0], 3.25f) << "the image alone sets it otherwise";
    const size_t end = pixelsEnd();
    struct Case {
        const char *name;
        std::function<void(Trailer &)> breakIt;
        long truncate = -1;
    };
    auto header = [](Trailer &t, size_t at, std::uint32_t v) { put32(t.field, at, v); };
    auto header16 = [](Trailer &t, size_t at, unsigned v) { put16(t.field, at, v); };
    const Case cases[] = {
        {"footer cut off", [](Trailer &) {}, static_cast<long>(end + mf::kMinFieldSize)},
        {"no signature", [](Trailer &t) { t.signature = "TRUEVISION-XFILE!"; }},
        {"directory past the end", [](Trailer &t) { t.directoryAt = 1 << 30; }},
        {"directory inside the pixels", [](Trailer &t) { t.directoryAt = 20; }},
        {"directory count past the footer", [](Trailer &t) { t.count = 60000; }},
        {"another developer's tag", [](Trailer &t) { t.tag = 7; }},
        {"field inside the pixels", [](Trailer &t) { t.fieldAt = -16; }},
        {"field past the end", [](Trailer &t) { t.sizeDelta = 1 << 20; }},
        {"field shorter than its table", [&](Trailer &t) { t.sizeDelta = -static_cast<long>(t.field.size()) + 40; }},
        {"magic", [](Trailer &t) { t.field[0] = 'X'; }},
        {"version 0", [&](Trailer &t) { header16(t, mf::kVersionAt, 0); }},
        {"header too small", [&](Trailer &t) { header16(t, mf::kHeaderSizeAt, 20); }},
        {"another grid", [&](Trailer &t) { header16(t, mf::kRowsAt, 8); }},
        {"another cell size", [&](Trailer &t) { header16(t, mf::kCellWidthAt, 16); }},
        {"entries too small", [&](Trailer &t) { header(t, mf::kEntrySizeAt, 8); }},
        {"more pairs than the field holds", [&](Trailer &t) { header(t, mf::kPairCountAt, 3); }},
        {"absurd pair count", [&](Trailer &t) { header(t, mf::kPairCountAt, 0xFFFFFFFFu); }},
        {"unknown image kind", [](Trailer &t) { t.field[mf::kImageKindAt] = 7; }},
        {"absurd advance", [&](Trailer &t) { header(t, mf::kHeaderSize + mf::kAdvanceAt, 1u << 30); }},
        {"absurd em", [&](Trailer &t) { header(t, mf::kEmAt, 0); }},
        {"pairs out of order",
         [](Trailer &t) {
             Block b;
             b.pair(0, 'T', 'o', -32);
             b.pair(1, 'A', 'V', -64);
             t.field = b.field;
         }},
        {"kerning wider than a cell",
         [](Trailer &t) {
             Block b;
             b.pair(1, 'T', 'o', -9 * 64);
             t.field = b.field;
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Trailer t;
        t.field = Block().field;
        c.breakIt(t);
        EXPECT_EQ(spacingOf(t.bytes(end), c.truncate), plain);
    }
}

}  // namespace
