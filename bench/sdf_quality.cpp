// Distance-field cells drawn by the fixed-function pipeline, against
// FreeType's own rendering of the same text at the same size: what the
// alpha test's reference must be for regular and for bold text, how
// translucent text can be drawn from an alpha-tested field, whether the
// shadow works as it does today, and the coverage cells of today for
// comparison. On Mesa (headless EGL, llvmpipe).
//
// The cells: DejaVu Sans, unhinted, 16 x 16 cells of 32 texels (ISO-8859-1
// codes), FreeType's FT_RENDER_MODE_SDF with a spread of 4 texels (the
// glyphs sized so that ink plus spread fits a cell on one baseline); the
// coverage cells are the same outlines rendered with FT_RENDER_MODE_NORMAL,
// sized as gridfont-make sizes them (a one-texel margin), also unhinted.
//
// Alignment: each glyph's pen is at an integer pixel (the unhinted advances,
// summed in em and rounded once per glyph), the baseline at an integer row.
// The reference renders the glyph at that pen; the drawn quad covers the
// glyph's cell with the cell's pen column and baseline row on the same pen,
// scaled by size / em, so that a texel centre lands where its point of the
// outline lands in the reference. Both sides place the same outline at the
// same place; what differs is only how it is sampled and drawn.
//
// The error: mean absolute difference (0-255, red component) over the
// pixels of the distance-field line's cells at that size (the cells
// overlap; a pixel counts once; the same set for every drawing compared at
// a size, the coverage cells' included), and, undiluted, over the ink pixels
// (tests/support/text_error.h: where the reference or the frame is off the
// background).
//
//   gridfont_sdf_quality [REGULAR.ttf [BOLD.ttf]]
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "headless_gl.h"
#include "support/ft_cells.h"
#include "support/gl_text.h"
#include "text_error.h"

