/*
 * Shapes a line with HarfBuzz and blends FreeType's greyscale glyphs into an RGB picture. The
 * constructor opens library, face and HarfBuzz font in that order and stops at the first failure,
 * leaving font_ null; advance then gives 0 and draw does nothing. Both go through the same shape
 * call, so measured and drawn widths agree. Positions stay in 1/64 pixel until a glyph is placed.
 */
#include "reference_text.h"

#include FT_OUTLINE_H
#include <hb-ft.h>

#include <algorithm>
#include <cmath>

namespace spacing_figure {
namespace {

// One channel of `over` at coverage a/255 on `under`, rounded.
std::uint8_t blend(std::uint8_t under, float over, int a) {
    // With under 250, over 0.1 and a 128 this is (250 * 127 + 25.5 * 128) / 255, about 137.3,
    // stored as 137.
    const float v = (static_cast<float>(under) * static_cast<float>(255 - a) + over * 255.0f * static_cast<float>(a)) / 255.0f;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

}  // namespace

ReferenceText::ReferenceText(const std::string &ttf, long em) {
    if (FT_Init_FreeType(&library_) != 0) {
        error_ = "FreeType cannot start";
        return;
    }
    if (FT_New_Face(library_, ttf.c_str(), 0, &face_) != 0) {
        error_ = "FreeType cannot open '" + ttf + "'";
        return;
    }
    // At 72 dpi a point is one pixel, so em in 1/64 point is also em in 1/64 pixel.
    if (FT_Set_Char_Size(face_, 0, em, 72, 72) != 0) {
        error_ = "FreeType cannot size '" + ttf + "'";
        return;
    }
    font_ = hb_ft_font_create_referenced(face_);
    // Unhinted here as in draw, so that the advances match the outlines drawn.
    hb_ft_font_set_load_flags(font_, FT_LOAD_NO_HINTING);
}

// Released in reverse order of creation; the null checks cover a constructor that stopped early.
ReferenceText::~ReferenceText() {
    if (font_ != nullptr) hb_font_destroy(font_);
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
}

ReferenceText::Shaped ReferenceText::shape(const std::string &line) const {
    Shaped buffer(hb_buffer_create());
    hb_buffer_add_utf8(buffer.get(), line.c_str(), static_cast<int>(line.size()), 0, static_cast<int>(line.size()));
    // hb_shape needs a direction and script, which are guessed here from the text.
    hb_buffer_guess_segment_properties(buffer.get());
    hb_feature_t features[5];
    unsigned count = 0;
    // count moves on only when a feature parses, so the array has no gaps.
    for (const char *f : {"kern", "-liga", "-clig", "-dlig", "-hlig"})
        if (hb_feature_from_string(f, -1, &features[count])) ++count;
    hb_shape(font_, buffer.get(), features, count);
    return buffer;
}

long ReferenceText::advance(const std::string &line) const {
    if (font_ == nullptr) return 0;
    const Shaped buffer = shape(line);
    unsigned n = 0;
    const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buffer.get(), &n);
    long pen = 0;
    for (unsigned i = 0; i < n; ++i) pen += pos[i].x_advance;
    return pen;
}

void ReferenceText::draw(RgbPicture &picture, const std::string &line, long x, long baseline, Rgb colour) const {
    if (font_ == nullptr) return;
    const Shaped buffer = shape(line);
    unsigned n = 0;
    const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(buffer.get(), &n);
    const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
    long pen = x;
    for (unsigned i = 0; i < n; ++i) {
        // Offsets shift this glyph alone; the pen moves by the advance, even when the glyph is
        // then skipped.
        const long gx = pen + pos[i].x_offset, gy = baseline - pos[i].y_offset;  // picture y grows down
        pen += pos[i].x_advance;
        if (FT_Load_Glyph(face_, info[i].codepoint, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
            face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
            continue;
        // Whole pixels place the bitmap; the fractions move the outline.
        const long ix = gx >> 6, iy = gy >> 6;
        // A gx of 650 gives pixel 10 and a shift of 10/64. A gy of -10 gives pixel -1 and 54/64,
        // so the fraction is never negative; its sign is flipped because outline y grows up.
        FT_Outline_Translate(&face_->glyph->outline, gx & 63, -(gy & 63));
        if (FT_Render_Glyph(face_->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
        const FT_Bitmap &bm = face_->glyph->bitmap;
        for (int r = 0; r < static_cast<int>(bm.rows); ++r) {
            const long py = iy - face_->glyph->bitmap_top + r;
            if (py < 0 || py >= picture.height) continue;
            for (int c = 0; c < static_cast<int>(bm.width); ++c) {
                const long px = ix + face_->glyph->bitmap_left + c;
                const int a = bm.buffer[r * bm.pitch + c];
                // Pixels outside the picture are dropped one by one, so a glyph across an edge is
                // clipped.
                if (px < 0 || px >= picture.width || a == 0) continue;
                std::uint8_t *p = &picture.rgb[(static_cast<std::size_t>(py) * static_cast<std::size_t>(picture.width) +
                                                static_cast<std::size_t>(px)) * 3];
                p[0] = blend(p[0], colour.r, a);
                p[1] = blend(p[1], colour.g, a);
                p[2] = blend(p[2], colour.b, a);
            }
        }
    }
}

}  // namespace spacing_figure
