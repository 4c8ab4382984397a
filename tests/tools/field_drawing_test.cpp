// Distance-field fonts made by gridfont-make, drawn by the library with the
// alpha test: against FreeType rendering the same face at the same size
// and places, bold by the reference, translucent through the blend colour,
// the same in a batch.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

#include "face_reference.h"
#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"
#include "made_font.h"
#include "temp_dir.h"
#include "text_error.h"
#include "trace_quads.h"

namespace {

using gridfont_support::Quad;
using tooltest::MadeFont;

constexpr int kWidth = gridfont_support::kContextWidth;
constexpr int kHeight = gridfont_support::kContextHeight;

class FieldDrawingTest : public gridfont_support::GLTest {
protected:
    void TearDown() override {
        fontSpacing(GRIDFONT_SPACING_CELL);
        GLTest::TearDown();
    }

    MadeFont make(const std::vector<std::string> &args, const std::string &name) {
        MadeFont f = tooltest::makeFont(dir_.file(name), args, tooltest::kSansTtf);
        EXPECT_EQ(f.failure(), "");
        return f;
    }

    // `draw` on black, traced; its quads.
    template <class Draw>
    std::vector<Quad> render(Draw draw, std::vector<unsigned char> &frame) {
        std::vector<gltrace::Call> calls;
        frame = frameOf(draw, 0.0f, &calls);
        return gridfont_support::quadsOf(calls);
    }

    gridfont_support::TempDir dir_;
};

// FreeType's coverage of `text` as the drawn quads place it: each glyph's
// pen origin where the quad puts its cell's origin, at the size the font's
// em has at `size`; rows from the bottom, 0-255. `covered`: the quads.
std::vector<double> freeTypeFrame(const MadeFont &f, const std::string &text, const std::vector<Quad> &quads,
                                  int size, gridfont_support::PixelSet &covered) {
    const double texel = static_cast<double>(size) / f.block.cellHeight;  // px
    const tooltest::FaceReference face(tooltest::kSansTtf, static_cast<long>(f.block.em * texel + 0.5));
    std::vector<double> ref(static_cast<size_t>(kWidth) * kHeight, 0.0);
    covered.assign(ref.size(), 0);
    for (size_t i = 0; i < quads.size() && i < text.size(); ++i) {
        const Quad &q = quads[i];
        for (int y = q.y; y < q.y + q.height; ++y)
            for (int x = q.x; x < q.x + q.width; ++x)
                if (x >= 0 && y >= 0 && x < kWidth && y < kHeight) covered[static_cast<size_t>(y) * kWidth + x] = 1;
        const auto c = static_cast<unsigned char>(text[i]);
        const double penX = q.x - f.block.codes[c].left / 64.0 * texel;
        const double baseline = q.y + f.block.baseline / 64.0 * texel;
        long outside = 0;
        const std::vector<int> glyph = face.draw(c, static_cast<long>(penX * 64 + 0.5), static_cast<long>(baseline * 64 + 0.5),
                                                 kWidth, kHeight, FT_RENDER_MODE_NORMAL, outside);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const double a = glyph[static_cast<size_t>(kHeight - 1 - y) * kWidth + x] / 255.0;
                double &d = ref[static_cast<size_t>(y) * kWidth + x];
                d = 255.0 * (a + d / 255.0 * (1.0 - a));
            }
    }
    return ref;
}

