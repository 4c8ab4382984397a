#include "sizes_figure.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "font_file.h"
#include "gridfont.h"
#include "headless_gl.h"

namespace sizes_figure {
namespace {

using gridfont_common::clearRect;
using gridfont_common::FontFile;
using gridfont_common::Rgb;

// Round and straight strokes, a descender, and the figures and capital
// that small text runs together. "jumps" is the word the inset magnifies.
const char *const kLine = "Hamburgefonts jumps 0O8";
const char *const kBeforeInset = "Hamburgefonts ";
const char *const kInsetWord = "jumps";
const int kSmallSizes[] = {6, 8, 10, 12, 14};
constexpr int kSmallCount = static_cast<int>(sizeof kSmallSizes / sizeof kSmallSizes[0]);
constexpr int kInsetSize = 10;
constexpr int kInsetScale = 8;
// The large word: curves, diagonals, stems and two descenders.
const char *const kWord = "Magnify";
constexpr double kLargeEm = 96.0;

constexpr Rgb kBackground{0.980f, 0.976f, 0.965f};
constexpr Rgb kRule{0.870f, 0.862f, 0.845f};
constexpr Rgb kInk{0.10f, 0.12f, 0.16f};
#define GF_NAME "\\c(28 72 150)"
#define GF_NOTE "\\c(96 104 118)"

// The faces the figure draws with: the default font twice, once per filter,
// and the distance field.
struct Faces {
    int linear = 0, mipmap = 0, field = 0;
};

// One of the large words: the font's size for the em, the em it gives and
// the baseline's height above the line's bottom, in pixels.
struct Large {
    int size;
    double em, baseline;

    Large(const FontFile &f, double wantedEm)
        : size(static_cast<int>(std::lround(wantedEm * 64.0 * f.cellHeight / static_cast<double>(f.em)))),
          em(static_cast<double>(f.em) / 64.0 * size / f.cellHeight),
          baseline(static_cast<double>(f.baseline) / 64.0 * size / f.cellHeight) {}
};

// The figure's measures, picture pixels from the top-left corner.
struct Layout {
    static constexpr int kWidth = 920, kMargin = 32, kLabel = 15;
    static constexpr int kLinearX = kMargin + 52, kMipmapX = kLinearX + 196;
    static constexpr int kInsetX = kMipmapX + 236, kCropX = kInsetX + 72;

    int headerTop = kMargin, columnsTop = headerTop + kLabel + 14, rowsTop = columnsTop + kLabel + 14;
    int rowTop[kSmallCount];
    int insetTop[2];
    int rule, largeHeaderTop, largeLabelTop, baseline, height;

