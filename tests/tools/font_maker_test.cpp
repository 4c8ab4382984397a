// gridfont-make: its images load, and every glyph is where the glyph map
// looks for it; codes the face lacks are counted, and a face without letters
// or digits fails; bad input fails with a message and leaves no file behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <cstdint>
#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gridfont.h"
#include "made_font.h"
#include "process.h"
#include "temp_dir.h"
#include "tiny_font.h"

namespace {

using gridfont_support::GLTest;
using tooltest::Outcome;
using gridfont_support::TempDir;

const std::string kMaker = GRIDFONT_MAKE_EXE;
const std::string &kTtf = tooltest::kSansTtf;
const std::string &kMonoTtf = tooltest::kMonoTtf;

// One glyph cell of the uploaded texture, read through the glyph map:
// alpha(x, y) with y = 0 the top row of the cell as seen upright.
struct Cell {
    int width = 0, height = 0;
    std::vector<std::uint8_t> alpha;
    std::vector<std::uint8_t> rgb;  // 32-bit images only, 3 per texel

    // No bounds check: x must be in [0, width) and y in [0, height). A wrong x would silently read
    // a neighbouring row.
    std::uint8_t at(int x, int y) const { return alpha[static_cast<std::size_t>(y * width + x)]; }
    int ink() const {
        return static_cast<int>(std::count_if(alpha.begin(), alpha.end(), [](std::uint8_t a) { return a > 0; }));
    }
    // Ink columns in rows [y0, y1): rightmost minus leftmost + 1, 0 if none.
    int inkWidth(int y0, int y1) const {
        // lo and hi start crossed, so a band without a texel of at least half coverage ends with
        // hi < lo and gives 0. Gaps count as width: ink in columns 3 and 9 alone gives 7.
        int lo = width, hi = -1;
        for (int y = y0; y < y1; ++y) {
            for (int x = 0; x < width; ++x) {
                if (at(x, y) >= 128) {
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
        }
        return hi < lo ? 0 : hi - lo + 1;
    }
    // Counts the faintest coverage, unlike inkWidth() and lowestInkRow(), because margins are
    // measured to the glyph's outermost texel. An empty cell gives -1.
    int firstInkColumn() const {
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (at(x, y) > 0) return x;
        return -1;
    }
    // The mirror of firstInkColumn(), with the same threshold, so that the left and right margins
    // can be compared.
    int lastInkColumn() const {
        for (int x = width - 1; x >= 0; --x)
            for (int y = 0; y < height; ++y)
                if (at(x, y) > 0) return x;
        return -1;
    }
    // Row 0 is the top, so the search runs from the largest y upwards. The threshold of 128 passes
    // over a faint antialiased row under the baseline, which would otherwise move the result by
    // one.
    int lowestInkRow() const {
        for (int y = height - 1; y >= 0; --y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) >= 128) return y;
        return -1;
    }
};

// Takes a font the whole way: the maker runs as a separate process, the library loads its file,
// and the texture is read back from GL. cell() is meaningful once makeAndLoad() has run without a
// fatal failure, since that fills the sizes and texels it indexes with.
class FontMakerTexture : public GLTest {
protected:
    // Makes a font from `ttf` with cells `cellHeight` high (and as wide as
    // the face asks: `cellWidth`), loads it with the given grid and reads
    // the texture back.
    void makeAndLoad(const std::vector<std::string> &extraArgs, int rows, int cols, int cellHeight, int depth,
                     const std::string &ttf = kTtf, int cellWidth = 0) {
        const std::string path = dir_.file("font.tga");
        std::vector<std::string> args = extraArgs;
        // Just the height goes to the maker. cellWidth is not passed on: it states the width the
        // maker is expected to choose, and the texel count checked below fails if it chose
        // another.
        args.insert(args.end(), {"-g", std::to_string(rows) + "x" + std::to_string(cols), "-s",
                                 std::to_string(cellHeight), "-d", std::to_string(depth), "-o", path, ttf});
        const Outcome made = tooltest::run(kMaker, args);
        ASSERT_EQ(made.exitCode, 0) << made.err;
        // A successful run can still report missing glyphs on stderr, so the exit code alone does
        // not show that the face had them all.
        ASSERT_EQ(made.err, "");

        // The 16 x 16 grid goes through the plain fontLoad(), which takes no grid, and the others
        // through fontLoadEx(), so the layouts exercise both calls.
        const int result = rows == 16 && cols == 16 ? fontLoad(path.c_str()) : fontLoadEx(path.c_str(), rows, cols);
        ASSERT_EQ(result, GRIDFONT_OK);
        ASSERT_EQ(texFormat, depth == 8 ? GL_ALPHA : GL_RGBA);
        format_ = depth == 8 ? GL_ALPHA : GL_RGBA;
        cellWidth_ = cellWidth != 0 ? cellWidth : cellHeight;
        cellHeight_ = cellHeight;
        width_ = cols * cellWidth_;
        height_ = rows * cellHeight_;
        texels_ = readTexture(font.texture, format_);
        // Ties the sizes computed from the arguments to the real texture before cell() indexes by
        // them. A 16 x 16 grid of 32 x 32 cells in 8 bits must give 512 * 512 = 262144 bytes; at
        // 32 bits a texel takes four.
        ASSERT_EQ(texels_.size(), static_cast<std::size_t>(width_ * height_ * (depth == 8 ? 1 : 4)));
    }

