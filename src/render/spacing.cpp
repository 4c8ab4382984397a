#include "render/spacing.h"

#include "gridfont.h"
#include "float_round.h"
#include "load/glyph_ink.h"
#include "state/settings.h"

namespace gridfont {
namespace {

constexpr Fixed kOnePixel = Fixed{1} << kFixedBits;

// Signed comparisons of fixed values that stay far from the wrap.
inline bool less(Fixed a, Fixed b) { return static_cast<int64_t>(a) < static_cast<int64_t>(b); }
inline Fixed maxOf(Fixed a, Fixed b) { return less(a, b) ? b : a; }
inline Fixed half(Fixed a) { return static_cast<Fixed>(static_cast<int64_t>(a) / 2); }

// The widest ink of the printable ASCII codes, in texels; of all cells when
// those hold none; the whole cell when no cell holds any.
int monoWidth(const FontInk &ink) {
    int widest = 0;
    for (int c = 33; c <= 126; ++c) widest = ink.glyph[c].width() > widest ? ink.glyph[c].width() : widest;
    if (widest > 0) return widest;
    for (const GlyphInk &g : ink.glyph) widest = g.width() > widest ? g.width() : widest;
    return widest > 0 ? widest : ink.cellWidth;
}

void buildClassic(Spacing &sp, int size) {
    sp.classic = true;
    sp.tiles = false;
    sp.cellStep = toFixed(size);
    sp.tab = 5 * sp.cellStep;
    sp.blank = sp.cellStep;
    sp.maxLeft = 0;
    sp.maxStep = sp.cellStep;
}

void build(Spacing &sp, int mode, int size) {
    sp.size = size;
    const FontInk &ink = currentInk();
    if (mode == GRIDFONT_SPACING_CELL || ink.cellWidth == 0) return buildClassic(sp, size);
    sp.classic = false;
    sp.cellStep = toFixed(size);

    const int cw = ink.cellWidth;
    // One texel is size / cellHeight pixels both ways; cellHeight is a power
    // of two up to 512, so a texel is exact in 16.16.
    const Fixed texel = static_cast<Fixed>(static_cast<int64_t>(size) * ((int64_t{1} << kFixedBits) / ink.cellHeight));
    auto texels = [](Fixed unit, int n) { return static_cast<Fixed>(static_cast<int64_t>(n)) * unit; };
    // Texture columns of the cell in 16.16 texels, kept integral so that
    // both ABIs compute the same floats: one texel is cellU / cw, a power
    // of two, so the conversion at the end rounds once.
    auto columnU = [&](int64_t columnFixed) {
        if (columnFixed < 0) columnFixed = 0;
        if (columnFixed > int64_t{cw} << kFixedBits) columnFixed = int64_t{cw} << kFixedBits;
        const double unit = static_cast<double>(font.cellU) / cw / 65536.0;
        return static_cast<float>(rounded(static_cast<double>(columnFixed) * unit));
    };
    // A distance in 16.16 pixels as 16.16 texels: d * cellHeight / size, in
    // two steps that stay inside 64 bits for any size.
    auto asTexels = [&](Fixed d) {
        if (size == 0) return int64_t{0};
        const int64_t v = static_cast<int64_t>(d), ch = ink.cellHeight;
        return v / size * ch + v % size * ch / size;
    };
    const int64_t oneColumn = int64_t{1} << kFixedBits;

    const bool mono = mode == GRIDFONT_SPACING_MONO;
    const int monoTexels = monoWidth(ink);
    const Fixed gap = maxOf(texel, kOnePixel);
    // The widest ink and the gap: letters keep apart, and a font drawn for
    // a console, whose widest letters leave one column of their cell empty,
    // steps exactly one cell.
    const Fixed monoStep = texels(texel, monoTexels) + gap;
    const Fixed wordSpace = maxOf(half(monoStep), kOnePixel);
    sp.tiles = ink.opaqueBackground;
    sp.tab = 5 * (mono ? monoStep : wordSpace);
    sp.blank = mono ? monoStep : wordSpace;

    Fixed maxLeft = 0;
    Fixed maxStep = maxOf(sp.tab / 5, 0);
    for (int c = 0; c < 256; ++c) {
        const GlyphInk &g = ink.glyph[c];
        const bool blank = g.empty() || (!mono && c == ' ');
        GlyphSetting &s = sp.glyph[c];
        s.advance = mono ? monoStep : blank ? wordSpace : texels(texel, g.width()) + gap;
        if (!sp.tiles) {
            // The whole cell, placed so that the ink starts at the pen or, in
            // MONO, sits in the middle of the advance.
            Fixed left = 0;
            if (mono) {
                left = blank ? half(monoStep - texels(texel, cw))
                             : half(monoStep - texels(texel, g.width())) - texels(texel, g.left);
            } else if (!blank) {
                left = 0 - texels(texel, g.left);
            }
            s.quadLeft = left;
            s.quadRight = left + texels(texel, cw);
            s.du0 = 0.0f;
            s.du1 = font.cellU;
        } else {
            // The background paints: the quad is the advance box, so that
            // neighbours meet without covering each other (a glyph wider
            // than the MONO advance keeps its ink box and overlaps).
            const Fixed inkWidth = texels(texel, g.width());
            int64_t firstColumn;
            if (blank) {
                firstColumn = mono ? (cw * oneColumn - asTexels(monoStep)) / 2 : 0;
                s.quadLeft = 0;
                s.quadRight = s.advance;
            } else if (mono && less(monoStep, inkWidth)) {
                firstColumn = g.left * oneColumn;
                s.quadLeft = half(monoStep - inkWidth);
                s.quadRight = s.quadLeft + inkWidth;
            } else {
                firstColumn = g.left * oneColumn - (mono ? asTexels(monoStep - inkWidth) / 2 : 0);
                s.quadLeft = 0;
                s.quadRight = s.advance;
            }
            s.du0 = columnU(firstColumn);
            s.du1 = columnU(firstColumn + asTexels(s.quadRight - s.quadLeft));
        }
        s.quadWidth = roundFixed(s.quadRight - s.quadLeft);
        if (less(maxLeft, 0 - s.quadLeft)) maxLeft = 0 - s.quadLeft;
        maxStep = maxOf(maxStep, maxOf(s.advance, s.quadRight));
    }
    sp.maxLeft = roundFixed(maxLeft) + 1;
    sp.maxStep = maxStep;
}

struct Cache {
    bool valid = false;
    int mode = 0;
    int size = 0;
    unsigned generation = 0;
    float cellU = 0;
    Spacing spacing;
};

Cache g_cache;

}  // namespace

const Spacing &currentSpacing() {
    Cache &c = g_cache;
    const int mode = spacingMode();
    if (!c.valid || c.mode != mode || c.size != font.size || c.generation != inkGeneration() ||
        c.cellU != font.cellU) {
        build(c.spacing, mode, font.size);
        c.valid = true;
        c.mode = mode;
        c.size = font.size;
        c.generation = inkGeneration();
        c.cellU = font.cellU;
    }
    return c.spacing;
}

}  // namespace gridfont

float fontGlyphAdvance(int c) {
    if (c < 0 || c > 255) return 0.0f;
    const gridfont::Fixed a = gridfont::currentSpacing().advance(static_cast<unsigned char>(c));
    return static_cast<float>(static_cast<double>(static_cast<int64_t>(a)) / 65536.0);
}
