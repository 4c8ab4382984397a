// fontDrawString uses no heap memory. This executable counts the malloc,
// calloc, realloc and free calls made while a string is drawn. The tracer
// neither records nor forwards (a GL driver allocates on its own), so every
// counted call would come from the library or from the C library on its
// behalf. Not built under AddressSanitizer, which owns malloc.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gl_fixture.h"
#include "gltrace.h"
#include "grid_fonts.h"
#include "gridfont.h"
#include "malloc_counter.h"

namespace {

// Heap calls made while `f` runs.
template <class F>
long heapCallsDuring(F f) {
    gridfont_support::MallocCount count;
    f();
    return count.heapCalls();
}

class NoAllocTest : public gridfont_support::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        if (!gridfont_support::mallocCountingWorks()) GTEST_SKIP() << "another allocator is in place";
        gltrace::setForwarding(false);
        gltrace::setRecording(false);
        font.gridRows = font.gridCols = 16;
        fontMakeMap();
        font.texture = 3;
        gltrace::setAnswer(GL_VIEWPORT, {0, 0, 640, 480});
        gltrace::setAnswer(GL_POLYGON_MODE, {GL_FILL, GL_FILL});
        gltrace::setAnswer(GL_MATRIX_MODE, {GL_MODELVIEW});
        gltrace::setAnswer(GL_BLEND_SRC, {GL_ONE});
        gltrace::setAnswer(GL_BLEND_DST, {GL_ZERO});
    }
};

// Without this the other tests would pass vacuously: the library's own
// calls must reach the counting functions.
TEST_F(NoAllocTest, CounterSeesTheLibrarysHeapCalls) {
    std::FILE *file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    const unsigned char pixel[4] = {1, 2, 3, 4};
    ASSERT_EQ(std::fwrite(pixel, 1, sizeof pixel, file), sizeof pixel);
    std::rewind(file);
    unsigned char *data = nullptr;
    EXPECT_GE(heapCallsDuring([&] { data = fontGetRGBA(file, 1); }), 1);
    EXPECT_NE(data, nullptr);
    EXPECT_EQ(heapCallsDuring([&] { std::free(data); }), 1);
    std::fclose(file);
}

TEST_F(NoAllocTest, DrawingAStringUsesNoHeap) {
    const std::string longText = std::string(1500, 'x');
    struct Case {
        const char *name;
        void (*style)();
        void (*draw)(const std::string &);
    } cases[] = {
        {"plain", [] {}, [](const std::string &) { fontDrawString(10, 20, "Hello, world %d %s", 42, "!"); }},
        {"tabs and newlines", [] {}, [](const std::string &) { fontDrawString(10, 400, "a\tb\nc\t\td\n\ne"); }},
        {"markup, shadow and gradient",
         [] {
             fontShadow();
             fontGradient();
         },
         [](const std::string &) {
             fontDrawString(0, 0, "%s", "a\\c(255 0 0)b\\b+c\\i+d\\a(0 0 255 128)e\\q\\c(1,2,3)f\\b-\\i-g\\");
         }},
        {"region", [] { fontRegion(10, 100, 50, 40); },
         [](const std::string &) { fontDrawString(0, 0, "%s", "abcdefghijklmnopqrstuvwxyz\nABCDEFGHIJKLMN"); }},
        {"1500 bytes cut to 1022", [] {}, [](const std::string &t) { fontDrawString(0, 0, "%s", t.c_str()); }},
        {"proportional, a region", [] { fontSpacing(GRIDFONT_SPACING_PROPORTIONAL); },
         [](const std::string &) {
             fontDrawString(10, 20, "Proportional %d", 7);
             fontRegion(10, 100, 50, 40);
             fontDrawString(0, 0, "%s", "wrapping in the region\b+bold");
         }},
        {"a batch past its queue", [] { fontSpacing(GRIDFONT_SPACING_CELL); },
         [](const std::string &t) {
             fontBeginBatch();
             for (int i = 0; i < 4; ++i) {
                 fontShadow();
                 fontDrawString(0, 10 * i, "%s", t.c_str());
             }
             fontRegion(10, 100, 50, 40);
             fontDrawString(0, 0, "%s", "clipped in a region");
             fontEndBatch();
         }},
    };
    // The spacing modes read the ink of a loaded font: load one first, and
    // keep it and a second one as faces.
    gridfont_support::TempDir dir;
    const gridfont_support::GridFontShape shape{"grey", 8, 8, gridfont_support::GridFontLook::kGrey};
    const gridfont_support::GridFontShape other{"alpha", 16, 16, gridfont_support::GridFontLook::kAlpha};
    ASSERT_EQ(fontLoad(gridfont_support::gridFontTga(other).writeTo(dir, "alpha.tga").c_str()), GRIDFONT_OK);
    static int faces[2];
    faces[1] = fontFaceKeep();
    ASSERT_EQ(fontLoad(gridfont_support::gridFontTga(shape).writeTo(dir, "grey.tga").c_str()), GRIDFONT_OK);
    faces[0] = fontFaceKeep();
    ASSERT_GT(faces[0], 0);
    ASSERT_GT(faces[1], 0);
    const Case faceCase{"faces switched, alone and in a batch", [] { fontSpacing(GRIDFONT_SPACING_PROPORTIONAL); },
                        [](const std::string &) {
                            for (int i = 0; i < 4; ++i) {
                                fontFaceUse(faces[i % 2]);
                                fontDrawString(0, 10 * i, "face %d", i);
                            }
                            fontBeginBatch();
                            for (int i = 0; i < 4; ++i) {
                                fontFaceUse(faces[i % 2]);
                                fontDrawString(0, 10 * i, "face %d", i);
                            }
                            fontEndBatch();
                            fontFaceUse(faces[0]);
                        }};
    // Each case twice: the first call in the process is counted as well.
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", round " << round);
            c.style();
            EXPECT_EQ(heapCallsDuring([&] { c.draw(longText); }), 0);
        }
        faceCase.style();
        EXPECT_EQ(heapCallsDuring([&] { faceCase.draw(longText); }), 0) << faceCase.name << ", round " << round;
    }
    fontSpacing(GRIDFONT_SPACING_CELL);
    fontFaceForget(faces[0]);
    fontFaceForget(faces[1]);
}

}  // namespace