    Cell cell(int code) const {
        // The glyph map gives the lower-left corner in texture coordinates;
        // texture row 0 is t = 0.
        const int x0 = static_cast<int>(tPoints[code].u * static_cast<float>(width_) + 0.5f);
        // Adding a half rounds to the nearest texel. A coordinate that comes out as 127.99 instead
        // of 128 would otherwise be cut to 127 and shift the whole cell by one row.
        const int t0 = static_cast<int>(tPoints[code].v * static_cast<float>(height_) + 0.5f);
        const int comps = format_ == GL_RGBA ? 4 : 1;
        Cell c;
        c.width = cellWidth_;
        c.height = cellHeight_;
        for (int y = 0; y < cellHeight_; ++y) {
            // Turns the cell over: with t0 = 480 and cells 32 high, y = 0 reads texture row 511
            // and y = 31 reads row 480.
            const int row = t0 + cellHeight_ - 1 - y;
            for (int x = 0; x < cellWidth_; ++x) {
                const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                                       static_cast<std::size_t>(x0 + x)) * static_cast<std::size_t>(comps);
                // Alpha is the last component in both formats: offset 3 of an RGBA texel, offset 0
                // when alpha is all there is.
                c.alpha.push_back(texels_[i + static_cast<std::size_t>(comps - 1)]);
                if (comps == 4) c.rgb.insert(c.rgb.end(), {texels_[i], texels_[i + 1], texels_[i + 2]});
            }
        }
        return c;
    }

