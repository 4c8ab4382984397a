#include "spacing_figure.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cut_copy.h"
#include "font_file.h"
#include "framebuffer.h"
#include "gridfont.h"
#include "headless_gl.h"

namespace spacing_figure {
namespace {

using gridfont_common::clearRect;
using gridfont_common::FontFile;
using gridfont_common::finishDrawing;
using gridfont_common::readFontFile;

// Prose with the pairs a typeface kerns (AV, VA, WA, AT, To, Ty, Ve, "Y),
// straight-sided runs that it does not (ll, in), figures and punctuation.
// Short lines: in CELL every character is one square cell.
const char *const kLines[] = {
    "The WAVY AVATAR ad for Toyota ran",
    "in 1974: tall type, fine kerning.",
    "\"Yes!\" said Vera, 42.5% pleased.",
};
constexpr int kLineCount = static_cast<int>(sizeof kLines / sizeof kLines[0]);

constexpr Rgb kBackground{0.980f, 0.976f, 0.965f};
constexpr Rgb kRule{0.870f, 0.862f, 0.845f};
constexpr Rgb kInk{0.10f, 0.12f, 0.16f};

enum class Setter { Gridfont, GridfontWithoutMetrics, Reference };

struct Row {
    const char *key;
    Setter setter;
    int spacing;
    const char *label;  // markup; @EM: the reference's em in pixels
};

#define GF_NAME "\\c(28 72 150)"
#define GF_NOTE "\\c(96 104 118)"
const Row kRows[] = {
    {"cell", Setter::Gridfont, GRIDFONT_SPACING_CELL,
     GF_NAME "GRIDFONT_SPACING_CELL" GF_NOTE "   every character one square cell"},
    {"mono", Setter::Gridfont, GRIDFONT_SPACING_MONO,
     GF_NAME "GRIDFONT_SPACING_MONO" GF_NOTE "   every character one advance: the widest ASCII glyph's ink and a gap"},
    {"proportional-plain", Setter::GridfontWithoutMetrics, GRIDFONT_SPACING_PROPORTIONAL,
     GF_NAME "GRIDFONT_SPACING_PROPORTIONAL" GF_NOTE "   without the metrics block: advances and kerning found in the image"},
    {"proportional", Setter::Gridfont, GRIDFONT_SPACING_PROPORTIONAL,
     GF_NAME "GRIDFONT_SPACING_PROPORTIONAL" GF_NOTE "   with the metrics block: the face's own advances and kerning"},
    {"reference", Setter::Reference, GRIDFONT_SPACING_PROPORTIONAL,
     "\\c(150 56 36)FreeType + HarfBuzz" GF_NOTE "   DejaVu Sans at the same em (@EM px), kerning on, ligatures off"},
};
#undef GF_NAME
#undef GF_NOTE
constexpr int kRowCount = static_cast<int>(sizeof kRows / sizeof kRows[0]);

// The figure's measures, from the text size.
struct Layout {
    int size, labelSize, margin, labelGap, rowGap;
    int width, height;

