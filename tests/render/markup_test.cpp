// The markup dispatcher and its token parsers, without a GL context: what each
// token returns, what it does to the style and to the pen, and what it draws.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"
#include "trace_quads.h"

namespace {

using gridfont_support::bitsOf;
using gridfont_support::ColorBits;
using gridfont_support::Placed;

// Colour components as bits: n times the float nearest to 1/255, rounded to float.
constexpr std::uint32_t k0 = 0x00000000;       // 0
constexpr std::uint32_t k1 = 0x3F800000;       // 255 -> 1.0
// Multiplying by the rounded 1/255 is not the same as dividing by 255, which is why the expected
// colours are compared as bits and not as decimals.
constexpr std::uint32_t kOne = 0x3B808081;     // 1 -> 0.003921569
constexpr std::uint32_t kMinusOne = 0xBB808081;
constexpr std::uint32_t kMinus2 = 0xBC008081;  // -2 -> -0.007843138
constexpr std::uint32_t kMinus3 = 0xBC40C0C2;  // -3 -> -0.011764707
constexpr std::uint32_t k51 = 0x3E4CCCCE;      // 0.20000002, one ulp above the float nearest 0.2
constexpr std::uint32_t k128 = 0x3F008081;     // 0.50196081
constexpr std::uint32_t kMinus10 = 0xBD20A0A1; // -0.039215688
constexpr std::uint32_t k300 = 0x3F969697;     // 1.1764706
constexpr std::uint32_t kIntMax = 0x4B008081;  // INT_MAX (2^31 as a float) -> 8421505.0
// Differs from kIntMax in the sign bit alone, because INT_MAX itself rounds up to 2^31 when it
// becomes a float.
constexpr std::uint32_t kIntMin = 0xCB008081;  // INT_MIN -> -8421505.0

// The style a case starts from, chosen so that any write shows.
constexpr float kStartColor[4] = {0.25f, 0.5f, 0.75f, 0.125f};
// The switch tokens store 0 or 1 in bold and 0 or 8 in italics, so 7 and 5 can only be seen
// afterwards if nothing was written.
constexpr int kStartBold = 7;
constexpr int kStartItalics = 5;
constexpr int kPenX = 100;
constexpr int kPenY = 50;

// One row of the token table. The same text goes through the dispatcher and, without its
// backslash, through the colour parser, so a row holds the results of both.
struct MarkupCase {
    const char *name;
    std::string text;    // from the backslash on
    // The number of characters taken after the backslash: "\c(255 0 0)" has 11 characters and
    // gives 10. It is 0 when no token starts here and -1 when a token is malformed.
    int slash;           // fontSlashParser
    // Counts from the letter, so it equals the dispatcher's result for a good colour token. Rows
    // for other tokens expect -1, as the colour parser must turn down b and i by itself.
    int colorToken;      // fontSetColorFromToken on the character after the backslash
    bool setsColor;
    ColorBits fore;      // foreColor afterwards when setsColor
    int bold;            // font.bold afterwards
    int italics;         // font.italics afterwards
    // One cell back, 12 pixels at the default size, for good and malformed tokens alike; 0 when
    // the backslash starts no token.
    int penDx;           // change of pen x made by the dispatcher
    // Needed besides the return value, because a trailing backslash also returns 0 but draws
    // nothing.
    bool drawsBackslash; // one backslash glyph at the pen
};

// Fills the colour column of rows that store none. The test then compares with the starting colour
// and does not read this value.
constexpr ColorBits kKeep{};
constexpr int B = kStartBold;
constexpr int I = kStartItalics;

// The numbers follow integer scanning: a sign starts a new number, so "1-2-3" reads as 1, -2, -3,
// and values beyond int stop at its limits. After the numbers the token runs to the first closing
// parenthesis, or to the end of the text if there is none: "\c(255 0 0" gives 9. Too few numbers
// or a foreign separator make it malformed.
const MarkupCase kCases[] = {
    // Colour tokens that are read.
    {"c_opaque", "\\c(255 0 0)", 10, 10, true, {k1, k0, k0, k1}, B, I, -12, false},
    {"a_alpha", "\\a(0 0 255 128)", 14, 14, true, {k0, k0, k1, k128}, B, I, -12, false},
    {"c_51_is_not_nearest_point_two", "\\c(51 0 0)", 9, 9, true, {k51, k0, k0, k1}, B, I, -12, false},
    {"c_outside_0_255_not_clamped", "\\c(-10 300 0)", 12, 12, true, {kMinus10, k300, k0, k1}, B, I, -12, false},
    {"c_blanks_around_numbers", "\\c( 255  0 0 )", 13, 13, true, {k1, k0, k0, k1}, B, I, -12, false},
    {"c_signs_separate_numbers", "\\c(1-2-3)", 8, 8, true, {kOne, kMinus2, kMinus3, k1}, B, I, -12, false},
    {"c_explicit_signs", "\\c(+255 +0 -0)", 13, 13, true, {k1, k0, k0, k1}, B, I, -12, false},
    {"c_text_before_paren_belongs_to_token", "\\c(255 0 0 dark) rest", 15, 15, true, {k1, k0, k0, k1}, B, I, -12, false},
    {"c_token_ends_at_first_paren", "\\c(255 0 0 red (dark)", 20, 20, true, {k1, k0, k0, k1}, B, I, -12, false},
    {"c_every_scanf_space", "\\c(\t255\n0\v\f\r0)", 13, 13, true, {k1, k0, k0, k1}, B, I, -12, false},
    {"a_newlines_and_tabs", "\\a(0\n0\t255\n128)", 14, 14, true, {k0, k0, k1, k128}, B, I, -12, false},
    {"c_no_closing_paren_runs_to_end", "\\c(255 0 0", 9, 9, true, {k1, k0, k0, k1}, B, I, -12, false},
    {"c_garbage_after_numbers_no_paren", "\\c(255 0 255 x", 13, 13, true, {k1, k0, k1, k1}, B, I, -12, false},
    {"c_beyond_int_saturates", "\\c(99999999999 -99999999999 0)", 29, 29, true, {kIntMax, kIntMin, k0, k1}, B, I, -12, false},
    {"c_many_digits_saturate", "\\c(-123456789012345678901234567890 123456789012345678901234567890 0)", 67, 67, true,
     {kIntMin, kIntMax, k0, k1}, B, I, -12, false},
    {"c_int_limits", "\\c(2147483647 -2147483648 2147483648)", 36, 36, true, {kIntMax, kIntMin, kIntMax, k1}, B, I, -12, false},
    {"c_leading_zeros_do_not_saturate", "\\c(00000000000000000000051 0 -0000000000000000000001)", 52, 52, true,
     {k51, k0, kMinusOne, k1}, B, I, -12, false},

    // Malformed colour tokens: nothing stored, the pen still moved back.
    {"c_commas", "\\c(255,0,0)", -1, -1, false, kKeep, B, I, -12, false},
    {"c_two_numbers", "\\c(255 0)", -1, -1, false, kKeep, B, I, -12, false},
    {"c_blank_before_paren", "\\c (255 0 0)", -1, -1, false, kKeep, B, I, -12, false},
    {"a_three_numbers", "\\a(255 0 0)", -1, -1, false, kKeep, B, I, -12, false},
    {"c_sign_without_digit", "\\c(- 1 2 3)", -1, -1, false, kKeep, B, I, -12, false},
    {"c_hex_is_not_decimal", "\\c(0x10 0 0)", -1, -1, false, kKeep, B, I, -12, false},
    {"c_empty_parens", "\\c()", -1, -1, false, kKeep, B, I, -12, false},
    {"c_at_end", "\\c", -1, -1, false, kKeep, B, I, -12, false},
    {"a_at_end_of_numbers", "\\a(1 2 3", -1, -1, false, kKeep, B, I, -12, false},

    // Bold and italics.
    {"b_on", "\\b+", 2, -1, false, kKeep, 1, I, -12, false},
    {"b_off", "\\b-", 2, -1, false, kKeep, 0, I, -12, false},
    {"i_on", "\\i+", 2, -1, false, kKeep, B, 8, -12, false},
    {"i_off", "\\i-", 2, -1, false, kKeep, B, 0, -12, false},
    {"b_other_char", "\\bx", -1, -1, false, kKeep, B, I, -12, false},
    {"b_blank", "\\b ", -1, -1, false, kKeep, B, I, -12, false},
    {"b_at_end", "\\b", -1, -1, false, kKeep, B, I, -12, false},
    {"i_at_end", "\\i", -1, -1, false, kKeep, B, I, -12, false},
    {"i_other_char", "\\i*", -1, -1, false, kKeep, B, I, -12, false},

    // No token: the backslash is drawn, or at the end of the text nothing happens.
    {"q_draws_backslash", "\\q", 0, -1, false, kKeep, B, I, 0, true},
    {"upper_case_is_no_token", "\\B+", 0, -1, false, kKeep, B, I, 0, true},
    {"upper_case_c_is_no_token", "\\C(255 0 0)", 0, -1, false, kKeep, B, I, 0, true},
    {"second_backslash", "\\\\b+", 0, -1, false, kKeep, B, I, 0, true},
    {"trailing_backslash", "\\", 0, -1, false, kKeep, B, I, 0, false},
};

// The library keeps its style in the global font, so each test rebuilds the grid, the map and the
// style before it runs. The grid size has to be in place before fontMakeMap is called.
class MarkupTest : public gridfont_support::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        font.gridRows = font.gridCols = 16;
        fontMakeMap();
        start();
    }
    // Kept apart from SetUp because the table test needs the same starting style twice. The
    // assignments follow fontReset, which would otherwise put its defaults over them.
    static void start() {
        fontReset();
        fontColorAp(kStartColor);
        font.bold = kStartBold;
        font.italics = kStartItalics;
    }
};

