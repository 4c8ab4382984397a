#include "cell_fit.h"

#include FT_BBOX_H
#include FT_OUTLINE_H

#include <algorithm>

#include "metrics_block.h"

namespace gridfont_make {
namespace {

// Outlines as the face draws them, without hinting: TrueType hinting works
// at a whole-pixel em (DejaVu's head flags ask for it), so hinted glyphs
// would be up to half a pixel of em off the scale of the unhinted advances
// and of the line, and would snap ink past the cell's edges.
constexpr FT_Int32 kOutlineLoad = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// The search scales the ideal em by k / kSteps.
constexpr long long kSteps = 4096;

// Outline coordinates come from the font file; keep them where the sums
// below cannot overflow, whatever the file says.
FT_Pos clampPos(FT_Pos v) {
    constexpr FT_Pos kLimit = FT_Pos{1} << 24;
    return std::clamp(v, -kLimit, kLimit);
}

FT_Pos floorDiv(FT_Pos a, FT_Pos b) { return a / b - (a % b != 0 && (a < 0) != (b < 0) ? 1 : 0); }

struct Box {
    FT_Pos xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // 1/64 texel from the pen origin
    bool ink = false;
    bool held = false;  // its ink must stay inside the cell
};

struct Measure {
    std::array<Box, 256> box{};
    std::array<FT_Pos, 256> advance{};
    FT_Pos lo = 0, hi = 0;  // the span the cell's height must hold: the line and all held ink
    bool fits = false;
};

// The pens (1/64 texel from the cell's left edge) that keep the ink with a
// margin, [xMin - margin, xMax + margin], inside [0, width].
struct PenRange {
    FT_Pos first = 0, last = -1;
    bool empty() const { return first > last; }
    FT_Pos clamp(FT_Pos p) const { return std::clamp(p, first, last); }
};

PenRange pensKeeping(const Box &b, FT_Pos width, FT_Pos margin) { return {margin - b.xMin, width - margin - b.xMax}; }

bool setCharSize(FT_Face face, FT_F26Dot6 width, FT_F26Dot6 height, std::string &error) {
    if (const FT_Error err = FT_Set_Char_Size(face, width, height, 72, 72); err != 0) {
        error = "cannot scale the font: " + describe(err);
        return false;
    }
    return true;
}

bool measure(const FitRequest &r, const Line &line, FT_F26Dot6 width, FT_F26Dot6 height, Measure &m,
             std::string &error) {
    if (!setCharSize(r.face, width, height, error)) return false;
    const Geometry &g = r.geometry;
    const FT_Pos cellWidth = FT_Pos{g.cellWidth} * 64, cellHeight = FT_Pos{g.cellHeight} * 64;
    const FT_Pos room = FT_Pos{r.spread} * 64;
    const FT_Fixed yScale = r.face->size->metrics.y_scale;
    m = Measure{};
    m.hi = FT_MulFix(line.ascent, yScale);
    m.lo = FT_MulFix(line.descent, yScale);
    bool tooWide = false;
    for (std::size_t code = 0; code < 256; ++code) {
        const FT_UInt glyph = (*r.glyphs)[code];
        if (glyph == 0 || FT_Load_Glyph(r.face, glyph, kOutlineLoad) != 0) continue;
        const FT_GlyphSlot slot = r.face->glyph;
        // 16.16 to 26.6, rounded.
        m.advance[code] = clampPos(floorDiv(slot->linearHoriAdvance + 512, 1024));
        Box &b = m.box[code];
        FT_BBox bbox{};
        if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0 ||
            FT_Outline_Get_BBox(&slot->outline, &bbox) != 0)
            continue;
        b = {clampPos(bbox.xMin), clampPos(bbox.xMax), clampPos(bbox.yMin), clampPos(bbox.yMax), true,
             r.spread > 0 || !fillsItsCell((*r.table)[code])};
        if (!b.held) continue;
        m.hi = std::max(m.hi, b.yMax);
        m.lo = std::min(m.lo, b.yMin);
        if (pensKeeping(b, cellWidth, room).empty()) tooWide = true;
    }
    m.fits = !tooWide && m.hi - m.lo + 2 * room <= cellHeight;
    return true;
}

}  // namespace

