#include "text/spacing.h"

#include "base/float_round.h"
#include "gridfont.h"

namespace gridfont {
namespace {

constexpr Fixed kOnePixel = Fixed::pixels(1);

// The widest ink of the printable ASCII codes, in texels; of all cells when
// those hold none; the whole cell when no cell holds any.
int monoWidth(const FontInk &ink) {
    int widest = 0;
    for (int c = 33; c <= 126; ++c) widest = ink.ink[c].width() > widest ? ink.ink[c].width() : widest;
    if (widest > 0) return widest;
    for (const Span &g : ink.ink) widest = g.width() > widest ? g.width() : widest;
    return widest > 0 ? widest : ink.cellWidth;
}

// The batch's cut of a quad `width` x `height` pixels showing `du` x `dv` of
// the texture, from the cell's coverage.
void setCut(GlyphTemplate &t, const CellCut &c, bool clear, int width, int height, float du, float dv) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    t.cutX0 = c.left * w;
    t.cutX1 = c.right * w;
    t.cutY0 = c.bottom * h;
    t.cutY1 = c.top * h;
    t.cutBottom = c.bottom;
    t.cutTop = c.top;
    t.cutU0 = c.left * du;
    t.cutU1 = c.right * du;
    t.cutV0 = c.bottom * dv;
    t.cutV1 = c.top * dv;
    t.cut = !c.whole();
    t.clear = clear;
}

// Every code one size x size cell.
void buildClassic(Spacing &sp, const FontData &data, int size, float cellU, float cellV) {
    sp.classic = true;
    sp.tiles = false;
    const Fixed cell = Fixed::pixels(size);
    sp.tab = kTabSteps * cell;
    sp.blank = cell;
    sp.maxLeft = 0;
    sp.maxStep = cell;
    const FontInk &ink = data.ink;
    const bool known = ink.cellWidth > 0 && !ink.opaqueBackground;
    for (int c = 0; c < kGlyphs; ++c) {
        GlyphTemplate &t = sp.glyph[c];
        t.advance = cell;
        t.quadLeft = Fixed{};
        t.quadRight = cell;
        t.quadWidth = size;
        t.du0 = 0.0f;
        t.du1 = cellU;
        setCut(t, known ? ink.cut[c] : CellCut{0.0f, 1.0f, 0.0f, 1.0f}, known && ink.clear[c], size, size, cellU,
               cellV);
    }
}

void buildFromInk(Spacing &sp, const FontData &data, bool mono, int size, float cellU, float cellV) {
    const FontInk &ink = data.ink;
    sp.classic = false;
    const int cw = ink.cellWidth;
    // One texel is size / cellHeight pixels both ways; cellHeight is a power
    // of two up to 512, so a texel is exact in 16.16.
    const Fixed texel = Fixed::fromRaw(static_cast<int64_t>(size) * (Fixed::kOne / ink.cellHeight));
    auto texels = [&](int n) { return n * texel; };
    // Texture columns of the cell in 16.16 texels, kept integral so that
    // both ABIs compute the same floats: one texel is cellU / cw, a power
    // of two, so the conversion at the end rounds once.
    auto columnU = [&](int64_t columnFixed) {
        if (columnFixed < 0) columnFixed = 0;
        if (columnFixed > int64_t{cw} * Fixed::kOne) columnFixed = int64_t{cw} * Fixed::kOne;
        const double unit = static_cast<double>(cellU) / cw / static_cast<double>(Fixed::kOne);
        return static_cast<float>(rounded(static_cast<double>(columnFixed) * unit));
    };
    // A distance in pixels as 16.16 texels: d * cellHeight / size, in two
    // steps that stay inside 64 bits for any size.
    auto asTexels = [&](Fixed d) {
        if (size == 0) return int64_t{0};
        const int64_t v = d.raw, ch = ink.cellHeight;
        return v / size * ch + v % size * ch / size;
    };
    const int64_t oneColumn = Fixed::kOne;

    const Fixed gap = maxOf(texel, kOnePixel);
    // The widest ink and the gap: letters keep apart, and a font drawn for
    // a console, whose widest letters leave one column of their cell empty,
    // steps exactly one cell.
    const Fixed monoStep = texels(monoWidth(ink)) + gap;
    const Fixed wordSpace = maxOf(monoStep.half(), kOnePixel);
    sp.tiles = ink.opaqueBackground;
    sp.blank = mono ? monoStep : wordSpace;
    sp.tab = kTabSteps * sp.blank;

    Fixed maxLeft{};
    Fixed maxStep = maxOf(sp.blank, Fixed{});
    for (int c = 0; c < kGlyphs; ++c) {
        const Span &g = ink.ink[c];
        const bool blank = g.empty() || (!mono && c == ' ');
        GlyphTemplate &t = sp.glyph[c];
        t.advance = mono ? monoStep : blank ? wordSpace : texels(g.width()) + gap;
        if (!sp.tiles) {
            // The whole cell, placed so that the ink starts at the pen or, in
            // MONO, sits in the middle of the advance.
            Fixed left{};
            if (mono) {
                left = blank ? (monoStep - texels(cw)).half() : (monoStep - texels(g.width())).half() - texels(g.first);
            } else if (!blank) {
                left = Fixed{} - texels(g.first);
            }
            t.quadLeft = left;
            t.quadRight = left + texels(cw);
            t.du0 = 0.0f;
            t.du1 = cellU;
        } else {
            // The background paints: the quad is the advance box, so that
            // neighbours meet without covering each other (a glyph wider
            // than the MONO advance keeps its ink box and overlaps).
            const Fixed inkWidth = texels(g.width());
            int64_t firstColumn;
            if (blank) {
                firstColumn = mono ? (cw * oneColumn - asTexels(monoStep)) / 2 : 0;
                t.quadLeft = Fixed{};
                t.quadRight = t.advance;
            } else if (mono && monoStep < inkWidth) {
                firstColumn = g.first * oneColumn;
                t.quadLeft = (monoStep - inkWidth).half();
                t.quadRight = t.quadLeft + inkWidth;
            } else {
                firstColumn = g.first * oneColumn - (mono ? asTexels(monoStep - inkWidth) / 2 : 0);
                t.quadLeft = Fixed{};
                t.quadRight = t.advance;
            }
            t.du0 = columnU(firstColumn);
            t.du1 = columnU(firstColumn + asTexels(t.quadRight - t.quadLeft));
        }
        t.quadWidth = (t.quadRight - t.quadLeft).round();
        // Quads that tile are whole: their background paints.
        setCut(t, sp.tiles ? CellCut{0.0f, 1.0f, 0.0f, 1.0f} : ink.cut[c], !sp.tiles && ink.clear[c], t.quadWidth,
               size, t.du1 - t.du0, cellV);
        if (maxLeft < Fixed{} - t.quadLeft) maxLeft = Fixed{} - t.quadLeft;
        maxStep = maxOf(maxStep, maxOf(t.advance, t.quadRight));
    }
    sp.maxLeft = maxLeft.round() + 1;
    sp.maxStep = maxStep;
}

}  // namespace

void buildSpacing(Spacing &sp, const FontData &data, int mode, int size, float cellU, float cellV) {
    sp.size = size;
    if (mode == GRIDFONT_SPACING_CELL || data.ink.cellWidth == 0) {
        buildClassic(sp, data, size, cellU, cellV);
    } else {
        buildFromInk(sp, data, mode == GRIDFONT_SPACING_MONO, size, cellU, cellV);
    }
}

}  // namespace gridfont