class MarkupTable : public MarkupTest, public ::testing::WithParamInterface<MarkupCase> {};

// GoogleTest finds this by argument lookup and shows the row's name in a failure instead of the
// bytes of the struct.
void PrintTo(const MarkupCase &k, std::ostream *os) { *os << k.name; }

// The text in a heap block of exactly its size, so that a read past the
// terminator is caught by AddressSanitizer.
std::unique_ptr<char[]> exactCopy(const std::string &s) {
    std::unique_ptr<char[]> p(new char[s.size() + 1]);
    // The extra byte is the terminator that c_str() guarantees, so an empty string becomes a block
    // of one byte.
    std::memcpy(p.get(), s.c_str(), s.size() + 1);
    return p;
}

TEST_P(MarkupTable, DispatcherAndColourParser) {
    const MarkupCase &k = GetParam();
    const ColorBits startColor = bitsOf(font.foreColor);
    // A row without a stored colour expects the very bits read before the call, so even a partial
    // write to one component fails.
    const ColorBits expectedColor = k.setsColor ? k.fore : startColor;
    auto text = exactCopy(k.text);

    int penX = kPenX, penY = kPenY;
    int used;
    {
        gltrace::Scope trace(false);
        used = fontSlashParser(text.get(), &penX, &penY);
    }
    EXPECT_EQ(used, k.slash);
    EXPECT_EQ(penX - kPenX, k.penDx);
    EXPECT_EQ(penY, kPenY);
    EXPECT_EQ(bitsOf(font.foreColor), expectedColor);
    EXPECT_EQ(font.bold, k.bold);
    EXPECT_EQ(font.italics, k.italics);
    // The recording stays readable after its scope has closed; the scope only limits which calls
    // go into it.
    const auto quads = gridfont_support::quadsOf(gltrace::calls());
    if (k.drawsBackslash) {
        // In the current style: bold (a second copy one pixel right), slanted.
        EXPECT_EQ(gridfont_support::placedOf(quads),
                  (std::vector<Placed>{{'\\', kPenX, kPenY}, {'\\', kPenX + 1, kPenY}}))
            << gltrace::format();
        // The token must not have touched the style before the glyph went out, so size, slant and
        // colour are those of the start.
        for (const auto &q : quads) {
            EXPECT_EQ(q.width, 12);
            EXPECT_EQ(q.slant, kStartItalics);
            EXPECT_EQ(q.upper, startColor);
        }
    } else {
        // Covers malformed tokens too: they move the pen back but put nothing on the screen.
        EXPECT_TRUE(gltrace::calls().empty()) << gltrace::format();
    }

    // The colour parser on its own, from the same starting style.
    start();
    // Skipping the backslash leaves an empty string for the "trailing_backslash" row, which the
    // parser must refuse with -1.
    EXPECT_EQ(fontSetColorFromToken(text.get() + 1), k.colorToken);
    EXPECT_EQ(bitsOf(font.foreColor), expectedColor);
    // Checked against the starting values and not the row's, since the colour parser has no say
    // over bold or italics even for "b+".
    EXPECT_EQ(font.bold, kStartBold);
    EXPECT_EQ(font.italics, kStartItalics);
}

