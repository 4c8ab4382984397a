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
void setCut(Spacing &sp, int c, const CellCut &cut, int width, int height, float du, float dv) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    auto edges = [&](float bottom, float top) {
        const float l = cut.left * w, r = cut.right * w, b = bottom * h, u = top * h;
        const float ul = cut.left * du, ur = cut.right * du, vb = bottom * dv, vt = top * dv;
        return CutEdges{{l, b, r, b, r, u, l, u}, {ul, vb, ur, vb, ur, vt, ul, vt}};
    };
    sp.cut[kCutBoth][c] = edges(cut.bottom, cut.top);
    sp.cut[kCutSides][c] = edges(0.0f, 1.0f);
    sp.cutSlant[kCutBoth][c][0] = cut.bottom;
    sp.cutSlant[kCutBoth][c][1] = cut.top;
    sp.cutSlant[kCutSides][c][0] = 0.0f;
    sp.cutSlant[kCutSides][c][1] = 1.0f;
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
    sp.maxWidth = size;
    const FontInk &ink = data.ink;
    const bool known = ink.cellWidth > 0 && !ink.opaqueBackground;
    for (int c = 0; c < kGlyphs; ++c) {
        GlyphTemplate &t = sp.glyph[c];
        sp.advance[c] = cell;
        t.quadLeft = Fixed{};
        t.quadRight = cell;
        t.quadWidth = size;
        t.du0 = 0.0f;
        t.du1 = cellU;
        setCut(sp, c, known ? ink.cut[c] : CellCut{0.0f, 1.0f, 0.0f, 1.0f}, size, size, cellU, cellV);
        sp.clear[c] = known && ink.clear[c];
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
    int maxWidth = 0;
    for (int c = 0; c < kGlyphs; ++c) {
        const Span &g = ink.ink[c];
        const bool blank = g.empty() || (!mono && c == ' ');
        GlyphTemplate &t = sp.glyph[c];
        const Fixed advance = mono ? monoStep : blank ? wordSpace : texels(g.width()) + gap;
        sp.advance[c] = advance;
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
                t.quadRight = advance;
            } else if (mono && monoStep < inkWidth) {
                firstColumn = g.first * oneColumn;
                t.quadLeft = (monoStep - inkWidth).half();
                t.quadRight = t.quadLeft + inkWidth;
            } else {
                firstColumn = g.first * oneColumn - (mono ? asTexels(monoStep - inkWidth) / 2 : 0);
                t.quadLeft = Fixed{};
                t.quadRight = advance;
            }
            t.du0 = columnU(firstColumn);
            t.du1 = columnU(firstColumn + asTexels(t.quadRight - t.quadLeft));
        }
        t.quadWidth = (t.quadRight - t.quadLeft).round();
        // Quads that tile are whole: their background paints.
        setCut(sp, c, sp.tiles ? CellCut{0.0f, 1.0f, 0.0f, 1.0f} : ink.cut[c], t.quadWidth, size, t.du1 - t.du0, cellV);
        sp.clear[c] = !sp.tiles && ink.clear[c];
        if (maxLeft < Fixed{} - t.quadLeft) maxLeft = Fixed{} - t.quadLeft;
        maxStep = maxOf(maxStep, maxOf(advance, t.quadRight));
        // A quad that tiles may gain a pixel from the rounding of its edges.
        const int width = t.quadWidth + (sp.tiles ? 1 : 0);
        if (width > maxWidth) maxWidth = width;
    }
    sp.maxLeft = maxLeft.round() + 1;
    sp.maxStep = maxStep;
    sp.maxWidth = maxWidth;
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