    Layout(const Large &coverage, const Large &field) {
        int top = rowsTop;
        for (int i = 0; i < kSmallCount; ++i) {
            rowTop[i] = top;
            top += kSmallSizes[i] + 12;
        }
        insetTop[0] = rowsTop;
        insetTop[1] = insetTop[0] + kInsetSize * kInsetScale + 14;
        rule = std::max(top, insetTop[1] + kInsetSize * kInsetScale) + 18;
        largeHeaderTop = rule + 19;
        largeLabelTop = largeHeaderTop + kLabel + 14;
        // Both words on one baseline, the boxes' tops below the labels.
        const double above = std::max(coverage.size - coverage.baseline, field.size - field.baseline);
        baseline = largeLabelTop + kLabel + 6 + static_cast<int>(std::ceil(above));
        height = baseline + static_cast<int>(std::ceil(std::max(coverage.baseline, field.baseline))) + kMargin / 2;
    }
    // GL's y (up) of the bottom of a line `size` high whose top is `top`.
    int glBottom(int top, int size) const { return height - top - size; }
};

// Draws `text` with its box's top-left corner at (x, top), in the face and
// style set before; returns the box.
RowBox drawText(const Layout &l, std::string key, int x, int top, int size, const char *text) {
    fontSize(size);
    RowBox box{std::move(key), x, top, 0, 0};
    fontMeasureString(&box.width, &box.height, "%s", text);
    fontColor(kInk.r, kInk.g, kInk.b);
    fontDrawString(x, l.glBottom(top, size), "%s", text);
    return box;
}

void drawLabel(const Layout &l, int x, int top, const char *markup, int align = GRIDFONT_ALIGN_LEFT) {
    fontSize(Layout::kLabel);
    fontAlign(align);
    fontDrawString(x, l.glBottom(top, Layout::kLabel), "%s", markup);
}

// Each load makes its texture with the filter setting of the moment, and
// fontFilter changes the font in use at once, but for MIPMAP on a texture
// without levels. So both LINEAR loads first, then MIPMAP.
std::string loadFaces(const FigureInput &input, Faces &faces) {
    const struct {
        const std::string &path;
        int filter;
        int &face;
    } kLoads[] = {
        {input.fieldPath, GRIDFONT_FILTER_LINEAR, faces.field},
        {input.fontPath, GRIDFONT_FILTER_LINEAR, faces.linear},
        {input.fontPath, GRIDFONT_FILTER_MIPMAP, faces.mipmap},
    };
    for (const auto &load : kLoads) {
        fontFilter(load.filter);
        if (const int loaded = fontLoad(load.path.c_str()); loaded != GRIDFONT_OK)
            return "cannot load '" + load.path + "': fontLoad returned " + std::to_string(loaded);
        load.face = fontFaceKeep();
        if (load.face == 0) return "cannot keep '" + load.path + "' as a face";
    }
    return {};
}

// Section one: the small sizes in both filters, labelled, and where the
// insets take their pixels from.
void drawSmallSizes(const Layout &l, const Faces &faces, Figure &figure) {
    for (const bool mipmap : {false, true}) {
        fontFaceUse(mipmap ? faces.mipmap : faces.linear);
        const int x = mipmap ? Layout::kMipmapX : Layout::kLinearX;
        for (int i = 0; i < kSmallCount; ++i) {
            const int size = kSmallSizes[i];
            figure.rows.push_back(drawText(l, std::string(mipmap ? "mipmap-" : "linear-") + std::to_string(size), x,
                                           l.rowTop[i], size, kLine));
            if (size != kInsetSize) continue;
            int before = 0, word = 0;
            fontSize(size);  // drawing ended the style, the size with it
            fontMeasureString(&before, nullptr, "%s", kBeforeInset);
            fontMeasureString(&word, nullptr, "%s", kInsetWord);
            // A pixel more each side for the j's hook and the s's round.
            figure.insets.push_back({mipmap ? "inset-mipmap" : "inset-linear", Layout::kCropX,
                                     l.insetTop[mipmap ? 1 : 0], x + before - 1, l.rowTop[i], word + 2, size,
                                     kInsetScale});
        }
    }
}

void drawLabels(const Layout &l, const Large &coverage, const Large &field) {
    drawLabel(l, Layout::kMargin, l.headerTop,
              GF_NAME "Smaller than the cells" GF_NOTE "   gridfont-default.tga (32-texel cells) at 6 to 14 px");
    drawLabel(l, Layout::kLinearX, l.columnsTop, GF_NAME "GRIDFONT_FILTER_LINEAR");
    drawLabel(l, Layout::kMipmapX, l.columnsTop, GF_NAME "GRIDFONT_FILTER_MIPMAP");
    drawLabel(l, Layout::kInsetX, l.columnsTop, GF_NOTE "\"jumps\" at 10 px, each pixel 8 × 8");
    for (int i = 0; i < kSmallCount; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, GF_NOTE "%d px", kSmallSizes[i]);
        drawLabel(l, Layout::kLinearX - 14, l.rowTop[i] + kSmallSizes[i] / 2 - Layout::kLabel / 2 - 1, text,
                  GRIDFONT_ALIGN_RIGHT);
    }
    for (int i = 0; i < 2; ++i)
        drawLabel(l, Layout::kInsetX, l.insetTop[i] + kInsetSize * kInsetScale / 2 - Layout::kLabel / 2,
                  i == 0 ? GF_NOTE "LINEAR" : GF_NOTE "MIPMAP");