    TempDir dir_;
    GLenum format_ = GL_ALPHA;
    // Texture and cell sizes in texels, worked out from the arguments of makeAndLoad() and not
    // asked of the library.
    int width_ = 0, height_ = 0, cellWidth_ = 0, cellHeight_ = 0;
    // The texture as read back, tightly packed with row 0 at t = 0, one byte a texel for GL_ALPHA
    // and four for GL_RGBA.
    std::vector<unsigned char> texels_;
};

// One maker run for the layout test. cellWidth also picks the face: non-zero means the monospaced
// one, whose cells are narrower than they are high.
struct Layout {
    int rows, cols, cellHeight, depth;
    int cellWidth = 0;  // a monospaced face's, or 0: square cells of the proportional face
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Layout.
// Without it a failing parameter is printed as raw bytes.
void PrintTo(const Layout &l, std::ostream *os) {
    *os << l.rows << "x" << l.cols << " grid, " << (l.cellWidth != 0 ? l.cellWidth : l.cellHeight) << "x"
        << l.cellHeight << " cells, " << l.depth << "-bit";
}

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// base beside the one that comes through GLTest.
class FontMakerLayouts : public FontMakerTexture, public ::testing::WithParamInterface<Layout> {};

TEST_P(FontMakerLayouts, EveryGlyphSitsInTheCellTheMapGivesUprightOnOneBaseline) {
    const Layout l = GetParam();
    makeAndLoad({}, l.rows, l.cols, l.cellHeight, l.depth, l.cellWidth != 0 ? kMonoTtf : kTtf, l.cellWidth);
    // A failed ASSERT inside makeAndLoad() leaves that function but not this one, and cell() would
    // then index texels that were never read.
    if (HasFatalFailure()) return;

    // Codes with no character are empty and printable ASCII is not: a grid
    // stored upside down or transposed would swap empty and full cells.
    for (int code = 0; code <= 32; ++code) EXPECT_EQ(cell(code).ink(), 0) << "code " << code;
    // These are DEL and the C1 controls of iso-8859-1, the page used when no -c is given. Under
    // another page the same codes can hold characters, as 0x7F does in cp437.
    for (int code = 127; code < 160; ++code) EXPECT_EQ(cell(code).ink(), 0) << "code " << code;
    for (int code = 33; code < 127; ++code) EXPECT_GT(cell(code).ink(), 0) << "code " << code;

    // 'A' stands upright (narrow apex at the top) and centred.
    const Cell a = cell('A');
    const int third = l.cellHeight / 3;
    // Compares a band at the top with one at the bottom. For cells 32 high, third is 10, so rows 0
    // to 11 are set against rows 18 to 31. An 'A' stored upside down would have its legs in the
    // first band and fail.
    EXPECT_LT(a.inkWidth(0, third + 2), a.inkWidth(2 * third - 2, l.cellHeight));
    const int left = a.firstInkColumn(), right = a.width - 1 - a.lastInkColumn();
    // Two texels of slack allow for a glyph whose width does not split evenly and for faint
    // antialiased edge columns, which count as ink here.
    EXPECT_LE(std::abs(left - right), 2) << "left margin " << left << ", right margin " << right;

    // One baseline: letters without descenders end on the same row, those
    // with descenders below it.
    const int baseline = cell('A').lowestInkRow();
    // These characters stand flat on the baseline. Round ones such as 'o' often reach slightly
    // below it, so they would be a poor choice to add here.
    for (int code : {'B', 'H', 'x', '1', 'E'}) EXPECT_EQ(cell(code).lowestInkRow(), baseline) << char(code);
    // Rows count downwards, so a greater row is lower in the cell.
    for (int code : {'g', 'p', 'y'}) EXPECT_GT(cell(code).lowestInkRow(), baseline) << char(code);

    if (l.depth == 32) {
        // White wherever there is coverage; nothing at all in empty cells.
        const Cell e = cell('e');
        // rgb holds three bytes a texel, so texel i starts at 3 * i. ASSERT ends the test at the
        // first bad texel instead of reporting hundreds.
        for (std::size_t i = 0; i < e.alpha.size(); ++i) {
            if (e.alpha[i] > 0) {
                ASSERT_EQ(e.rgb[3 * i], 255);
                ASSERT_EQ(e.rgb[3 * i + 1], 255);
                ASSERT_EQ(e.rgb[3 * i + 2], 255);
            }
        }
        const Cell control = cell(7);
        // ink() looks at alpha alone, so colour left behind in a fully transparent cell shows up
        // only here.
        EXPECT_TRUE(std::all_of(control.rgb.begin(), control.rgb.end(), [](std::uint8_t v) { return v == 0; }));
    }
}

// The sizes stay within a 512 x 512 image: 16x16 cells of 32 x 32 fill it, 8x32 cells of 16 x 16
// give 512 x 128, and 32x8 cells give 128 x 512. The two oblong grids are the ones that expose
// rows and columns being swapped. The last layout uses monospaced cells of 16 x 32, for an image
// of 256 x 512.
INSTANTIATE_TEST_SUITE_P(Grids, FontMakerLayouts,
                         ::testing::Values(Layout{16, 16, 32, 8}, Layout{16, 16, 16, 32}, Layout{8, 32, 16, 8},
                                           Layout{32, 8, 16, 32}, Layout{16, 16, 32, 8, 16}),
                         [](const ::testing::TestParamInfo<Layout> &info) {
                             const Layout &l = info.param;
                             // Test names may hold only letters, digits and underscores, and must
                             // differ within the suite. The last layout becomes 16x16_16x32_8bit.
                             return std::to_string(l.rows) + "x" + std::to_string(l.cols) + "_" +
                                    std::to_string(l.cellWidth != 0 ? l.cellWidth : l.cellHeight) + "x" +
                                    std::to_string(l.cellHeight) + "_" + std::to_string(l.depth) + "bit";
                         });

TEST_F(FontMakerTexture, Cp437ShowsItsSymbolsAndBlocks) {
    makeAndLoad({"-c", "cp437"}, 16, 16, 16, 8);
    if (HasFatalFailure()) return;
    // Codes 0x01 and 0x7F must be empty under the default page, so ink here shows that -c reached
    // the mapping.
    EXPECT_GT(cell(0x01).ink(), 0);   // the smiley
    EXPECT_GT(cell(0x7F).ink(), 0);   // the house
    EXPECT_EQ(cell(0x00).ink(), 0);
    // The full block fills its cell from the top row to the bottom one: the
    // face draws it past the line, and the cell clips it.
    const Cell block = cell(0xDB);
    // Sampled halfway between the outermost ink columns, because the block need not reach the
    // sides of a square cell. At its middle an exact 255 can be expected.
    const int middle = (block.firstInkColumn() + block.lastInkColumn()) / 2;
    EXPECT_EQ(block.at(middle, 0), 255);
    EXPECT_EQ(block.at(middle, 15), 255);
}

// ---- Faces that lack glyphs ------------------------------------------------

// Whether the cell of `code` has any ink, in an 8-bit image of 16 x 16 cells
// of 16 px.
bool cellInked(const std::string &tga, int code) {
    constexpr int kCell = 16, kSide = 16 * kCell;
    // Code 65 is column 1 of row 4, so its cell starts at left 16, top 64.
    const int left = code % 16 * kCell, top = code / 16 * kCell;
    for (int y = top; y < top + kCell; ++y) {
        // The pixels follow the 18-byte TGA header, one byte each. Picture row 64 is stored row
        // 255 - 64 = 191, which starts at byte 18 + 191 * 256 = 48914.
        const std::size_t row = 18 + static_cast<std::size_t>(kSide - 1 - y) * kSide;  // stored bottom-up
        for (int x = left; x < left + kCell; ++x) {
            if (tga[row + static_cast<std::size_t>(x)] != 0) return true;
        }
    }
    return false;
}

// One face, real or built for the case, with the maker's options and what it must then report. A
// failing case needs a tiny face, because the test expects to find tiny.ttf alone in the directory
// afterwards.
struct CoverageCase {
    const char *name;
    bool dejaVu;                          // the default face instead of a tiny one
    std::vector<tooltest::CharMap> maps;  // the tiny face's character maps
    std::vector<std::string> args;
    int exitCode;
    const char *counted;  // "N of M printable codes of PAGE"; "" when none is missing
    const char *message;  // what the failure says after the count
};

void PrintTo(const CoverageCase &c, std::ostream *os) { *os << c.name; }

class FontMakerCoverage : public ::testing::TestWithParam<CoverageCase> {};

// Checks three outcomes in turn: a failure with its count and reason, a success with exactly the
// expected stderr, and, for a tiny face, which cells of the written image hold ink.
TEST_P(FontMakerCoverage, CountsTheCodesWithoutAGlyphAndNeedsALetterOrDigit) {
    const CoverageCase &c = GetParam();
    TempDir dir;
    const std::string font = c.dejaVu ? kTtf : dir.file("tiny.ttf");
    if (!c.dejaVu) tooltest::writeFile(font, tooltest::tinyTrueType(c.maps));
    const std::string out = dir.file("out.tga");
    std::vector<std::string> args = c.args;
    // No grid is passed, and the cases give no depth, so the image has the maker's default layout.
    // cellInked() depends on that being 16 x 16 cells at 8 bits.
    args.insert(args.end(), {"-s", "16", "-o", out, font});
    const Outcome o = tooltest::run(kMaker, args);
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
    // The complete line expected on stderr. For a case with nothing missing it is empty, and the
    // comparison on success then demands a silent run.
    const std::string report =
        *c.counted ? "gridfont-make: " + std::string(c.counted) + " have no glyph in '" + font + "'\n" : "";

    if (c.exitCode != 0) {
        EXPECT_EQ(o.err.substr(0, report.size()), report);
        // The search starts after the count line, so the reason has to come after the count and
        // cannot be matched by text within it.
        EXPECT_NE(o.err.find(c.message, report.size()), std::string::npos) << o.err;
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"tiny.ttf"});  // no output, no temporary file
        return;
    }
    EXPECT_EQ(o.err, report);
    // The default face's case lists no maps, so the check below would expect all of its cells to
    // be empty.
    if (c.dejaVu) return;
    // Exactly the codes of the Unicode map are drawn.
    const std::string tga = tooltest::readFile(out);
    // Must be an ASSERT: cellInked() indexes the string without checking its length.
    ASSERT_GT(tga.size(), 18u + 256u * 256u);  // the pixels, then the metrics block
    std::vector<bool> mapped(256, false);
    for (const tooltest::CharMap &m : c.maps) {
        // Maps of another encoding are not expected to draw anything. Their codes can also lie far
        // outside the table: 0xF041 would index past the 256 entries of mapped.
        if (m.encoding != 1) continue;
        for (std::uint16_t code : m.codes) mapped[code] = true;
    }
    // The space in kSomeLetters is in mapped as well, so its cell is expected to hold ink like
    // that of a letter. Codes can be compared directly across code pages because the mapped ones
    // are ASCII.
    for (int code = 0; code < 256; ++code) EXPECT_EQ(cellInked(tga, code), mapped[code]) << "code " << code;
}

