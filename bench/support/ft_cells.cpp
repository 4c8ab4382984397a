/*
 * Packs the glyphs of codes 0-255 into a grid of equal cells, at the largest size whose ink fits
 * them all on one baseline, and composites lines of text into a grey frame straight from FreeType.
 * Both jobs use the same FT_Face, whose size, transform and glyph slot are shared state: each sets
 * the size before loading glyphs, and renderLine clears its transform when done.
 */
#include "ft_cells.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_OUTLINE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ftcells {

struct Face::State {
    FT_Library lib = nullptr;
    FT_Face face = nullptr;
};

Face::Face(const std::string &path) : s_(new State) {
    if (FT_Init_FreeType(&s_->lib) != 0) throw std::runtime_error("cannot start FreeType");
    if (FT_New_Face(s_->lib, path.c_str(), 0, &s_->face) != 0) {
        // The destructor does not run when a constructor throws, so the library is closed here.
        FT_Done_FreeType(s_->lib);
        throw std::runtime_error("FreeType cannot open " + path);
    }
    FT_Select_Charmap(s_->face, FT_ENCODING_UNICODE);
}

Face::~Face() {
    // The face goes first: closing the library would destroy it too and leave the handle dangling.
    FT_Done_Face(s_->face);
    FT_Done_FreeType(s_->lib);
}

namespace {

FT_Int32 loadFlags(bool hinted) { return FT_LOAD_NO_BITMAP | (hinted ? FT_LOAD_TARGET_NORMAL : FT_LOAD_NO_HINTING); }

bool printable(int code) { return (code >= 33 && code <= 126) || code >= 161; }

struct Box {
    int left, right, top, bottom;  // pixels from the pen, y up; right and top exclusive
};

// Leaves the glyph loaded in the face's slot, which cellFont then renders. The control box is in
// 1/64 pixel and is rounded outwards: xMin -10 gives left -1, xMax 650 gives right 11.
bool inkBox(FT_Face face, int code, bool hinted, Box &b) {
    const FT_UInt g = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
    if (g == 0 || FT_Load_Glyph(face, g, loadFlags(hinted)) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0) return false;
    FT_BBox cb;
    FT_Outline_Get_CBox(&face->glyph->outline, &cb);
    b = {static_cast<int>(std::floor(cb.xMin / 64.0)), static_cast<int>(std::ceil(cb.xMax / 64.0)),
         static_cast<int>(std::ceil(cb.yMax / 64.0)), static_cast<int>(std::floor(cb.yMin / 64.0))};
    return true;
}

}  // namespace

double Face::advance(int code) {
    const FT_UInt g = FT_Get_Char_Index(s_->face, static_cast<FT_ULong>(code));
    FT_Fixed adv = 0;
    // Unscaled font units, so the result does not depend on the size last set: 1024 units of a
    // 2048-unit em give 0.5.
    if (g == 0 || FT_Get_Advance(s_->face, g, FT_LOAD_NO_SCALE, &adv) != 0) return 0;
    return static_cast<double>(adv) / s_->face->units_per_EM;
}

