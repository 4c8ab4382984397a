#include "glyph_drawing.h"

#include FT_MODULE_H
#include FT_OUTLINE_H

#include <vector>

#include "blit.h"

namespace gridfont_make {
namespace {

constexpr FT_Int32 kOutlineLoad = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

void drawOutline(FT_Face face, FT_UInt glyph, FT_Vector origin, FT_Render_Mode mode, GlyphImage &image, int cellX,
                 int cellY) {
    if (FT_Load_Glyph(face, glyph, kOutlineLoad) != 0) return;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return;
    FT_Outline_Translate(&slot->outline, origin.x, origin.y);
    if (FT_Render_Glyph(slot, mode) == 0) blit(slot, image, cellX, cellY);  // else an empty cell
}

struct Part {
    FT_Int glyph = 0;
    FT_Vector offset{};  // 1/64 texel
};

// The parts of a composite glyph that are only moved, not scaled or turned:
// false when `glyph` is not a composite or has a part that is, which is
// then drawn whole.
bool movedParts(FT_Face face, FT_UInt glyph, std::vector<Part> &parts) {
    if (FT_Load_Glyph(face, glyph, kOutlineLoad | FT_LOAD_NO_RECURSE) != 0) return false;
    const FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_COMPOSITE) return false;
    constexpr FT_UInt kTransformed = FT_SUBGLYPH_FLAG_SCALE | FT_SUBGLYPH_FLAG_XY_SCALE | FT_SUBGLYPH_FLAG_2X2;
    for (FT_UInt i = 0; i < slot->num_subglyphs; ++i) {
        Part p;
        FT_UInt flags = 0;
        FT_Int x = 0, y = 0;
        FT_Matrix matrix{};
        if (FT_Get_SubGlyph_Info(slot, i, &p.glyph, &flags, &x, &y, &matrix) != 0 ||
            (flags & FT_SUBGLYPH_FLAG_ARGS_ARE_XY_VALUES) == 0 || (flags & kTransformed) != 0 || p.glyph < 0)
            return false;
        // Unhinted, FreeType places a part at its offset scaled, unrounded.
        p.offset = {FT_MulFix(x, face->size->metrics.x_scale), FT_MulFix(y, face->size->metrics.y_scale)};
        parts.push_back(p);
    }
    return !parts.empty();
}

// FreeType 2.12 draws the field of overlapping contours wrong (the parts of
// Ç overlap, and inside the C the cedilla's hidden edge reads as outside),
// and its "overlaps" mode is wrong for other glyphs still ('u', 'ï'). So a
// composite whose parts are only moved is drawn part by part, each texel
// the largest of the parts' fields: the field of their union. Parts nest
// (a part may be a composite itself) to a few levels; a budget of parts
// keeps a font that nests them deeper, or in cycles, from taking long.
void drawField(FT_Face face, FT_UInt glyph, FT_Vector origin, GlyphImage &image, int cellX, int cellY,
               int &budget) {
    std::vector<Part> parts;
    if (--budget > 0 && movedParts(face, glyph, parts)) {
        for (const Part &p : parts) {
            drawField(face, static_cast<FT_UInt>(p.glyph), FT_Vector{origin.x + p.offset.x, origin.y + p.offset.y},
                      image, cellX, cellY, budget);
        }
        return;
    }
    drawOutline(face, glyph, origin, FT_RENDER_MODE_SDF, image, cellX, cellY);
}

}  // namespace

bool setFieldSpread(FT_Library library, int spread, FT_Error &err) {
    FT_Int value = spread;
    err = FT_Property_Set(library, "sdf", "spread", &value);
    return err == 0;
}

void drawGlyph(FT_Face face, FT_UInt glyph, FT_Vector origin, bool field, GlyphImage &image, int cellX, int cellY) {
    if (!field) {
        drawOutline(face, glyph, origin, FT_RENDER_MODE_NORMAL, image, cellX, cellY);
        return;
    }
    int budget = 32;
    drawField(face, glyph, origin, image, cellX, cellY, budget);
}

}  // namespace gridfont_make