namespace {

constexpr int kFrameW = 1700, kFrameH = 300;
constexpr int kPenX0 = 24, kBaseline = 72;
constexpr int kSpread = 4;
const std::string kText = "Hamburgefonts";
const double kSizes[] = {96, 200};
const char *const kRegularTtf = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char *const kBoldTtf = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// FreeType writes 128 on the outline (and +-128 / spread per texel off it).
constexpr double kEdge = 128.0 / 255.0;

struct Colour {
    double r, g, b, a;
};

// One measurement's set-up: the background, then passes of the line, each
// moved by (dx, dy) pixels, in a colour.
struct Pass {
    double dx, dy;
    Colour colour;
    int glyph = -1;  // only this glyph of the line (-1: all)
};

struct Scene {
    double size;                      // pixels per em
    std::vector<double> pens;         // x of each glyph's pen
    double background = 0;            // grey level of the frame, 0-1
    std::vector<Pass> passes;
};

std::vector<double> pensFor(ftcells::Face &face, double size) {
    std::vector<double> pens;
    double em = 0;
    for (char c : kText) {
        pens.push_back(kPenX0 + std::round(em * size));
        em += face.advance(static_cast<unsigned char>(c));
    }
    return pens;
}

// What FreeType draws: each pass composited over the background.
std::vector<double> referenceOf(ftcells::Face &face, const Scene &s) {
    std::vector<double> frame(static_cast<size_t>(kFrameW) * kFrameH, s.background);
    for (const Pass &p : s.passes) {
        std::vector<double> pens = s.pens;
        for (double &x : pens) x += p.dx;
        std::string text = kText;
        if (p.glyph >= 0) {
            text = kText.substr(static_cast<size_t>(p.glyph), 1);
            pens = {pens[static_cast<size_t>(p.glyph)]};
        }
        face.renderLine(text, s.size, pens, kBaseline + static_cast<int>(p.dy), frame, kFrameW, kFrameH, p.colour.r,
                        p.colour.a);
    }
    for (double &v : frame) v *= 255;
    return frame;
}

std::vector<gltext::Quad> quadsOf(const ftcells::CellFont &f, const Scene &s, const Pass &p) {
    const double k = s.size / f.em;  // pixels per texel
    const int cell = f.options.cellW;
    std::vector<gltext::Quad> quads;
    for (size_t i = 0; i < kText.size(); ++i) {
        if (p.glyph >= 0 && i != static_cast<size_t>(p.glyph)) continue;
        const int code = static_cast<unsigned char>(kText[i]);
        const double x0 = s.pens[i] + p.dx - f.penX[static_cast<size_t>(code)] * k;
        const double y0 = kBaseline + p.dy - (cell - f.baselineFromTop) * k;
        quads.push_back({float(x0), float(y0), float(x0 + cell * k), float(y0 + cell * k),
                         gltext::cellRect(code, f.options.rows, f.options.cols)});
    }
    return quads;
}

// The pixels of the distance-field line's quads at this size (the cells
// overlap: a pixel counts once), the same set for every drawing compared.
const ftcells::CellFont *cellsForTheSet = nullptr;
gridfont_support::PixelSet cellPixels(const Scene &s) {
    gridfont_support::PixelSet box(static_cast<size_t>(kFrameW) * kFrameH, 0);
    for (const gltext::Quad &q : quadsOf(*cellsForTheSet, s, {0, 0, {1, 1, 1, 1}}))
        for (int y = std::max(0, int(std::ceil(q.y0 - 0.5))); y < std::min(kFrameH, int(std::ceil(q.y1 - 0.5))); ++y)
            for (int x = std::max(0, int(std::ceil(q.x0 - 0.5))); x < std::min(kFrameW, int(std::ceil(q.x1 - 0.5))); ++x)
                box[static_cast<size_t>(y) * kFrameW + x] = 1;
    return box;
}

struct Result {
    double ink, cells;  // over the ink pixels, over the cells' pixels
};

// How a pass is drawn: GL state for the pass's colour, undone afterwards.
using Style = std::function<void(const Colour &)>;

struct Drawer {
    GLuint texture;
    const ftcells::CellFont *font;
    Style style;
    std::function<void()> undo;
};

Result measure(ftcells::Face &refFace, const Scene &s, const Drawer &d) {
    const std::vector<double> ref = referenceOf(refFace, s);
    gltext::pixelProjection(kFrameW, kFrameH);
    glClearColor(float(s.background), float(s.background), float(s.background), 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, d.texture);
    for (const Pass &p : s.passes) {
        d.style(p.colour);
        gltext::drawQuads(quadsOf(*d.font, s, p));
    }
    if (d.undo) d.undo();
    const std::vector<unsigned char> frame = gltext::readFrame(kFrameW, kFrameH);
    using gridfont_support::textError;
    return {textError(ref, frame.data(), 0, gridfont_support::inkPixels(ref, frame.data(), 0, 255 * s.background)).mean,
            textError(ref, frame.data(), 0, cellPixels(s)).mean};
}

// ---- the ways of drawing ----------------------------------------------------------

void resetState() {
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

// Today's drawing: coverage, GL_MODULATE, blended.
Style coverageStyle() {
    return [](const Colour &c) {
        resetState();
        glEnable(GL_BLEND);
        glColor4d(c.r, c.g, c.b, c.a);
    };
}

// The field with the alpha test at `ref` (times the colour's alpha: with
// GL_MODULATE the fragment's alpha is field x alpha), no blending: opaque.
Style alphaTestStyle(double ref, bool blend = false) {
    return [ref, blend](const Colour &c) {
        resetState();
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, float(ref * c.a));
        if (blend) glEnable(GL_BLEND);
        glColor4d(c.r, c.g, c.b, c.a);
    };
}

// GL 1.4 (or EXT_blend_color with the constant blend factors): the test
// sees the field (vertex alpha 1), blending takes the colour's alpha from
// the constant colour.
Style constantAlphaStyle(double ref) {
    return [ref](const Colour &c) {
        resetState();
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, float(ref));
        glEnable(GL_BLEND);
        glBlendColor(0, 0, 0, float(c.a));
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
        glColor4d(c.r, c.g, c.b, 1);
    };
}