    char text[160];
    std::snprintf(text, sizeof text,
                  GF_NAME "Larger than the cells" GF_NOTE "   one word at an em of %.0f px, GRIDFONT_FILTER_LINEAR",
                  kLargeEm);
    drawLabel(l, Layout::kMargin, l.largeHeaderTop, text);
    std::snprintf(text, sizeof text,
                  GF_NAME "gridfont-default.tga" GF_NOTE "   coverage, fontSize(%d): em %.1f px", coverage.size,
                  coverage.em);
    drawLabel(l, Layout::kMargin, l.largeLabelTop, text);
    std::snprintf(text, sizeof text,
                  GF_NAME "gridfont-sdf.tga" GF_NOTE "   distance field, fontSize(%d): em %.1f px", field.size,
                  field.em);
    drawLabel(l, Layout::kWidth / 2 + 16, l.largeLabelTop, text);
}

// A frame of the rule's colour around each inset, which magnify() fills.
void drawInsetFrames(const Layout &l, const std::vector<Inset> &insets) {
    for (const Inset &i : insets) {
        const int w = i.w * i.scale, h = i.h * i.scale;
        clearRect(i.x - 1, l.height - i.y - h - 1, w + 2, h + 2, kRule);
    }
}

}  // namespace

std::string drawSizesFigure(const FigureInput &input, Figure &figure) {
    FontFile font, field;
    if (std::string error = gridfont_common::readFontFile(input.fontPath, font); !error.empty()) return error;
    if (font.distanceField) return "'" + input.fontPath + "' is a distance field: give the coverage font first";
    if (std::string error = gridfont_common::readFontFile(input.fieldPath, field); !error.empty()) return error;
    if (!field.distanceField)
        return "'" + input.fieldPath + "' is not a distance field (make it with gridfont-make --distance-field)";
    const Large coverage(font, kLargeEm), largeField(field, kLargeEm);
    const Layout l(coverage, largeField);

    // The context lives until the process ends, as the demo's does: tearing
    // it down makes EGL unload the driver, whose leftovers LeakSanitizer
    // would report without a module to suppress them by.
    static gridfont_common::HeadlessGL *const context = new gridfont_common::HeadlessGL(Layout::kWidth, l.height);
    if (!context->ok()) return std::string("no headless GL context: ") + context->error();
    if (context->width() < Layout::kWidth || context->height() < l.height) return "the GL context is too small";

    glViewport(0, 0, Layout::kWidth, l.height);
    clearRect(0, 0, Layout::kWidth, l.height, kBackground);
    clearRect(Layout::kMargin, l.height - l.rule, Layout::kWidth - 2 * Layout::kMargin, 1, kRule);

    Faces faces;
    if (std::string error = loadFaces(input, faces); !error.empty()) return error;
    fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
    fontTextEncoding(GRIDFONT_TEXT_UTF8_LATIN1);

    figure.rows.clear();
    figure.insets.clear();
    drawSmallSizes(l, faces, figure);
    drawInsetFrames(l, figure.insets);

    // The large words on one baseline: each line's bottom lies its
    // baseline's height below it.
    const struct {
        const char *key;
        int face, x;
        const Large &large;
    } kLargeWords[] = {
        {"large-coverage", faces.linear, Layout::kMargin, coverage},
        {"large-field", faces.field, Layout::kWidth / 2 + 16, largeField},
    };
    for (const auto &w : kLargeWords) {
        fontFaceUse(w.face);
        const int top = l.baseline + static_cast<int>(std::lround(w.large.baseline)) - w.large.size;
        figure.rows.push_back(drawText(l, w.key, w.x, top, w.large.size, kWord));
    }

    fontFaceUse(faces.mipmap);  // the labels are smaller than the cells
    drawLabels(l, coverage, largeField);
    fontSpacing(GRIDFONT_SPACING_CELL);
    fontTextEncoding(GRIDFONT_TEXT_BYTES);
    if (std::string error = gridfont_common::finishDrawing(); !error.empty()) return error;

    figure.picture = {Layout::kWidth, l.height, gridfont_common::readFramebufferRgb(Layout::kWidth, l.height)};
    for (const Inset &i : figure.insets) magnify(figure.picture, i);
    return {};
}

}  // namespace sizes_figure
