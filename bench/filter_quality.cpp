// How well a grid font's texture filter draws text smaller than its cells:
// on Mesa (headless EGL, llvmpipe), a line of text drawn as whole-cell quads
// at 6 ... 14, 16 and 24 px with GL_LINEAR (the loader today) and with the
// cell mipmap levels under GL_LINEAR_MIPMAP_LINEAR at several
// level-of-detail biases, each frame compared with the exact box filter of
// the same texture (tests/support/box_filter.h; the error as in
// tests/support/text_error.h). Then GL_NEAREST at 2x on a font of 8 x 16
// cells, which must show only the font's own values, and what building and
// uploading the levels costs against the plain load, on the same GL.
//
//   gridfont_filter_quality [FONT.tga]     default: the build's default font
#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "box_filter.h"
#include "gridfont.h"
#include "headless_gl.h"
#include "load/cell_mipmaps.h"
#include "support/ft_cells.h"
#include "support/gl_text.h"
#include "support/report.h"
#include "support/rounds.h"
#include "support/tga_files.h"
#include "text_error.h"

namespace {

using gridfont_support::ReferenceFrame;
using gridfont_support::TexelPlane;

// Both uses must fit the frame. The 23 characters at the largest size, 24 px, end at x = 4 + 23 *
// 24 = 556 and y = 8 + 24 = 32. The 2x test's 16 x 32 px cells end at x = 372 and y = 40. A longer
// text or a larger size needs a larger frame.
constexpr int kFrameW = 640, kFrameH = 64;
constexpr int kPenX = 4, kPenY = 8;
const std::string kText = "Hamburgefonts jumps 0O8";
// The columns of the printed tables and the index into the vectors of a Row. The summary figures
// look sizes up by value and step through 6 to 14 one by one, so that run must stay without gaps;
// sizes outside it can be added or dropped.
const int kSizes[] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 24};
// The row for kBiases[i] is stored at rows[i + 1] in smallSizes, which turns the best row back
// into its bias by that offset.
const float kBiases[] = {0.0f, -0.25f, -0.5f, -0.625f, -0.75f, -0.875f, -1.0f};
const float kNearestLevelBiases[] = {0.0f, -0.5f, -0.75f};
const char *const kMonoTtf = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// One alpha byte per texel, with the grid that divides the image into cells. The cell sizes come
// from integer division, so width and height must be multiples of cols and rows: 512 texels in 16
// columns give 32, but 520 would also give 32 and shift the later cells. plane() hands out a
// pointer into level0, so level0 must not be resized while a plane is in use.
struct Font {
    int width = 0, height = 0, rows = 16, cols = 16;
    std::vector<unsigned char> level0;  // alpha, upright
    TexelPlane plane() const { return {level0.data(), width, height, 1, 0}; }
    int cellW() const { return width / cols; }
    int cellH() const { return height / rows; }
};

// The texture the library made of `path`, read back: exactly what it uploads.
Font loadedFont(const std::string &path, int rows, int cols) {
    const int r = fontLoadEx(path.c_str(), rows, cols);
    if (r != GRIDFONT_OK) throw std::runtime_error("fontLoadEx(" + path + ") = " + std::to_string(r));
    // The readback below asks for GL_ALPHA and allots one byte per texel, so a font loaded in
    // another format is refused here.
    if (texFormat != GL_ALPHA) throw std::runtime_error(path + " is not an 8-bit font");
    Font f;
    f.rows = rows;
    f.cols = cols;
    glBindTexture(GL_TEXTURE_2D, font.texture);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &f.width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &f.height);
    f.level0.resize(static_cast<size_t>(f.width) * static_cast<size_t>(f.height));
    // With GL's default pack alignment of 4, a width that is not a multiple of 4 would have its
    // rows padded, and glGetTexImage would write past the end of level0: a width of 510 would take
    // 512 bytes per row. This is context state, and nothing in this function sets it back.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, f.level0.data());
    return f;
}