using tooltest::codesOf;
using tooltest::symbolMap;
using tooltest::unicodeMap;
// Ten codes with the space, all ASCII and so present in each page used below. This fixes the
// counts: 191 - 10 = 181, 218 - 10 = 208 and 255 - 10 = 245.
const std::vector<std::uint16_t> kSomeLetters = codesOf("ABCabc012 ");
// Six codes, none a letter or digit, so 185 of 191 are missing. The face has usable glyphs and
// still fails without --allow-missing.
const std::vector<std::uint16_t> kPunctuation = codesOf("!?.,;:");

// iso-8859-1 has 191 printable codes: 95 from 32 to 126 and 96 from 160 to 255. cp1252 adds 27
// more, and cp437 counts all but code 0. A face whose Unicode map is rejected as a symbol encoding
// reports 191 of 191 missing although four codes are mapped. Glyph names decide that: 'Alpha' for
// 'A' condemns the map, while 'R.alt', 'uni0065' and 'u0064' still name their own letters, so that
// face misses 191 - 4 = 187.
const CoverageCase kCoverageCases[] = {
    {"DejaVuHasAll", true, {}, {}, 0, "", ""},
    {"SomeLettersLatin1", false, {unicodeMap(kSomeLetters)}, {}, 0, "181 of 191 printable codes of iso-8859-1", ""},
    {"SomeLettersCp1252", false, {unicodeMap(kSomeLetters)}, {"-c", "cp1252"}, 0,
     "208 of 218 printable codes of cp1252", ""},
    {"SomeLettersCp437", false, {unicodeMap(kSomeLetters)}, {"-c", "cp437"}, 0, "245 of 255 printable codes of cp437", ""},
    {"OneDigitIsEnough", false, {unicodeMap(codesOf("7"))}, {}, 0, "190 of 191 printable codes of iso-8859-1", ""},
    {"NoLetterOrDigit", false, {unicodeMap(kPunctuation)}, {}, 1, "185 of 191 printable codes of iso-8859-1",
     "has no glyph for any of A-Z, a-z, 0-9; nothing written (--allow-missing writes the font anyway)"},
    {"NoLetterOrDigitAllowed", false, {unicodeMap(kPunctuation)}, {"--allow-missing"}, 0,
     "185 of 191 printable codes of iso-8859-1", ""},
    // Without a Unicode map nothing is drawn, not even with --allow-missing:
    // a symbol map's "Red" is Greek.
    {"NoCharMap", false, {}, {"--allow-missing"}, 1, "191 of 191 printable codes of iso-8859-1",
     "has no character of code page iso-8859-1 (it has no Unicode character map)"},
    {"SymbolCharMapOnly", false, {symbolMap(codesOf("ARed"))}, {"--allow-missing", "-c", "cp437"}, 1,
     "255 of 255 printable codes of cp437", "(it has a symbol character map, no Unicode one)"},
    {"SymbolEncodingInTheUnicodeMap", false,
     {unicodeMap(codesOf("ARed"), {"Alpha", "Rho", "epsilon", "delta"}), symbolMap({0xF041})}, {"--allow-missing"}, 1,
     "191 of 191 printable codes of iso-8859-1",
     "(its Unicode character map holds a symbol encoding: 'A' maps to the glyph 'Alpha')"},
    {"LettersNamedAsThemselvesBesideASymbolMap", false,
     {unicodeMap(codesOf("ARed"), {"A", "R.alt", "uni0065", "u0064"}), symbolMap({0xF041})}, {}, 0,
     "187 of 191 printable codes of iso-8859-1", ""},
};