// GL 1.3 (texture_env_combine, multitexture): `stages` units sharpen the
// field around the edge, each alpha = 4 x (previous + c - 0.5) clamped,
// which crosses 0.5 where the previous stage does; one more unit multiplies
// by the colour's alpha. The result is an edge ramp of 1 / 4^stages of the
// field's range (of 1 / (4^stages x 0.1255) texels), blended SRC_ALPHA:
// antialiased and translucent at once. Colour is the primary colour
// throughout. Every unit samples the same texture (a unit applies its
// environment only with a texture enabled).
Style combineStyle(GLuint texture, double ref, int stages) {
    return [texture, ref, stages](const Colour &c) {
        resetState();
        for (int u = 0; u <= stages; ++u) {
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
            glEnable(GL_TEXTURE_2D);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE);
            glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, u == 0 ? GL_PRIMARY_COLOR : GL_PREVIOUS);
            glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
            if (u < stages) {
                // 4 x (a + shift - 0.5) is 4 x (a - edge) + 0.5 for shift =
                // 0.625 - edge: the first stage's edge is the field's, the
                // later stages' is 0.5.
                const double shift = 0.625 - (u == 0 ? ref : 0.5);
                const GLfloat constant[4] = {0, 0, 0, float(shift)};
                glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, constant);
                glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_ADD_SIGNED);
                glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, u == 0 ? GL_TEXTURE : GL_PREVIOUS);
                glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
                glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_CONSTANT);
                glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
                glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 4.0f);
            } else {
                glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_MODULATE);
                glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
                glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
                glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_ALPHA, GL_PRIMARY_COLOR);
                glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_ALPHA, GL_SRC_ALPHA);
                glTexEnvf(GL_TEXTURE_ENV, GL_ALPHA_SCALE, 1.0f);
            }
        }
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_BLEND);
        glColor4d(c.r, c.g, c.b, c.a);
    };
}

// The multitexture coordinates: every unit takes the quad's coordinates.
// drawQuads sets only unit 0's, so the combine passes draw their own.
void drawQuadsAllUnits(const std::vector<gltext::Quad> &quads, int units) {
    glBegin(GL_QUADS);
    for (const gltext::Quad &q : quads) {
        const float corners[4][4] = {{q.tex.s0, q.tex.t0, q.x0, q.y0},
                                     {q.tex.s1, q.tex.t0, q.x1, q.y0},
                                     {q.tex.s1, q.tex.t1, q.x1, q.y1},
                                     {q.tex.s0, q.tex.t1, q.x0, q.y1}};
        for (const auto &v : corners) {
            for (int u = 0; u < units; ++u) glMultiTexCoord2f(static_cast<GLenum>(GL_TEXTURE0 + u), v[0], v[1]);
            glVertex2f(v[2], v[3]);
        }
    }
    glEnd();
}

void undoCombine(int stages) {
    for (int u = stages; u >= 0; --u) {
        glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + u));
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        if (u > 0) glDisable(GL_TEXTURE_2D);
    }
    glActiveTexture(GL_TEXTURE0);
}