// The line as quads of cw x ch pixels side by side from the pen, and the
// same in the reference frame.
std::vector<gltext::Quad> lineQuads(const Font &f, int cw, int ch, ReferenceFrame *ref) {
    std::vector<gltext::Quad> quads;
    for (size_t i = 0; i < kText.size(); ++i) {
        // Through unsigned char, so that a character above 127 would give a code of 128 to 255 and
        // not a negative cell index.
        const int code = static_cast<unsigned char>(kText[i]);
        const int x = kPenX + static_cast<int>(i) * cw;
        quads.push_back({float(x), float(kPenY), float(x + cw), float(kPenY + ch), gltext::cellRect(code, f.rows, f.cols)});
        if (ref) {
            // A reference into the vector, good only until the next push_back may move the
            // elements, so it is used up within this pass of the loop.
            const gltext::CellRect &t = quads.back().tex;
            // The reference works in texels, not in texture coordinates: an s0 of 0.5 in a font
            // 512 texels wide becomes texel 256. Passing the same rectangle and pixel position as
            // the GL quad is what makes the two frames comparable pixel by pixel.
            ref->putQuad(f.plane(), x, kPenY, cw, ch, t.s0 * f.width, t.t0 * f.height, f.cellW(), f.cellH());
        }
    }
    return quads;
}

// White modulated by an alpha texture and blended over black leaves the filtered alpha itself in
// red, green and blue: alpha 128 gives 128 * 1 + 0 * (1 - 128 / 255) = 128. The frame's own alpha
// channel is no use for this, since blending multiplies the source alpha by itself there. Another
// colour, background or blend function would break the comparison with the reference.
void startFrame() {
    gltext::pixelProjection(kFrameW, kFrameH);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glColor4f(1, 1, 1, 1);
}

struct Errors {
    gridfont_support::TextError quads, ink;  // over the line's cells, over its ink
};

// The error of the line drawn with texture `name` at cw x ch px.
Errors measure(const Font &f, GLuint name, int cw, int ch) {
    // Draws the line twice, in software into the reference and with GL into the frame, and
    // compares the two. The filter and the level-of-detail bias belong to the texture object and
    // are not touched here, so the caller sets them on the texture before the call.
    ReferenceFrame ref(kFrameW, kFrameH);
    const std::vector<gltext::Quad> quads = lineQuads(f, cw, ch, &ref);
    startFrame();
    glBindTexture(GL_TEXTURE_2D, name);
    gltext::drawQuads(quads);
    const std::vector<unsigned char> frame = gltext::readFrame(kFrameW, kFrameH);
    using gridfont_support::textError;
    // The pixels of the cells come from the reference alone, so they are the same for each filter
    // at a given size. The ink pixels are worked out from the reference and the drawn frame
    // together.
    return {textError(ref.value, frame.data(), 0, ref.covered),
            textError(ref.value, frame.data(), 0, gridfont_support::inkPixels(ref.value, frame.data(), 0))};
}

// One line of a table. The vectors have no sizes of their own: entry i belongs to kSizes[i], so
// add must be called once per size, in the order of kSizes.
struct Row {
    std::string name;
    std::vector<double> error;  // per size, over the cells
    std::vector<double> ink;    // per size, over the ink
    void add(const Errors &e) {
        error.push_back(e.quads.mean);
        ink.push_back(e.ink.mean);
    }
};

// Prints a Markdown table with one column per entry of kSizes; the rows must have been filled for
// the same sizes. The pixel counts that smallSizes prints after it continue the same table as a
// last row.
void printTable(const char *title, const std::vector<Row> &rows, bool ink = false) {
    std::printf("\n%s\n\n| filter |", title);
    for (int s : kSizes) std::printf(" %d px |", s);
    std::printf("\n|---|");
    for (size_t i = 0; i < sizeof kSizes / sizeof kSizes[0]; ++i) std::printf("---|");
    std::printf("\n");
    for (const Row &r : rows) {
        std::printf("| %s |", r.name.c_str());
        for (double e : ink ? r.ink : r.error) std::printf(" %.2f |", e);
        std::printf("\n");
    }
}

