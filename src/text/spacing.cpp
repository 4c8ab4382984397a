#include "text/spacing.h"

#include <climits>
#include <initializer_list>

#include "base/float_round.h"
#include "gridfont.h"
#include "text/markup.h"

namespace gridfont {
namespace {

constexpr Fixed kOnePixel = Fixed::pixels(1);
constexpr int kUnit = 64;  // 1/64 texel, as the metrics block counts

// Texels and 1/64 texels as 16.16 pixels at a size: one texel is size /
// cellHeight pixels both ways, and cellHeight is a power of two up to 512,
// so both are exact.
struct Scale {
    int64_t perTexel;  // |size| < 2^31: at most 2^47
    int64_t perUnit;
    Fixed texels(int64_t n) const { return Fixed::fromRaw(n * perTexel); }
    Fixed units(int64_t n) const { return Fixed::fromRaw(n * perUnit); }
};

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

// How each code advances and where its cell goes, before the templates are
// made from it: the cell's left edge from the pen, and for fonts whose
// background paints the advance box the quad shows of it.
struct Placement {
    Fixed advance;
    Fixed left;
    Fixed boxLeft, boxRight;
};

// MONO: one advance for every code, never wider than the cell; a
// monospaced face's own where the metrics give it, each glyph where the
// face puts it; otherwise the widest ink and a gap, each glyph's ink
// centred in it.
Fixed monoPlacements(const FontData &data, const Scale &sc, Placement *out) {
    const FontInk &ink = data.ink;
    const FontMetrics &m = data.metrics;
    const int cw = ink.cellWidth;
    if (m.present && m.monospace) {
        int32_t step = 0;
        for (int c = 33; c <= 126 && step == 0; ++c) step = m.hasGlyph[c] ? m.advance[c] : 0;
        if (step > 0) {
            const Fixed advance = sc.units(step);
            for (int c = 0; c < kGlyphs; ++c) {
                const Fixed left = m.hasGlyph[c] ? sc.units(m.left[c]) : Fixed{};
                out[c] = {advance, left, Fixed{}, advance};
            }
            return advance;
        }
    }
    const Fixed gap = maxOf(Fixed::fromRaw(sc.perTexel), kOnePixel);
    const Fixed cell = sc.texels(cw);
    Fixed step = sc.texels(monoWidth(ink)) + gap;
    if (cell < step) step = cell;
    for (int c = 0; c < kGlyphs; ++c) {
        const Span &g = ink.ink[c];
        if (g.empty()) {
            out[c] = {step, (step - cell).half(), Fixed{}, step};
            continue;
        }
        const Fixed inkWidth = sc.texels(g.width());
        const Fixed left = (step - inkWidth).half() - sc.texels(g.first);
        // A glyph wider than the advance (blocks, box drawing) keeps its ink
        // box where the background paints, and overlaps.
        if (step < inkWidth) {
            out[c] = {step, left, (step - inkWidth).half(), (step - inkWidth).half() + inkWidth};
        } else {
            out[c] = {step, left, Fixed{}, step};
        }
    }
    return step;
}

// PROPORTIONAL from the metrics block: the face's advances and placements.
Fixed metricPlacements(const FontData &data, const Scale &sc, Placement *out) {
    const FontMetrics &m = data.metrics;
    // The face's word space; a face without a space, a quarter of its em.
    const Fixed space = m.hasGlyph[' '] ? sc.units(m.advance[' ']) : sc.units(m.em / 4);
    for (int c = 0; c < kGlyphs; ++c) {
        const Fixed advance = m.hasGlyph[c] ? sc.units(m.advance[c]) : space;
        out[c] = {advance, m.hasGlyph[c] ? sc.units(m.left[c]) : Fixed{}, Fixed{}, advance};
    }
    return space;
}

// PROPORTIONAL from the image alone. The font's own proportions come from
// its lowercase: two straight stems at the x-height stand `gap` apart, a
// fixed share of the width of an n (the rhythm type designers give text
// faces); each glyph's sides take half of that, less however far its side
// lies inside its ink box over the x-height (serifs and round sides reach
// out past the stems, so they come closer); the word space is a share of
// the x-height. Everything in 1/64 texel, in integers, so that every build
// computes the same.
Fixed opticalPlacements(const FontData &data, const Scale &sc, Placement *out) {
    const FontInk &ink = data.ink;
    const FontProfiles &pr = data.profiles;
    const int cw = ink.cellWidth, ch = ink.cellHeight;
    auto inked = [&](unsigned char c) { return !ink.ink[c].empty(); };
    // The n's width, or what an o or an H suggests it is, or half a cell.
    int64_t unit = int64_t{cw} * kUnit / 2;
    if (inked('n')) {
        unit = int64_t{ink.ink['n'].width()} * kUnit;
    } else if (inked('o')) {
        unit = int64_t{ink.ink['o'].width()} * kUnit;
    } else if (inked('H')) {
        unit = int64_t{ink.ink['H'].width()} * kUnit * 82 / 100;
    }
    const int64_t gap = unit * 3 / 8;
    // The x-height's bands: those an x inks (or an n, or an o); all bands
    // when the font has none of them.
    const int bands = pr.bands;
    bool xBand[kBands] = {};
    int xRows = 0;
    for (unsigned char probe : {'x', 'n', 'o'}) {
        if (!inked(probe) || xRows > 0) continue;
        for (int b = 0; b < bands; ++b) {
            xBand[b] = pr.left[probe][b] <= pr.right[probe][b];
            if (xBand[b]) xRows += (b + 1) * ch / bands - b * ch / bands;
        }
    }
    if (xRows == 0) {
        for (int b = 0; b < bands; ++b) xBand[b] = true;
        xRows = ch / 2;
    }
    const Fixed space = sc.units(int64_t{xRows} * kUnit * 56 / 100);
    for (int c = 0; c < kGlyphs; ++c) {
        const Span &g = ink.ink[c];
        if (g.empty() || c == ' ') {
            out[c] = {space, Fixed{}, Fixed{}, space};
            continue;
        }
        // The sides' mean columns over the x-height, where the glyph has ink there.
        int64_t sumLeft = 0, sumRight = 0, n = 0;
        for (int b = 0; b < bands; ++b) {
            if (!xBand[b] || pr.left[c][b] > pr.right[c][b]) continue;
            sumLeft += pr.left[c][b];
            sumRight += pr.right[c][b];
            ++n;
        }
        const int64_t insetLeft = n > 0 ? sumLeft * kUnit / n - int64_t{g.first} * kUnit : 0;
        const int64_t insetRight = n > 0 ? int64_t{g.last} * kUnit - sumRight * kUnit / n : 0;
        int64_t lsb = gap / 2 - insetLeft > 0 ? gap / 2 - insetLeft : 0;
        int64_t rsb = gap / 2 - insetRight > 0 ? gap / 2 - insetRight : 0;
        if (ink.opaqueBackground) {
            // The advance box is what the quad paints: it stays in the cell,
            // whose background is all there is to show beside the ink, and
            // its sides are whole texels, so that the cell is shown texel
            // for texel.
            lsb = lsb < int64_t{g.first} * kUnit ? lsb / kUnit * kUnit : int64_t{g.first} * kUnit;
            const int64_t room = int64_t{cw - 1 - g.last} * kUnit;
            rsb = rsb < room ? rsb / kUnit * kUnit : room;
        }
        const Fixed advance = sc.units(lsb + int64_t{g.width()} * kUnit + rsb);
        out[c] = {advance, sc.units(lsb - int64_t{g.first} * kUnit), Fixed{}, advance};
    }
    return space;
}

// Kerning from the shapes of the glyphs' sides: a pair closes by half the
// smallest room its sides leave beyond their ink boxes over the bands both
// ink (each band of the right glyph widened by one either way), by at most
// an eighth of the cell.
void imageKerning(const FontData &data, SpacingKerning &k) {
    const FontInk &ink = data.ink;
    const FontProfiles &pr = data.profiles;
    k.bands = pr.bands;
    k.cap = ink.cellWidth / 8;
    for (int c = 0; c < kGlyphs; ++c) {
        const Span &g = ink.ink[c];
        uint16_t left[kBands];
        for (int b = 0; b < kBands; ++b) {
            const bool any = b < pr.bands && !g.empty() && pr.left[c][b] <= pr.right[c][b];
            k.insetRight[c][b] = any ? static_cast<uint16_t>(g.last - pr.right[c][b]) : SpacingKerning::kNoInk;
            left[b] = any ? static_cast<uint16_t>(pr.left[c][b] - g.first) : SpacingKerning::kNoInk;
        }
        for (int b = 0; b < kBands; ++b) {
            uint16_t m = left[b];
            if (b > 0 && left[b - 1] < m) m = left[b - 1];
            if (b + 1 < kBands && left[b + 1] < m) m = left[b + 1];
            k.insetLeft[c][b] = m;
        }
    }
}

void buildFromInk(Spacing &sp, const FontData &data, int mode, int size, float cellU, float cellV, bool kerning) {
    const FontInk &ink = data.ink;
    sp.classic = false;
    sp.tiles = ink.opaqueBackground;
    const int cw = ink.cellWidth;
    const Scale sc{static_cast<int64_t>(size) * (Fixed::kOne / ink.cellHeight),
                   static_cast<int64_t>(size) * (Fixed::kOne / kUnit / ink.cellHeight)};
    const bool mono = mode == GRIDFONT_SPACING_MONO;
    Placement placed[kGlyphs];
    const Fixed blank = mono                     ? monoPlacements(data, sc, placed)
                        : data.metrics.present   ? metricPlacements(data, sc, placed)
                        : data.profiles.bands > 0 ? opticalPlacements(data, sc, placed)
                                                  : monoPlacements(data, sc, placed);
    sp.blank = maxOf(blank, kOnePixel);
    sp.tab = kTabSteps * sp.blank;
    SpacingKerning &k = sp.kerning;
    k.on = kerning && mode == GRIDFONT_SPACING_PROPORTIONAL;
    k.pairs = k.on && data.metrics.present ? &data.kerning : nullptr;
    k.perUnit = sc.perUnit;
    k.perTexel = sc.perTexel;
    k.bands = 0;
    if (k.on && !data.metrics.present && data.profiles.bands > 0) imageKerning(data, k);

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

    Fixed maxLeft{};
    Fixed maxStep = maxOf(sp.blank, Fixed{});
    int maxWidth = 0;
    for (int c = 0; c < kGlyphs; ++c) {
        const Placement &p = placed[c];
        GlyphTemplate &t = sp.glyph[c];
        sp.advance[c] = p.advance;
        if (!sp.tiles) {
            t.quadLeft = p.left;
            t.quadRight = p.left + sc.texels(cw);
            t.du0 = 0.0f;
            t.du1 = cellU;
        } else {
            // The background paints: the quad is the advance box, so that
            // neighbours meet without covering each other.
            // The box never reaches past the cell: beyond it lie the
            // neighbours' texels.
            const Fixed cellRight = p.left + sc.texels(cw);
            t.quadLeft = p.left < p.boxLeft ? p.boxLeft : p.left;
            t.quadRight = cellRight < p.boxRight ? cellRight : p.boxRight;
            if (t.quadRight < t.quadLeft) t.quadRight = t.quadLeft;
            t.du0 = columnU(asTexels(t.quadLeft - p.left));
            t.du1 = columnU(asTexels(t.quadRight - p.left));
        }
        t.quadWidth = (t.quadRight - t.quadLeft).round();
        // Quads that tile are whole: their background paints.
        setCut(sp, c, sp.tiles ? CellCut{0.0f, 1.0f, 0.0f, 1.0f} : ink.cut[c], t.quadWidth, size, t.du1 - t.du0, cellV);
        sp.clear[c] = !sp.tiles && ink.clear[c];
        if (maxLeft < Fixed{} - t.quadLeft) maxLeft = Fixed{} - t.quadLeft;
        maxStep = maxOf(maxStep, maxOf(p.advance, t.quadRight));
        // A quad that tiles may gain a pixel from the rounding of its edges.
        const int width = t.quadWidth + (sp.tiles ? 1 : 0);
        if (width > maxWidth) maxWidth = width;
    }
    // Kerning moves a glyph left by at most a cell (the block's limit) or
    // an eighth of one: room for it on the left.
    if (k.on) maxLeft += sc.texels(cw);
    // A bound, so it saturates where a pen would wrap.
    const int64_t left = (maxLeft.raw + Fixed::kOne / 2) >> Fixed::kBits;
    sp.maxLeft = left >= INT_MAX ? INT_MAX : static_cast<int>(left) + 1;
    sp.maxStep = maxStep;
    sp.maxWidth = maxWidth;
}

}  // namespace

Fixed Spacing::kernPair(unsigned char a, unsigned char b) const {
    const SpacingKerning &k = kerning;
    if (k.pairs != nullptr) {
        const FontKerning &p = *k.pairs;
        for (int i = p.firstOf[a]; i < p.firstOf[a + 1]; ++i)
            if (p.right[i] == b) return Fixed::fromRaw(p.value[i] * k.perUnit);
        return Fixed{};
    }
    if (k.bands == 0) return Fixed{};
    unsigned least = SpacingKerning::kNoInk;
    for (int i = 0; i < kBands; ++i) {
        const unsigned sum = static_cast<unsigned>(k.insetRight[a][i]) + k.insetLeft[b][i];
        if (sum < least) least = sum;
    }
    if (least >= SpacingKerning::kNoInk) return Fixed{};
    const unsigned closing = least < 2u * static_cast<unsigned>(k.cap) ? least : 2u * static_cast<unsigned>(k.cap);
    return Fixed::fromRaw(-static_cast<int64_t>(closing) * k.perTexel / 2);
}

int Spacing::slant(int italics) const {
    if (classic) return italics;
    const int64_t s = (int64_t{italics} * size + (kItalicSlantCell / 2)) / kItalicSlantCell;
    return s > INT_MAX ? INT_MAX : s < INT_MIN ? INT_MIN : static_cast<int>(s);
}

void buildSpacing(Spacing &sp, const FontData &data, int mode, int size, float cellU, float cellV, bool kerning) {
    sp.size = size;
    sp.kerning.on = false;
    if (mode == GRIDFONT_SPACING_CELL || data.ink.cellWidth == 0) {
        buildClassic(sp, data, size, cellU, cellV);
    } else {
        buildFromInk(sp, data, mode, size, cellU, cellV, kerning);
    }
}

}  // namespace gridfont