Result measureCombine(ftcells::Face &face, const Scene &s, GLuint texture, const ftcells::CellFont &f, int stages) {
    const std::vector<double> ref = referenceOf(face, s);
    gltext::pixelProjection(kFrameW, kFrameH);
    glClearColor(float(s.background), float(s.background), float(s.background), 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindTexture(GL_TEXTURE_2D, texture);
    for (const Pass &p : s.passes) {
        combineStyle(texture, kEdge, stages)(p.colour);
        glEnable(GL_TEXTURE_2D);
        drawQuadsAllUnits(quadsOf(f, s, p), stages + 1);
    }
    undoCombine(stages);
    resetState();
    const std::vector<unsigned char> frame = gltext::readFrame(kFrameW, kFrameH);
    using gridfont_support::textError;
    return {textError(ref, frame.data(), 0, gridfont_support::inkPixels(ref, frame.data(), 0, 255 * s.background)).mean,
            textError(ref, frame.data(), 0, cellPixels(s)).mean};
}

// ---- the report -----------------------------------------------------------------------

void printRow(const std::string &what, const std::vector<Result> &r) {
    std::printf("| %s |", what.c_str());
    for (const Result &x : r) std::printf(" %.2f |", x.cells);
    for (const Result &x : r) std::printf(" %.2f |", x.ink);
    std::printf("\n");
}

void printHead(const char *title) {
    std::printf("\n%s\n\n| drawing |", title);
    for (double s : kSizes) std::printf(" %g px |", s);
    for (double s : kSizes) std::printf(" %g px, ink |", s);
    std::printf("\n|---|");
    for (size_t i = 0; i < sizeof kSizes / sizeof kSizes[0]; ++i) std::printf("---|---|");
    std::printf("\n");
}

Scene scene(ftcells::Face &layout, double size, double background, std::vector<Pass> passes) {
    return {size, pensFor(layout, size), background, std::move(passes)};
}

constexpr Colour kWhite{1, 1, 1, 1};

void run(const std::string &regularPath, const std::string &boldPath) {
    ftcells::Face regular(regularPath), bold(boldPath);
    ftcells::CellOptions o;
    o.render = ftcells::Render::kSdf;
    o.spread = kSpread;
    const ftcells::CellFont sdf = regular.cellFont(o);
    o.render = ftcells::Render::kCoverage;
    o.margin = 1;
    const ftcells::CellFont cov = regular.cellFont(o);
    cellsForTheSet = &sdf;
    std::printf("distance field: %.2f texels per em, spread %d, %d texels clipped; coverage: %.2f texels per em\n",
                sdf.em, kSpread, sdf.clipped, cov.em);
    const GLuint sdfTex = gltext::alphaTexture(sdf.texels.data(), sdf.width, sdf.height);
    const GLuint covTex = gltext::alphaTexture(cov.texels.data(), cov.width, cov.height);
    const Drawer coverage{covTex, &cov, coverageStyle(), resetState};
    auto tested = [&](double ref, bool blend = false) { return Drawer{sdfTex, &sdf, alphaTestStyle(ref, blend), resetState}; };

    auto rowOf = [&](ftcells::Face &refFace, double background, const std::vector<Pass> &passes, const Drawer &d) {
        std::vector<Result> r;
        for (double size : kSizes) r.push_back(measure(refFace, scene(regular, size, background, passes), d));
        return r;
    };
    auto combineRow = [&](ftcells::Face &refFace, double background, const std::vector<Pass> &passes, int stages) {
        std::vector<Result> r;
        for (double size : kSizes)
            r.push_back(measureCombine(refFace, scene(regular, size, background, passes), sdfTex, sdf, stages));
        return r;
    };
    const std::vector<Pass> plain{{0, 0, kWhite}};

    printHead("Regular text, white on black, against DejaVu Sans rendered by FreeType:");
    printRow("coverage cells, GL_LINEAR, blended (today)", rowOf(regular, 0, plain, coverage));
    for (double t : {0.46, 0.48, 0.49, 0.495, 0.5, kEdge, 0.505, 0.51, 0.52, 0.54}) {
        char what[96];
        std::snprintf(what, sizeof what, "field, alpha test GEQUAL %.3f (%.1f / 255)", t, t * 255);
        printRow(what, rowOf(regular, 0, plain, tested(t)));
    }
    for (int stages : {2, 3}) {
        printRow("field, GL_COMBINE: " + std::to_string(stages) + " sharpening units + alpha, blended",
                 combineRow(regular, 0, plain, stages));
    }

    // Bold: the Bold face's glyphs centred on the regular advances.
    printHead("Bold, white on black, against DejaVu Sans Bold (each glyph centred on the regular advance):");
    {
        auto boldRow = [&](const Drawer &d, double strike) {
            std::vector<Result> r;
            for (double size : kSizes) {
                Scene s = scene(regular, size, 0, {{0, 0, kWhite}});
                if (strike > 0) s.passes.push_back({strike, 0, kWhite});
                // The reference pens: the regular pen plus half the difference of the advances.
                Scene ref = s;
                ref.passes = {{0, 0, kWhite}};
                for (size_t i = 0; i < kText.size(); ++i) {
                    const int code = static_cast<unsigned char>(kText[i]);
                    ref.pens[i] += (regular.advance(code) - bold.advance(code)) * size / 2;
                }
                // Drawn as `s`, compared with the Bold face placed as `ref`.
                const std::vector<double> want = referenceOf(bold, ref);
                gltext::pixelProjection(kFrameW, kFrameH);
                glClearColor(0, 0, 0, 1);
                glClear(GL_COLOR_BUFFER_BIT);
                glBindTexture(GL_TEXTURE_2D, d.texture);
                for (const Pass &p : s.passes) {
                    d.style(p.colour);
                    gltext::drawQuads(quadsOf(*d.font, s, p));
                }
                d.undo();
                const std::vector<unsigned char> frame = gltext::readFrame(kFrameW, kFrameH);
                using gridfont_support::textError;
                    r.push_back({textError(want, frame.data(), 0, gridfont_support::inkPixels(want, frame.data(), 0)).mean,
                             textError(want, frame.data(), 0, cellPixels(s)).mean});
            }
            return r;
        };
        printRow("coverage cells, double strike 1 px (today's bold)", boldRow(coverage, 1));
        printRow("field at the edge, double strike 1 px", boldRow(tested(kEdge), 1));
        for (double t : {kEdge, 0.45, 0.44, 0.43, 0.42, 0.41, 0.40, 0.39, 0.38, 0.35}) {
            char what[64];
            std::snprintf(what, sizeof what, "field, alpha test GEQUAL %.3f", t);
            printRow(what, boldRow(tested(t), 0));
        }
    }

    // Translucent: white at alpha 0.5 over a dark grey.
    const double grey = 0.25;
    const std::vector<Pass> half{{0, 0, {1, 1, 1, 0.5}}};
    printHead("Translucent: white at alpha 0.5 over grey 0.25, against FreeType's coverage x 0.5 blended the same:");
    printRow("coverage cells, GL_MODULATE, blended (today)", rowOf(regular, grey, half, coverage));
    printRow("field, GL_MODULATE, alpha test at edge x alpha, no blending (opaque)",
             rowOf(regular, grey, half, tested(kEdge)));
    printRow("field, GL_MODULATE, alpha test at edge x alpha, blended SRC_ALPHA",
             rowOf(regular, grey, half, tested(kEdge, true)));
    printRow("field, alpha test at edge, constant-alpha blending (GL 1.4)",
             rowOf(regular, grey, half, Drawer{sdfTex, &sdf, constantAlphaStyle(kEdge), resetState}));
    for (int stages : {2, 3}) {
        printRow("field, GL_COMBINE: " + std::to_string(stages) + " sharpening units + alpha, blended",
                 combineRow(regular, grey, half, stages));
    }

    // Per-glyph alpha, as markup gives it: alphas 1, 0.5 and 0.25 in turn,
    // one pass (one draw) per glyph.
    std::vector<Pass> marked;
    for (int i = 0; i < static_cast<int>(kText.size()); ++i) {
        const double alphas[] = {1, 0.5, 0.25};
        marked.push_back({0, 0, {1, 1, 1, alphas[i % 3]}, i});
    }
    printHead("Per-glyph alpha 1, 0.5, 0.25 in turn (one draw per glyph), white over grey 0.25:");
    printRow("coverage cells, GL_MODULATE, blended (today)", rowOf(regular, grey, marked, coverage));
    printRow("field, GL_MODULATE, alpha test at edge x alpha, blended SRC_ALPHA",
             rowOf(regular, grey, marked, tested(kEdge, true)));
    printRow("field, alpha test at edge, constant-alpha blending (GL 1.4)",
             rowOf(regular, grey, marked, Drawer{sdfTex, &sdf, constantAlphaStyle(kEdge), resetState}));
    printRow("field, GL_COMBINE: 3 sharpening units + alpha, blended", combineRow(regular, grey, marked, 3));

    // The shadow as today: the line once more in the shadow colour, 1 px
    // right and 1 px up, drawn first.
    const std::vector<Pass> shadowed{{1, 1, {0.5, 0.5, 0.5, 1}}, {0, 0, kWhite}};
    printHead("Shadow: grey 0.5 one pixel right and up, then white, on black:");
    printRow("coverage cells (today)", rowOf(regular, 0, shadowed, coverage));
    printRow("field, alpha test at the edge, both passes", rowOf(regular, 0, shadowed, tested(kEdge)));
    printRow("field, GL_COMBINE: 3 sharpening units + alpha, both passes", combineRow(regular, 0, shadowed, 3));

    GLuint names[] = {sdfTex, covTex};
    glDeleteTextures(2, names);
}

}  // namespace

int main(int argc, char **argv) {
    try {
        gridfont_common::HeadlessGL gl(kFrameW, kFrameH);
        if (!gl.ok()) throw std::runtime_error(std::string("no headless GL context: ") + gl.error());
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
        std::printf("GL_RENDERER %s, GL_VERSION %s, %d texture units\n", glGetString(GL_RENDERER),
                    glGetString(GL_VERSION), units);
        std::printf("text \"%s\"; error: mean |drawn - FreeType| (0-255, red) over the pixels of the distance-field "
                    "line's cells, and over the ink pixels\n",
                    kText.c_str());
        run(argc > 1 ? argv[1] : kRegularTtf, argc > 2 ? argv[2] : kBoldTtf);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "gridfont_sdf_quality: %s\n", e.what());
        return 1;
    }
    return 0;
}