// Gives -1 for a size that was not measured. The two functions below do not test for it: a missing
// size would drop out of the maximum and pull the mean down, hence the unbroken run of sizes in
// kSizes.
double errorAt(const Row &r, int size) {
    for (size_t i = 0; i < r.error.size(); ++i)
        if (kSizes[i] == size) return r.error[i];
    return -1;
}

double worstFrom8To14(const Row &r) {
    double w = 0;
    for (int s = 8; s <= 14; ++s) w = std::max(w, errorAt(r, s));
    return w;
}

double meanFrom6To14(const Row &r) {
    double sum = 0;
    for (int s = 6; s <= 14; ++s) sum += errorAt(r, s);
    // The nine sizes from 6 to 14, both included.
    return sum / 9;
}

// The format must take exactly one double. Text beyond 31 characters is cut off. With "%g" a bias
// prints without trailing zeros, as -0.5 or -0.625.
std::string fixed(double v, const char *format = "%.2f") {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// ---- small sizes: GL_LINEAR against the cell mipmaps and their bias -----------

void smallSizes(const Font &f) {
    // One byte per texel here; loadCost passes 4 in the same place for RGBA.
    gridfont::MipGeometry g{f.width, f.height, 1, f.rows, f.cols};
    // Sized for the longer, complete chain, because both plans below read their levels from this
    // one buffer.
    std::vector<unsigned char> levels(gridfont::cellMipmapBytes(g, gridfont::MipChain::kComplete));
    gridfont::MipPlan cells, complete;
    gridfont::planCellMipmaps(g, gridfont::MipChain::kCells, cells);
    gridfont::planCellMipmaps(g, gridfont::MipChain::kComplete, complete);
    // The complete chain starts with the per-cell levels: one build serves both.
    if (gridfont::buildCellMipmaps(g, f.level0.data(), gridfont::MipChain::kComplete, levels.data(), levels.size()) !=
        gridfont::MipStatus::kOk) {
        throw std::runtime_error("the levels could not be built");
    }
    // Three textures with the same level 0, differing only in the levels they are given, so a
    // difference in error comes from the filtering and not from the image.
    const GLuint plain = gltext::alphaTexture(f.level0.data(), f.width, f.height);
    const GLuint mip = gltext::alphaTexture(f.level0.data(), f.width, f.height, &cells, levels.data());
    const GLuint full = gltext::alphaTexture(f.level0.data(), f.width, f.height, &complete, levels.data());
    std::printf("font %d x %d, cells %d x %d: %d per-cell levels (GL_TEXTURE_MAX_LEVEL %d), %d to 1 x 1\n", f.width,
                f.height, f.cellW(), f.cellH(), cells.cellLevels, cells.levels, complete.levels);

    std::vector<Row> rows;
    std::vector<size_t> cellPixels, inkPixels;
    Row linear{"GL_LINEAR, no mipmaps", {}, {}};
    for (int s : kSizes) {
        const Errors e = measure(f, plain, s, s);
        linear.add(e);
        // The pixel counts printed under both tables are those of this GL_LINEAR pass.
        cellPixels.push_back(e.quads.pixels);
        inkPixels.push_back(e.ink.pixels);
    }
    // GL_LINEAR must stay row 0: the search for the best bias starts at row 1 and counts from
    // there.
    rows.push_back(linear);
    for (float b : kBiases) {
        Row r{"cell mipmaps, bias " + fixed(b, "%g"), {}, {}};
        glBindTexture(GL_TEXTURE_2D, mip);
        // The bias is added to the level GL computes from the shrinking. A cell 64 texels wide
        // drawn at 8 px has 8 texels to a pixel, so level log2(8) = 3; a bias of -0.5 makes it
        // 2.5, an equal mix of levels 2 and 3, which is sharper but lets in more aliasing.
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, b);
        for (int s : kSizes) r.add(measure(f, mip, s, s));
        rows.push_back(r);
    }
    printTable("Mean error (0-255) against the exact box filter over the line's cells, by size:", rows);
    std::printf("| pixels |");
    for (size_t p : cellPixels) std::printf(" %zu |", p);
    std::printf("\n");
    printTable("The same over the ink pixels only (information):", rows, true);
    std::printf("| pixels |");
    for (size_t p : inkPixels) std::printf(" %zu |", p);
    std::printf("\n");

    // The bias: the one whose mean error over the sizes the goals name (6 to
    // 14 px) is least. (The worst size, 9 px, varies by a few hundredths
    // between -0.625 and -0.875; the mean also weighs 6 and 7 px.)
    const Row *best = &rows[1];
    // The strict comparison keeps the earlier bias, the one nearer 0, on a tie. best points into
    // rows, so nothing may be added to rows from here on.
    for (size_t i = 1; i < rows.size(); ++i)
        if (meanFrom6To14(rows[i]) < meanFrom6To14(*best)) best = &rows[i];
    // Undoes the offset of one row: if rows[4] is best, the index is 3 and the bias is -0.625.
    const float chosen = kBiases[best - &rows[1]];
    const std::string buf = fixed(chosen, "%g");

    // One level, not two, per pixel (information).
    std::vector<Row> nearestLevel;
    glBindTexture(GL_TEXTURE_2D, mip);
    // This stays set on mip for the rest of the function. Any measurement of mip with two blended
    // levels has to come before it, or set the filter again.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    for (float b : kNearestLevelBiases) {
        Row r{"GL_LINEAR_MIPMAP_NEAREST, bias " + fixed(b, "%g"), {}, {}};
        glBindTexture(GL_TEXTURE_2D, mip);
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, b);
        for (int s : kSizes) r.add(measure(f, mip, s, s));
        nearestLevel.push_back(r);
    }
    printTable("The nearest level instead of two (information):", nearestLevel);

    // The complete chain (GL 1.1, no GL_TEXTURE_MAX_LEVEL) at that bias.
    Row fullRow{"complete chain, bias " + buf, {}, {}};
    glBindTexture(GL_TEXTURE_2D, full);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, chosen);
    for (int s : kSizes) fullRow.add(measure(f, full, s, s));
    printTable("The complete chain to 1 x 1 at that bias:", {fullRow});

    // Judged with the bias just chosen by the mean, not with the bias that has the least worst
    // size, so the two goals are tested on one and the same setting.
    const double worst = worstFrom8To14(*best), at6 = errorAt(*best, 6);
    std::printf("\nchosen bias %s (least mean error over 6-14 px, %.2f): worst 8-14 px %.2f (goal <= 3.5), 6 px %.2f "
                "(goal <= 6.5)\n",
                buf.c_str(), meanFrom6To14(*best), worst, at6);
    report::textRow("filter: cell mipmaps bias " + buf + ", worst error 8-14 px", fixed(worst),
                    "box filter", "-", "<= 3.5", worst <= 3.5 ? "met" : "NOT met");
    report::textRow("filter: cell mipmaps bias " + buf + ", error at 6 px", fixed(at6), "box filter",
                    "-", "<= 6.5", at6 <= 6.5 ? "met" : "NOT met");
    report::textRow("filter: GL_LINEAR, worst error 8-14 px", fixed(worstFrom8To14(linear)), "box filter", "-",
                    "-", "info");
    GLuint names[] = {plain, mip, full};
    glDeleteTextures(3, names);
}