bool fitCells(const FitRequest &r, CellFit &fit, std::string &error) {
    const Geometry &g = r.geometry;
    const Line line = lineOf(r.face);
    const long long em = std::max<long long>(1, r.face->units_per_EM);
    // The em at which the line is the cell's height, and for a monospaced
    // face the one at which the advance is its width. An em of more than
    // 16 cells is no font's intent; it keeps FreeType's sizes in range.
    const long long maxSize = 16LL * 64 * std::max(g.cellWidth, g.cellHeight);
    const long long idealHeight = std::clamp(64LL * g.cellHeight * em / line.height(), 1LL, maxSize);
    long long idealWidth = idealHeight;
    if (FT_IS_FIXED_WIDTH(r.face)) {
        const long advance = commonAdvance(r.face, *r.glyphs);
        idealWidth = std::clamp(64LL * g.cellWidth * em / advance, 1LL, maxSize);
    }
    const auto sizeAt = [&](long long k, FT_F26Dot6 &w, FT_F26Dot6 &h) {
        // FreeType draws nothing smaller than a 1-pixel em.
        w = static_cast<FT_F26Dot6>(std::max(64LL, idealWidth * k / kSteps));
        h = static_cast<FT_F26Dot6>(std::max(64LL, idealHeight * k / kSteps));
    };
    const auto measureAt = [&](long long k, Measure &m) {
        FT_F26Dot6 w = 0, h = 0;
        sizeAt(k, w, h);
        return measure(r, line, w, h, m, error);
    };

    // The largest em, up to the ideal, at which every held glyph fits. The
    // fit is close to monotonic in the size; only sizes actually measured
    // are chosen. Cells too small for even a 1-pixel em get that em, and the
    // glyphs are clipped.
    Measure best;
    long long k = kSteps;
    if (!measureAt(k, best)) return false;
    if (!best.fits) {
        const long long smallest = std::min(idealWidth, idealHeight);
        long long lo = std::min(kSteps, (64 * kSteps + smallest - 1) / smallest), hi = kSteps - 1;
        if (!measureAt(lo, best)) return false;
        if (best.fits) {
            while (lo < hi) {
                const long long mid = lo + (hi - lo + 1) / 2;
                Measure m;
                if (!measureAt(mid, m)) return false;
                if (m.fits) {
                    best = m;
                    lo = mid;
                } else {
                    hi = mid - 1;
                }
            }
        }
        k = lo;
    }
    sizeAt(k, fit.charWidth, fit.charHeight);
    if (!setCharSize(r.face, fit.charWidth, fit.charHeight, error)) return false;

    // The span the cell must hold, centred in what the field leaves of its
    // height. At the ideal em the line is the whole height: the accented
    // capitals reach the top row and '_' the bottom one, so up and down,
    // unlike across, there is no empty border; the line needs those rows.
    const FT_Pos cellWidth = FT_Pos{g.cellWidth} * 64, cellHeight = FT_Pos{g.cellHeight} * 64;
    const FT_Pos room = FT_Pos{r.spread} * 64;
    fit.baseline = room - best.lo + floorDiv(cellHeight - 2 * room - (best.hi - best.lo), 2);
    fit.advance = best.advance;

    // Pens take any 64th of a texel (an unhinted outline loses nothing off
    // the whole-texel grid): the advance box centred exactly, and the em
    // shrunk no further than the widest ink needs. Across, each glyph keeps
    // a one-texel empty border where its ink leaves room for it: when text
    // is drawn larger than the cells, linear filtering at a cell's edge
    // reads the neighbouring cell's edge texels, and those had better be
    // empty. Ink as wide as the cell (the monospaced 'W') needs those
    // columns and gets them.
    const FT_Pos maxPen = FT_Pos{metrics_block::kMaxPlacementCells} * cellWidth;
    for (std::size_t code = 0; code < 256; ++code) {
        const Box &b = best.box[code];
        // The advance box centred; a monospaced advance box is the cell.
        FT_Pos pen = floorDiv(cellWidth - best.advance[code], 2);
        if (b.ink && b.held) {
            const PenRange bordered = pensKeeping(b, cellWidth, room + 64);
            const PenRange inside = pensKeeping(b, cellWidth, room);
            pen = !bordered.empty() ? bordered.clamp(pen) : !inside.empty() ? inside.clamp(pen) : inside.first;
        }
        fit.pen[code] = std::clamp(pen, -maxPen, maxPen);
    }
    return true;
}

}  // namespace gridfont_make