// The row name becomes part of the test name, so it must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Tokens, MarkupTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MarkupCase> &i) { return std::string(i.param.name); });

TEST_F(MarkupTest, PenMovesByTheCurrentSize) {
    // Drops the fixture's bold as well; with it the backslash below would be drawn twice and the
    // count of one quad would not hold.
    fontReset();
    fontSize(20);
    int penX = kPenX, penY = kPenY;
    EXPECT_EQ(fontSlashParser("\\i+", &penX, &penY), 2);
    EXPECT_EQ(penX, kPenX - 20);

    penX = kPenX;
    gltrace::Scope trace(false);
    // The percent sign starts no token, so the one quad is the backslash and the pen stays where
    // it was.
    EXPECT_EQ(fontSlashParser("\\%", &penX, &penY), 0);
    EXPECT_EQ(penX, kPenX);
    const auto quads = gridfont_support::quadsOf(gltrace::calls());
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].code, '\\');
    EXPECT_EQ(quads[0].width, 20);
    EXPECT_EQ(quads[0].height, 20);
}

// The result 2 covers the letter and its sign; whatever follows, as in "b+trailing", is left for
// the caller.
TEST_F(MarkupTest, SwitchParsersLookOnlyAtTheSecondCharacter) {
    EXPECT_EQ(fontBoldMode("b+trailing"), 2);
    EXPECT_EQ(font.bold, 1);
    EXPECT_EQ(fontItalicsMode("i+"), 2);
    EXPECT_EQ(font.italics, 8);
    // The letter itself is the dispatcher's business.
    EXPECT_EQ(fontBoldMode("x-"), 2);
    EXPECT_EQ(font.bold, 0);
    EXPECT_EQ(fontItalicsMode("x-"), 2);
    EXPECT_EQ(font.italics, 0);
}