// ---- GL_NEAREST at 2x on 8 x 16 cells ---------------------------------------------

void nearestAtTwice() {
    // Cells are made from the TrueType file itself, since the check needs cells of exactly 8 x 16
    // whatever font was named on the command line. The file must exist at the fixed path in
    // kMonoTtf.
    ftcells::Face face(kMonoTtf);
    ftcells::CellOptions o;
    o.cellW = 8;
    o.cellH = 16;
    o.hinted = true;
    const ftcells::CellFont cf = face.cellFont(o);
    // rows and cols keep their default of 16, so cells of 8 x 16 texels mean an image of 128 x
    // 256.
    Font f;
    f.width = cf.width;
    f.height = cf.height;
    f.level0 = cf.texels;
    // Every byte value that occurs in the font. A drawn pixel outside this set must have been
    // mixed from several texels.
    const std::set<unsigned char> values(f.level0.begin(), f.level0.end());
    const GLuint name = gltext::alphaTexture(f.level0.data(), f.width, f.height);

    // GL_LINEAR is drawn for contrast; only GL_NEAREST is held to the goal of no foreign values.
    for (GLint filter : {GL_NEAREST, GL_LINEAR}) {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        ReferenceFrame ref(kFrameW, kFrameH);
        // Exactly twice the cell, 16 x 32 px, so under GL_NEAREST each texel should cover a block
        // of 2 x 2 pixels.
        const std::vector<gltext::Quad> quads = lineQuads(f, 2 * f.cellW(), 2 * f.cellH(), &ref);
        startFrame();
        gltext::drawQuads(quads);
        const std::vector<unsigned char> frame = gltext::readFrame(kFrameW, kFrameH);
        size_t foreign = 0, inText = 0;
        // Visits each pixel of each quad and looks up its red byte, the first of four. The count
        // inText comes to 23 * 16 * 32 = 11776. A mixed pixel that happens to equal some font
        // value is not counted, so foreign is a lower bound on the mixed pixels.
        for (const gltext::Quad &q : quads)
            for (int y = int(q.y0); y < int(q.y1); ++y)
                for (int x = int(q.x0); x < int(q.x1); ++x, ++inText)
                    foreign += values.count(frame[4 * (static_cast<size_t>(y) * kFrameW + static_cast<size_t>(x))]) == 0;
        const auto e = gridfont_support::textError(ref.value, frame.data(), 0, ref.covered);
        const char *what = filter == GL_NEAREST ? "GL_NEAREST" : "GL_LINEAR";
        std::printf("%s at 2x, 8 x 16 cells (%s, %zu values in the font): %zu of %zu pixels not a font value, "
                    "mean error %.3f (max %.0f) over %zu pixels of the cells\n",
                    what, "DejaVu Sans Mono", values.size(), foreign, inText, e.mean, e.max, e.pixels);
        if (filter == GL_NEAREST) {
            report::textRow("filter: GL_NEAREST 2x, pixels not a font value", std::to_string(foreign),
                            std::to_string(inText) + " px", "-", "0", foreign == 0 ? "met" : "NOT met");
        }
    }
    glDeleteTextures(1, &name);
}