// The name field becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Faces, FontMakerCoverage, ::testing::ValuesIn(kCoverageCases),
                         [](const ::testing::TestParamInfo<CoverageCase> &info) { return std::string(info.param.name); });

// ---- Bad input ------------------------------------------------------------

struct BadCase {
    const char *name;
    std::vector<std::string> args;  // @TTF, @OUT, @DIR, @TEXT, @EMPTY, @SUBDIR are replaced
    // 2 when the command line cannot be carried out as given, 1 when a font or output file is at
    // fault.
    int exitCode;
    // A part of stderr that is enough to identify the failure. The usage text or other lines may
    // surround it.
    const char *message;
};

class FontMakerBadInput : public ::testing::TestWithParam<BadCase> {};

// Each case runs in a fresh directory that already holds a text file, an empty file and an empty
// subdirectory, so one comparison of listings shows both stray files and lost ones.
TEST_P(FontMakerBadInput, ExitsWithItsMessageAndLeavesNoFile) {
    const BadCase &c = GetParam();
    TempDir dir;
    tooltest::writeFile(dir.file("notes.txt"), "this is not a font\n");
    tooltest::writeFile(dir.file("empty.ttf"), "");
    ::mkdir((dir.file("subdir")).c_str(), 0755);
    // Taken after the files above are made and before the maker runs. Anything set up later would
    // look like a file the maker left behind.
    const std::vector<std::string> before = dir.entries();

    std::vector<std::string> args;
    // Copies each argument, since the table is const. A placeholder is replaced only when it is
    // the whole argument, so "-o" and "10x10" pass through unchanged.
    for (std::string a : c.args) {
        if (a == "@TTF") a = kTtf;
        else if (a == "@OUT") a = dir.file("out.tga");
        else if (a == "@DIR") a = dir.path();
        else if (a == "@TEXT") a = dir.file("notes.txt");
        else if (a == "@EMPTY") a = dir.file("empty.ttf");
        else if (a == "@SUBDIR") a = dir.file("subdir");
        else if (a == "@NODIR") a = dir.file("missing/out.tga");
        else if (a == "@NOFILE") a = dir.file("missing.ttf");
        else if (a == "@MONO") a = kMonoTtf;
        args.push_back(a);
    }
    const Outcome o = tooltest::run(kMaker, args);
    EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << "stderr: " << o.err;
    // Errors belong on stderr, the usage text after a bad option included, so that stdout stays
    // empty.
    EXPECT_EQ(o.out, "");
    // No output, no temporary file, and the directory given as output is
    // still an empty directory.
    EXPECT_EQ(dir.entries(), before);
    struct stat st {};
    ASSERT_EQ(::stat((dir.file("subdir")).c_str(), &st), 0);
    // Catches a run that put a file in the place of the directory it was told to write to.
    EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// Cells of 64 x 64 need 256 * 4096 = 1048576 texels where a 512 x 512 image has 262144. The 1x256
// grid of 4 x 4 cells needs just 4096 but is 1024 wide, so area and side length are separate
// checks. A field that spreads 4 texels each way uses up 8 - 2 * 4 = 0 of an 8-texel cell. The
// spreads 1 and 33 lie just outside the range from 2 to 32.
const BadCase kBadCases[] = {
    {"MissingFont", {"-o", "@OUT", "@NOFILE"}, 1, "cannot open font file"},
    {"DirectoryAsFont", {"-o", "@OUT", "@DIR"}, 1, "is a directory"},
    {"TextFile", {"-o", "@OUT", "@TEXT"}, 1, "is not a font file FreeType can read"},
    {"EmptyFile", {"-o", "@OUT", "@EMPTY"}, 1, "is not a font file FreeType can read"},
    {"FaceOutOfRange", {"-f", "5", "-o", "@OUT", "@TTF"}, 1, "face index 5 does not exist"},
    {"GridNot256", {"-g", "10x10", "-o", "@OUT", "@TTF"}, 2, "grid 10x10 does not hold 256 cells"},
    {"GridZero", {"-g", "0x0", "-o", "@OUT", "@TTF"}, 2, "does not hold 256 cells"},
    {"GridNegative", {"-g", "-16x-16", "-o", "@OUT", "@TTF"}, 2, "does not hold 256 cells"},
    {"GridNotAGrid", {"-g", "16by16", "-o", "@OUT", "@TTF"}, 2, "is not of the form ROWSxCOLS"},
    {"SizeNotPowerOfTwo", {"-s", "20", "-o", "@OUT", "@TTF"}, 2, "cell height 20 is not a power of two from 1 to 512"},
    {"WidthNotPowerOfTwo", {"-s", "24x32", "-o", "@OUT", "@TTF"}, 2,
     "cell width 24 is not a power of two from 1 to 512"},
    {"WidthZero", {"-s", "0x32", "-o", "@OUT", "@TTF"}, 2, "cell width 0 is not a power of two"},
    {"CellsTooLarge", {"-s", "64", "-o", "@OUT", "@TTF"}, 2,
     "256 cells of 64x64 texels do not fit in a 512x512 image"},
    {"TallCellsTooLarge", {"-s", "32x64", "-o", "@OUT", "@TTF"}, 2, "256 cells of 32x64 texels do not fit"},
    {"WideGridTooWide", {"-g", "1x256", "-s", "4", "-o", "@OUT", "@TTF"}, 2,
     "grid 1x256 with 4x4 cells gives a 1024x4 image; width and height must each be a power of two from 2 to 512"},
    // The monospaced face's own cells (16x32) are known only once it is open.
    {"MonoGridTooWide", {"-g", "4x64", "-o", "@OUT", "@MONO"}, 2, "grid 4x64 with 16x32 cells gives a 1024x128 image"},
    {"SizeHuge", {"-s", "2147483647", "-o", "@OUT", "@TTF"}, 2, "cell height 2147483647 is not a power of two"},
    {"SizeZero", {"-s", "0", "-o", "@OUT", "@TTF"}, 2, "cell height 0 is not a power of two"},
    {"SizeNotANumber", {"-s", "12px", "-o", "@OUT", "@TTF"}, 2, "is not a whole number of texels"},
    {"SizeHalfAPair", {"-s", "16x", "-o", "@OUT", "@TTF"}, 2, "is not a whole number of texels"},
    {"Depth24", {"-d", "24", "-o", "@OUT", "@TTF"}, 2, "depth '24' is not 8 or 32"},
    {"SpreadTooSmall", {"--distance-field=1", "-o", "@OUT", "@TTF"}, 2,
     "distance field spread '1' is not a whole number of texels from 2 to 32"},
    {"SpreadTooLarge", {"--distance-field=33", "-o", "@OUT", "@TTF"}, 2, "spread '33' is not"},
    {"SpreadNotANumber", {"--distance-field=wide", "-o", "@OUT", "@TTF"}, 2, "spread 'wide' is not"},
    {"FieldIn32Bit", {"--distance-field", "-d", "32", "-o", "@OUT", "@TTF"}, 2,
     "a distance field is 8-bit grey; --depth 32 cannot hold one"},
    {"FieldWithoutRoom", {"--distance-field", "-s", "8", "-o", "@OUT", "@TTF"}, 2,
     "a distance field that spreads 4 texels each way leaves no room in 8x8 cells"},
    {"UnknownCodePage", {"-c", "koi8-r", "-o", "@OUT", "@TTF"}, 2, "unknown code page 'koi8-r'"},
    {"OutputDirectoryMissing", {"-o", "@NODIR", "@TTF"}, 1, "cannot write output"},
    {"OutputIsADirectory", {"-o", "@SUBDIR", "@TTF"}, 1, "cannot write output"},
    {"UnknownOption", {"--bogus", "-o", "@OUT", "@TTF"}, 2, "unknown option --bogus"},
    {"UsageOnBadOption", {"-q", "@TTF"}, 2, "Usage: gridfont-make"},
    {"MissingArgument", {"@TTF", "-o"}, 2, "option -o needs an argument"},
    {"NoOutput", {"@TTF"}, 2, "no output file given"},
    {"NoFont", {"-o", "@OUT"}, 2, "no font file given"},
};

INSTANTIATE_TEST_SUITE_P(Cases, FontMakerBadInput, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase> &info) { return std::string(info.param.name); });