// With a block of one byte, looking at the second character before checking the first would
// already be outside the allocation.
TEST_F(MarkupTest, EmptyTokenIsNotReadPastItsEnd) {
    auto empty = exactCopy("");
    EXPECT_EQ(fontBoldMode(empty.get()), -1);
    EXPECT_EQ(fontItalicsMode(empty.get()), -1);
    EXPECT_EQ(fontSetColorFromToken(empty.get()), -1);
    EXPECT_EQ(font.bold, kStartBold);
    EXPECT_EQ(font.italics, kStartItalics);
    EXPECT_EQ(bitsOf(font.foreColor), bitsOf(kStartColor[0], kStartColor[1], kStartColor[2], kStartColor[3]));
}

TEST_F(MarkupTest, NullPointersAreRefused) {
    const ColorBits before = bitsOf(font.foreColor);
    EXPECT_EQ(fontSetColorFromToken(nullptr), -1);
    EXPECT_EQ(fontBoldMode(nullptr), -1);
    EXPECT_EQ(fontItalicsMode(nullptr), -1);

    gltrace::Scope trace(false);
    int penX = kPenX, penY = kPenY;
    // The dispatcher answers 0 to a null argument where the token parsers answer -1.
    EXPECT_EQ(fontSlashParser(nullptr, &penX, &penY), 0);
    EXPECT_EQ(fontSlashParser("\\q", nullptr, &penY), 0);
    // With a valid pen this token would set bold to 1 and move x from 100 to 88. One null pointer
    // must stop both, so the other pen coordinate is checked as well.
    EXPECT_EQ(fontSlashParser("\\b+", &penX, nullptr), 0);
    EXPECT_EQ(fontSlashParser("\\c(255 0 0)", nullptr, nullptr), 0);
    EXPECT_EQ(penX, kPenX);
    EXPECT_EQ(penY, kPenY);
    EXPECT_TRUE(gltrace::calls().empty()) << gltrace::format();
    EXPECT_EQ(bitsOf(font.foreColor), before);
    EXPECT_EQ(font.bold, kStartBold);
}

}  // namespace