CellFont Face::cellFont(const CellOptions &o) {
    FT_Face face = s_->face;
    const bool sdf = o.render == Render::kSdf;
    if (sdf) {
        FT_Int spread = o.spread;
        FT_Property_Set(s_->lib, "sdf", "spread", &spread);
        FT_Property_Set(s_->lib, "bsdf", "spread", &spread);
    }
    // A field reaches `spread` texels beyond the ink, so that much is kept free on each side: a
    // 32-texel cell with spread 4 leaves 24.
    const int pad = sdf ? o.spread : o.margin;
    const int roomW = o.cellW - 2 * pad, roomH = o.cellH - 2 * pad;
    int ascent = 0, descent = 0;
    auto fits = [&](FT_F26Dot6 em) {
        // At 72 dpi a point is a pixel, so em is 1/64 pixels per em.
        FT_Set_Char_Size(face, 0, em, 72, 72);
        ascent = descent = 0;
        for (int code = 0; code < 256; ++code) {
            Box b;
            if (!printable(code) || !inkBox(face, code, o.hinted, b)) continue;
            if (b.right - b.left > roomW) return false;
            ascent = std::max(ascent, b.top);
            descent = std::max(descent, -b.bottom);
        }
        return ascent + descent <= roomH;
    };
    FT_F26Dot6 lo = 64, hi = 64 * 4 * o.cellH;
    while (lo < hi) {
        // Rounds up so that the range always shrinks: lo 64, hi 65 tries 65, where rounding down
        // would try 64 forever.
        const FT_F26Dot6 mid = lo + (hi - lo + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    // The last size tried may have failed, leaving the face at that size and ascent and descent
    // incomplete.
    fits(lo);

    CellFont f;
    f.options = o;
    f.em = lo / 64.0;
    f.width = o.cols * o.cellW;
    f.height = o.rows * o.cellH;
    // Centres the common ink height: pad 4, room 24, ascent 17 and descent 5 give 4 + 1 + 17 = 22.
    f.baselineFromTop = pad + (roomH - ascent - descent) / 2 + ascent;
    f.penX.assign(256, 0);
    f.advance.assign(256, 0);
    f.texels.assign(static_cast<size_t>(f.width) * static_cast<size_t>(f.height), 0);
    for (int code = 0; code < 256; ++code) {
        f.advance[static_cast<size_t>(code)] = advance(code);
        Box b;
        if (!printable(code) || !inkBox(face, code, o.hinted, b)) continue;
        // Centres the ink, not the advance: left 1 and right 12 in a 32-texel cell put the pen at
        // 9 and the ink at 10.
        const int pen = (o.cellW - (b.right - b.left)) / 2 - b.left;
        f.penX[static_cast<size_t>(code)] = pen;
        if (FT_Render_Glyph(face->glyph, sdf ? FT_RENDER_MODE_SDF : FT_RENDER_MODE_NORMAL) != 0) continue;
        const FT_Bitmap &bm = face->glyph->bitmap;
        const int cellX = (code % o.cols) * o.cellW, cellY = (code / o.cols) * o.cellH;  // from the top
        const int x0 = pen + face->glyph->bitmap_left, y0 = f.baselineFromTop - face->glyph->bitmap_top;
        for (int r = 0; r < static_cast<int>(bm.rows); ++r)
            for (int c = 0; c < static_cast<int>(bm.width); ++c) {
                const unsigned char v = bm.buffer[r * bm.pitch + c];
                const int x = x0 + c, y = y0 + r;
                // Keeps a glyph out of its neighbours' cells; only non-zero texels lost count as
                // clipped.
                if (x < 0 || x >= o.cellW || y < 0 || y >= o.cellH) {
                    f.clipped += v != 0;
                    continue;
                }
                // FreeType's rows run downwards, the atlas's upwards.
                const int up = f.height - 1 - (cellY + y);
                f.texels[static_cast<size_t>(up) * static_cast<size_t>(f.width) + static_cast<size_t>(cellX + x)] = v;
            }
    }
    return f;
}

void Face::renderLine(const std::string &text, double em, const std::vector<double> &penX, int baseline,
                      std::vector<double> &frame, int w, int h, double colour, double alpha) {
    FT_Face face = s_->face;
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);
    for (size_t i = 0; i < text.size(); ++i) {
        const int code = static_cast<unsigned char>(text[i]);
        const FT_UInt g = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
        const double whole = std::floor(penX[i]);
        // The pen's fraction becomes an outline shift: 24.25 gives column 24 and a delta of 16/64.
        // FreeType applies it while loading, so it must be set before FT_Load_Glyph.
        FT_Vector delta{static_cast<FT_Pos>(std::lround((penX[i] - whole) * 64)), 0};
        FT_Set_Transform(face, nullptr, &delta);
        if (g == 0 || FT_Load_Glyph(face, g, loadFlags(false) | FT_LOAD_RENDER) != 0) continue;
        const FT_Bitmap &bm = face->glyph->bitmap;
        const int x0 = static_cast<int>(whole) + face->glyph->bitmap_left;
        const int top = baseline + face->glyph->bitmap_top;  // rows from the bottom, exclusive
        for (int r = 0; r < static_cast<int>(bm.rows); ++r)
            for (int c = 0; c < static_cast<int>(bm.width); ++c) {
                const int x = x0 + c, y = top - 1 - r;
                if (x < 0 || x >= w || y < 0 || y >= h) continue;
                const double a = alpha * bm.buffer[r * bm.pitch + c] / 255.0;
                double &p = frame[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
                p = p * (1 - a) + colour * a;
            }
    }
    // Otherwise the last glyph's shift would carry over into later loads, cellFont's included.
    FT_Set_Transform(face, nullptr, nullptr);
}

}  // namespace ftcells