// The options are valid, so the run fails on the missing font with exit code 1. The old contents
// must survive, which rules out opening the output for writing before the font is known to be
// good, and the listing rules out a leftover temporary file.
TEST(FontMaker, FailedRunLeavesAnExistingOutputAsItWas) {
    TempDir dir;
    tooltest::writeFile(dir.file("out.tga"), "previous font");
    const Outcome o = tooltest::run(kMaker, {"-o", dir.file("out.tga"), dir.file("missing.ttf")});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(tooltest::readFile(dir.file("out.tga")), "previous font");
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"out.tga"});
}

TEST(FontMaker, UnreadableFontFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads any file";
    TempDir dir;
    // A copy of a working font, so that its permissions are the one thing that can make the run
    // fail.
    tooltest::writeFile(dir.file("locked.ttf"), tooltest::readFile(kTtf));
    ::chmod((dir.file("locked.ttf")).c_str(), 0);
    const Outcome o = tooltest::run(kMaker, {"-o", dir.file("out.tga"), dir.file("locked.ttf")});
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_NE(o.err.find("cannot open font file"), std::string::npos) << o.err;
    EXPECT_FALSE(tooltest::exists(dir.file("out.tga")));
}

// Reads the header byte by byte, without the library's loader, so that a mistake shared by writer
// and loader cannot hide. The oblong grid gives the image two different sides, so swapped width
// and height fields would show.
TEST(FontMaker, WritesAnUncompressedBottomUpTga) {
    TempDir dir;
    const Outcome o = tooltest::run(kMaker, {"-g", "8x32", "-s", "16", "-d", "32", "-o", dir.file("f.tga"), kTtf});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const std::string file = tooltest::readFile(dir.file("f.tga"));
    // 8 rows and 32 columns of 16 x 16 cells make 512 x 128 pixels of 4 bytes after the 18-byte
    // header. The comparison is strict because more data has to follow them.
    ASSERT_GT(file.size(), 18u + 512u * 128u * 4u);  // the metrics block follows the pixels
    // char may be signed; without the cast a byte of 128 or more would turn negative and spoil the
    // values put together from two bytes below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(file[i]); };
    EXPECT_EQ(byte(0), 0);   // no image ID
    EXPECT_EQ(byte(1), 0);   // no colour map
    EXPECT_EQ(byte(2), 2);   // uncompressed true-colour
    // Low byte first: 512 is stored as 0, 2 and read as 0 | 2 << 8. The shift binds tighter than
    // the |.
    EXPECT_EQ(byte(12) | byte(13) << 8, 512);
    EXPECT_EQ(byte(14) | byte(15) << 8, 128);
    EXPECT_EQ(byte(16), 32);
    // Bit 0x20 of the descriptor would mean that the top row comes first. It is masked out because
    // the low bits of the same byte give the number of alpha bits, which need not be 0 in a 32-bit
    // image.
    EXPECT_EQ(byte(17) & 0x20, 0);  // rows stored bottom-up
}

// Every option, and an example with a monospaced face.
TEST(FontMaker, HelpListsEveryOption) {
    const Outcome o = tooltest::run(kMaker, {"--help"});
    EXPECT_EQ(o.exitCode, 0);
    // rfind() with position 0 can match only at the very start, so the usage line has to come
    // first.
    EXPECT_EQ(o.out.rfind("Usage: gridfont-make", 0), 0u) << o.out;
    for (const char *opt : {"--output", "--size", "--grid", "--codepage", "--depth", "--distance-field", "--face",
                            "--allow-missing", "--help", "DejaVuSansMono.ttf"})
        EXPECT_NE(o.out.find(opt), std::string::npos) << opt;
    // Help that was asked for is normal output: it goes to stdout with exit code 0, whereas a bad
    // option puts the usage text on stderr with code 2.
    EXPECT_EQ(o.err, "");
}

}  // namespace