    explicit Layout(int textSize)
        : size(textSize), labelSize(std::max(12, (textSize * 3 + 2) / 5)), margin(textSize + 6),
          labelGap(labelSize / 2 + 2), rowGap(textSize * 3 / 4) {
        std::size_t longest = 0;
        for (const char *line : kLines) longest = std::max(longest, std::strlen(line));
        width = 2 * margin + size * static_cast<int>(longest);
        height = 2 * margin + kRowCount * rowHeight() + (kRowCount - 1) * rowGap;
    }
    int rowHeight() const { return labelSize + labelGap + kLineCount * size; }
    int rowTop(int row) const { return margin + row * (rowHeight() + rowGap); }
    int textTop(int row) const { return rowTop(row) + labelSize + labelGap; }
};

// One row of gridfont text, with the font loaded and the spacing set;
// `glTop` is the box's top in GL pixels (y up).
RowBox drawGridfontRow(const Row &row, const Layout &l, int glTop, const std::string &paragraph) {
    fontSpacing(row.spacing);
    fontSize(l.size);
    RowBox box{row.key, l.margin, l.height - glTop, 0, 0};
    fontMeasureString(&box.width, &box.height, "%s", paragraph.c_str());
    fontColor(kInk.r, kInk.g, kInk.b);
    fontDrawString(l.margin, glTop - l.size, "%s", paragraph.c_str());
    return box;
}

// A row's label, and on the right the width of its paragraph; `glTop` is
// the label line's top in GL pixels.
void drawLabel(const char *markup, int textWidth, const char *emText, const Layout &l, int glTop) {
    std::string label = markup;
    if (const std::size_t at = label.find("@EM"); at != std::string::npos) label.replace(at, 3, emText);
    fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
    fontSize(l.labelSize);
    fontDrawString(l.margin, glTop - l.labelSize, "%s", label.c_str());
    fontSize(l.labelSize);
    fontAlign(GRIDFONT_ALIGN_RIGHT);
    fontColor(0.45f, 0.48f, 0.53f);
    fontDrawString(l.width - l.margin, glTop - l.labelSize, "%d px wide", textWidth);
}

}  // namespace

std::string drawSpacingFigure(const FigureInput &input, Figure &figure) {
    FontFile font;
    if (std::string error = readFontFile(input.fontPath, font); !error.empty()) return error;
    const CutCopy plain(font);
    if (plain.path().empty()) return plain.error();
    // The face at the block's em, scaled from the cells' texels to pixels.
    const long em = std::lround(static_cast<double>(font.em) * input.size / font.cellHeight);
    const ReferenceText reference(input.facePath, em);
    if (!reference.error().empty()) return reference.error();

    const Layout l(input.size);
    // The context lives until the process ends, as the demo's does: tearing
    // it down makes EGL unload the driver, whose leftovers LeakSanitizer
    // would report without a module to suppress them by.
    static gridfont_common::HeadlessGL *const context = new gridfont_common::HeadlessGL(l.width, l.height);
    if (!context->ok()) return std::string("no headless GL context: ") + context->error();
    if (context->width() < l.width || context->height() < l.height) return "the GL context is too small";

    glViewport(0, 0, l.width, l.height);
    clearRect(0, 0, l.width, l.height, kBackground);
    for (int r = 1; r < kRowCount; ++r)
        clearRect(l.margin, l.height - (l.rowTop(r) - l.rowGap / 2), l.width - 2 * l.margin, 1, kRule);

    std::string paragraph;
    for (const char *line : kLines) paragraph += std::string(paragraph.empty() ? "" : "\n") + line;
    char emText[16];
    std::snprintf(emText, sizeof emText, "%.1f", static_cast<double>(em) / 64.0);

    // The row without the metrics block from the cut copy first, then the
    // others and the labels with the whole font. The paragraphs keep the
    // default filter, as a reader's text of that size would; the labels,
    // smaller than the cells, take the mipmaps the whole font's load builds.
    figure.rows.assign(kRowCount, RowBox{});
    fontTextEncoding(GRIDFONT_TEXT_UTF8_LATIN1);
    for (const bool whole : {false, true}) {
        const std::string &path = whole ? input.fontPath : plain.path();
        fontFilter(whole ? GRIDFONT_FILTER_MIPMAP : GRIDFONT_FILTER_LINEAR);
        if (const int loaded = fontLoad(path.c_str()); loaded != GRIDFONT_OK)
            return "cannot load '" + path + "': fontLoad returned " + std::to_string(loaded);
        fontFilter(GRIDFONT_FILTER_LINEAR);
        for (int r = 0; r < kRowCount; ++r)
            if (kRows[r].setter == (whole ? Setter::Gridfont : Setter::GridfontWithoutMetrics))
                figure.rows[r] = drawGridfontRow(kRows[r], l, l.height - l.textTop(r), paragraph);
    }
    fontFilter(GRIDFONT_FILTER_MIPMAP);
    for (int r = 0; r < kRowCount; ++r) {
        if (kRows[r].setter != Setter::Reference) continue;
        long widest = 0;
        for (const char *line : kLines) widest = std::max(widest, reference.advance(line));
        figure.rows[r] = {kRows[r].key, l.margin, l.textTop(r), static_cast<int>((widest + 63) / 64),
                          kLineCount * l.size};
    }
    for (int r = 0; r < kRowCount; ++r) drawLabel(kRows[r].label, figure.rows[r].width, emText, l, l.height - l.rowTop(r));
    fontSpacing(GRIDFONT_SPACING_CELL);
    fontFilter(GRIDFONT_FILTER_LINEAR);
    if (std::string error = finishDrawing(); !error.empty()) return error;

    figure.picture = {l.width, l.height, gridfont_common::readFramebufferRgb(l.width, l.height)};
    // The reference's baselines where gridfont's lie: the block's baseline
    // above each line's bottom edge.
    const long baseline = std::lround(static_cast<double>(font.baseline) * input.size / font.cellHeight);
    for (int r = 0; r < kRowCount; ++r) {
        if (kRows[r].setter != Setter::Reference) continue;
        for (int i = 0; i < kLineCount; ++i) {
            const long bottom = static_cast<long>(l.textTop(r) + (i + 1) * l.size) * 64;
            reference.draw(figure.picture, kLines[i], static_cast<long>(l.margin) * 64, bottom - baseline, kInk);
        }
    }
    return {};
}
}  // namespace spacing_figure
