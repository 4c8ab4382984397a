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
#include "tga_writer.h"

namespace {

namespace mf = gridfont::metrics_format;
using gridfont_support::Bytes;

// An 8-bit grid font of 8 x 8 cells (128 x 128).
constexpr int kCell = 8;

void put16(Bytes &b, size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v), b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(Bytes &b, size_t at, std::uint32_t v) { put16(b, at, v & 0xFFFF), put16(b, at + 2, v >> 16); }

// A block for the font: every code advancing 3.25 texels with its cell's
// left edge 1.5 texels left of the pen, and two kerning pairs.
struct Block {
    Bytes field = Bytes(mf::kMinFieldSize + 2 * mf::kPairSize, 0);
    Block() {
        std::copy(mf::kMagic, mf::kMagic + 4, field.begin());
        put16(field, mf::kVersionAt, mf::kVersion);
        put16(field, mf::kHeaderSizeAt, mf::kHeaderSize);
        put16(field, mf::kRowsAt, 16), put16(field, mf::kColsAt, 16);
        put16(field, mf::kCellWidthAt, kCell), put16(field, mf::kCellHeightAt, kCell);
        put32(field, mf::kBaselineAt, 2 * mf::kUnit);
        put32(field, mf::kAscentAt, 5 * mf::kUnit), put32(field, mf::kDescentAt, 2 * mf::kUnit);
        put32(field, mf::kEmAt, 7 * mf::kUnit);
        put32(field, mf::kEntrySizeAt, mf::kEntrySize);
        put32(field, mf::kPairCountAt, 2);
        for (int c = 0; c < 256; ++c) {
            const size_t at = mf::kHeaderSize + static_cast<size_t>(c) * mf::kEntrySize;
            put32(field, at + mf::kAdvanceAt, 208);  // 3.25 texels
            put32(field, at + mf::kLeftAt, static_cast<std::uint32_t>(-96));
            put32(field, at + mf::kCodeFlagsAt, mf::kCodeHasGlyph);
        }
        pair(0, 'A', 'V', -64);
        pair(1, 'T', 'o', -32);
    }
    void pair(int i, int left, int right, int value) {
        const size_t at = mf::kMinFieldSize + static_cast<size_t>(i) * mf::kPairSize;
        field[at] = static_cast<std::uint8_t>(left), field[at + 1] = static_cast<std::uint8_t>(right);
        put16(field, at + 2, static_cast<unsigned>(value));
    }
};

// The bytes after the pixels: the field, the directory, the footer.
struct Trailer {
    Bytes field;
    std::uint16_t tag = mf::kTag;
    long fieldAt = 0;      // offset from the pixels' end; the field follows them
    long sizeDelta = 0;    // added to the size the directory gives
    long directoryAt = 0;  // 0: right after the field
    std::uint16_t count = 1;
    std::string signature = std::string("TRUEVISION-XFILE.") + '\0';

    Bytes bytes(size_t pixelsEnd) const {
        Bytes out = field;
        const size_t dirAt = directoryAt != 0 ? static_cast<size_t>(directoryAt) : pixelsEnd + field.size();
        Bytes dir(2 + 10, 0);
        put16(dir, 0, count);
        put16(dir, 2, tag);
        put32(dir, 4, static_cast<std::uint32_t>(static_cast<long>(pixelsEnd) + fieldAt));
        put32(dir, 8, static_cast<std::uint32_t>(static_cast<long>(field.size()) + sizeDelta));
        out.insert(out.end(), dir.begin(), dir.end());
        Bytes footer(26, 0);
        put32(footer, 4, static_cast<std::uint32_t>(dirAt));
        std::copy(signature.begin(), signature.end(), footer.begin() + 8);
        out.insert(out.end(), footer.begin(), footer.end());
        return out;
    }
};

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