// ---- what the levels cost at load time, on this GL ------------------------------

// The default font at 8 bits and as white with its grey for alpha (the goal),
// and 512 x 512 images of noise at the same depths: the worst case, every
// RGBA texel's colour weighted (information).
void loadCost(const std::string &grey) {
    // Holds addresses and not copies, so the images that tgafiles hands out must outlive this
    // function.
    std::vector<const tgafiles::Image *> images;
    // 24-bit images are left out: below, a texel is either 4 bytes of RGBA or a single alpha byte.
    for (const tgafiles::Image &im : tgafiles::fonts(grey))
        if (im.depth != 24) images.push_back(&im);
    images.push_back(&tgafiles::byName("rgba512"));
    images.push_back(&tgafiles::byName("gray512"));
    for (const tgafiles::Image *image : images) {
        const tgafiles::Image &im = *image;
        // True when the name starts with "font", as rfind from position 0 can match nowhere else.
        // Those images have a goal to meet, the noise images are for information. The name hides
        // the library's global font inside this loop.
        const bool font = im.name.rfind("font", 0) == 0;
        const int bpp = im.depth / 8;
        const GLenum format = bpp == 4 ? GL_RGBA : GL_ALPHA;
        GLuint name = 0;
        glGenTextures(1, &name);
        // Loaded once before timing, so the timed loads all refill a texture that already exists.
        // No bind follows: the readback and the timed uploads act on whatever texture is bound,
        // and so count on fontLoadTGA leaving this one bound.
        if (fontLoadTGA(im.path.c_str(), name) != GRIDFONT_OK) throw std::runtime_error("cannot load " + im.path);
        std::vector<unsigned char> level0(im.pixelBytes());
        glGetTexImage(GL_TEXTURE_2D, 0, format, GL_UNSIGNED_BYTE, level0.data());
        const gridfont::MipGeometry g{im.width, im.height, bpp, 16, 16};
        gridfont::MipPlan plan;
        gridfont::planCellMipmaps(g, gridfont::MipChain::kCells, plan);
        std::vector<unsigned char> levels(plan.totalBytes);

        // The empty second member means there is no untimed preparation before a block of calls,
        // unlike the spacing modes of the drawing benchmark.
        const rounds::Contender load{[&] { fontLoadTGA(im.path.c_str(), name); }, {}};
        const rounds::Contender build{[&] {
                                          gridfont::buildCellMipmaps(g, level0.data(), gridfont::MipChain::kCells,
                                                                     levels.data(), levels.size());
                                      },
                                      {}};
        const rounds::Contender upload{[&] {
                                           for (int i = 0; i < plan.levels; ++i) {
                                               const gridfont::MipLevel &l = plan.level[i];
                                               // Level 0 is the font image itself, so entry i of
                                               // the plan becomes GL level i + 1.
                                               glTexImage2D(GL_TEXTURE_2D, i + 1, static_cast<GLint>(format), l.width,
                                                            l.height, 0, format, GL_UNSIGNED_BYTE,
                                                            levels.data() + l.offset);
                                           }
                                           // Waits until GL has finished, so that the time covers
                                           // the uploads themselves and not just handing them
                                           // over.
                                           glFinish();
                                       },
                                       {}};
        // The order fixes the indices of t below: 0 is the load, 1 the build, 2 the upload.
        const std::vector<rounds::Contender> all{load, build, upload};
        const auto t = rounds::run(all, rounds::countFor(all, 2.0, 50, 2000));
        // The MIPMAP load is a sum of three medians, not a load timed as a whole. With 100 us to
        // load, 110 to build and 30 to upload it is 240 us, a ratio of 2.40 that meets the goal of
        // 2.50.
        const double plain = t[0].median, mipmap = t[0].median + t[1].median + t[2].median;
        std::printf("%s: fontLoadTGA %.1f us, building %d levels %.1f us, uploading them %.1f us: "
                    "MIPMAP load / plain %.2f\n",
                    im.name.c_str(), plain / 1e3, plan.levels, t[1].median / 1e3, t[2].median / 1e3, mipmap / plain);
        report::infoRow("filter load " + im.name + ": building the levels / fontLoadTGA", t[1].median / 1e3,
                        plain / 1e3, "us");
        const std::string figure = "filter load " + im.name + ": (load + levels + their upload) / fontLoadTGA";
        if (font) report::row(figure, mipmap / 1e3, plain / 1e3, "us", "<= 2.50", mipmap / plain <= 2.5);
        else report::infoRow(figure, mipmap / 1e3, plain / 1e3, "us");
        glDeleteTextures(1, &name);
    }
}

}  // namespace

int main(int argc, char **argv) {
    try {
        const std::string path = argc > 1 ? argv[1] : GRIDFONT_BENCH_DEFAULT_FONT;
        // Must come before the first GL or font call and stay alive until the last one, which is
        // why everything below runs inside this block.
        gridfont_common::HeadlessGL gl(kFrameW, kFrameH);
        if (!gl.ok()) throw std::runtime_error(std::string("no headless GL context: ") + gl.error());
        std::printf("GL_RENDERER %s, GL_VERSION %s\n", glGetString(GL_RENDERER), glGetString(GL_VERSION));
        std::printf("text \"%s\", whole cells side by side, white over black, blended\n", kText.c_str());
        // The font is read as a grid of 16 x 16 cells, the same grid that loadCost assumes for its
        // images.
        smallSizes(loadedFont(path, 16, 16));
        std::printf("\n");
        nearestAtTwice();
        std::printf("\n");
        loadCost(path);
        // Comes last, after the three parts have reported their rows. A goal that is not met shows
        // in those rows; main itself returns 1 only for an exception, such as a font that cannot
        // be loaded.
        report::printSummary("Summary: texture filters of a grid font, Mesa");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "gridfont_filter_quality: %s\n", e.what());
        return 1;
    }
    return 0;
}