// With an em of 96 and 200 px the field's edges stay where FreeType puts
// them: the mean error over the glyphs' quads is at most 3 levels, where
// the coverage font, magnified 4 to 8 times, is a smear several times that.
// (The field's line fills its cells less the spread: fontSize 149 and 310
// give those ems; at fontSize 96, an em of 62 px, the error is 3.6.)
TEST_F(FieldDrawingTest, LargeTextComesNearFreeType) {
    const MadeFont field = make({"--distance-field"}, "field.tga");
    const MadeFont coverage = make({}, "coverage.tga");
    struct Case {
        int em;
        std::string text;
    };
    const Case cases[] = {{96, "Hamburgefo"}, {200, "Hamb"}};
    for (const MadeFont *f : {&field, &coverage}) {
        const bool isField = f == &field;
        ASSERT_EQ(fontLoad(f->path.c_str()), GRIDFONT_OK);
        fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
        for (const Case &c : cases) {
            const int size = static_cast<int>(c.em * 64.0 * f->block.cellHeight / f->block.em + 0.5);
            SCOPED_TRACE(testing::Message() << (isField ? "field" : "coverage") << ", em " << c.em << " px, size " << size);
            std::vector<unsigned char> frame;
            const std::vector<Quad> quads = render(
                [&] {
                    fontSize(size);
                    fontDrawString(4, 60, "%s", c.text.c_str());
                },
                frame);
            ASSERT_EQ(quads.size(), c.text.size());
            gridfont_support::PixelSet covered;
            const std::vector<double> ref = freeTypeFrame(*f, c.text, quads, size, covered);
            const gridfont_support::TextError e = gridfont_support::textError(ref, frame.data(), 0, covered);
            RecordProperty(std::string(isField ? "field_" : "coverage_") + std::to_string(c.em), std::to_string(e.mean));
            if (isField) {
                EXPECT_LE(e.mean, 3.0);
            } else {
                EXPECT_GE(e.mean, 6.0) << "the coverage font no longer smears: the case shows nothing";
            }
        }
    }
}

// Bold is the outline grown by a lower reference, one quad a glyph;
// translucent text is blended at its alpha inside the outline and leaves
// the rest alone; a batch draws the same pixels as the calls one by one.
TEST_F(FieldDrawingTest, BoldTranslucentAndBatched) {
    const MadeFont f = make({"--distance-field"}, "field.tga");
    ASSERT_EQ(fontLoad(f.path.c_str()), GRIDFONT_OK);
    fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
    auto inked = [](const std::vector<unsigned char> &frame) {
        int n = 0;
        for (size_t i = 0; i < frame.size(); i += 4) n += frame[i] > 0;
        return n;
    };
    std::vector<unsigned char> regular, bold;
    render([] { fontSize(96); fontDrawString(10, 100, "Hamb"); }, regular);
    const std::vector<Quad> boldQuads = render([] { fontSize(96); fontDrawString(10, 100, "\\b+Hamb"); }, bold);
    EXPECT_EQ(boldQuads.size(), 4u) << "bold draws each glyph once";
    EXPECT_GT(inked(bold), inked(regular) * 11 / 10);
    EXPECT_LT(inked(bold), inked(regular) * 2);

    // Half-transparent white over black: 128 inside, nothing outside.
    std::vector<unsigned char> half;
    render([] { fontSize(96); fontColorA(1, 1, 1, 0.5f); fontDrawString(10, 100, "Hamb"); }, half);
    int inside = 0, wrong = 0;
    for (size_t i = 0; i < half.size(); i += 4) {
        if (regular[i] == 0) {
            wrong += half[i] != 0;
        } else {
            ++inside;
            wrong += half[i] < 126 || half[i] > 129;
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(wrong, 0) << "pixels not blended at alpha 0.5";

    // Markup changing alpha and bold, a shadow, two strings: the batch's
    // runs keep each quad's reference and alpha.
    auto scene = [] {
        fontSize(64);
        fontShadow();
        fontDrawString(10, 300, "A\\a(255 0 0 128)B\\b+C\\a(0 255 0 255)D");
        fontSize(48);
        fontColorA(0.2f, 0.4f, 1.0f, 0.75f);
        fontDrawString(30, 320, "\\b+over\\b- it");
    };
    std::vector<unsigned char> alone, batched;
    render(scene, alone);
    render([&] { fontBeginBatch(); scene(); fontEndBatch(); }, batched);
    int differ = 0;
    for (size_t i = 0; i < alone.size(); ++i) differ += alone[i] != batched[i];
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inked(alone), 1000);
}

}  // namespace
