/*
 * Renders single glyphs with FreeType and measures them with HarfBuzz, both over one open face, so
 * that tests have the face's own result to hold a made font against. The constructor fixes the
 * size, and the pixels, advances and line metrics asked for later are in that scale. draw() works
 * in the face's one glyph slot, so each call replaces the glyph of the call before. setSpread()
 * changes the library's renderer and has to come before the distance-field draws it is meant for.
 */
#include "face_reference.h"

#include FT_MODULE_H
#include FT_OUTLINE_H
#include <hb-ft.h>

#include <stdexcept>

namespace tooltest {

FaceReference::FaceReference(const std::string &ttf, long em, long emAcross) {
    // At 72 dpi a point is a texel, so an em of 2048 is 32 texels. The || chain stops at the first
    // failure, so no call gets a face that did not open.
    if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, ttf.c_str(), 0, &face_) != 0 ||
        FT_Set_Char_Size(face_, emAcross != 0 ? emAcross : em, em, 72, 72) != 0)
        throw std::runtime_error("cannot open " + ttf);
    font_ = hb_ft_font_create_referenced(face_);
}

FaceReference::~FaceReference() {
    // The font holds a reference to the face and the face belongs to the library, hence this
    // order.
    hb_font_destroy(font_);
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
}

void FaceReference::setSpread(int texels) {
    FT_Int spread = texels;
    if (FT_Property_Set(library_, "sdf", "spread", &spread) != 0) throw std::runtime_error("no sdf module");
}

std::vector<int> FaceReference::draw(char32_t c, long penX, long baseline, int width, int height,
                                     FT_Render_Mode mode, long &outside) const {
    std::vector<int> cell(static_cast<std::size_t>(width * height), 0);
    outside = 0;
    if (FT_Load_Char(face_, c, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 || face_->glyph->outline.n_points == 0)
        return cell;
    // The shift must precede rendering: its fraction of a texel (penX 96 is 1.5 texels) changes
    // the coverage.
    FT_Outline_Translate(&face_->glyph->outline, penX, baseline);
    if (FT_Render_Glyph(face_->glyph, mode) != 0) return cell;
    const FT_Bitmap &bm = face_->glyph->bitmap;
    for (int r = 0; r < static_cast<int>(bm.rows); ++r) {
        for (int col = 0; col < static_cast<int>(bm.width); ++col) {
            const int v = bm.buffer[r * bm.pitch + col];
            // bitmap_top counts up from the cell's bottom: in a cell 32 high, a top of 25 puts
            // bitmap row 0 at y = 7.
            const int x = face_->glyph->bitmap_left + col, y = height - face_->glyph->bitmap_top + r;
            if (x >= 0 && y >= 0 && x < width && y < height) cell[static_cast<std::size_t>(y * width + x)] = v;
            else outside += v;
        }
    }
    return cell;
}

long FaceReference::advance(char32_t c) const {
    return hb_font_get_glyph_h_advance(font_, FT_Get_Char_Index(face_, c));
}

long FaceReference::kerning(char32_t a, char32_t b) const {
    hb_buffer_t *buffer = hb_buffer_create();
    const hb_codepoint_t text[2] = {a, b};
    hb_buffer_add_codepoints(buffer, text, 2, 0, 2);
    hb_buffer_guess_segment_properties(buffer);
    hb_feature_t features[2];
    hb_feature_from_string("kern", -1, &features[0]);
    hb_feature_from_string("-liga", -1, &features[1]);
    hb_shape(font_, buffer, features, 2);
    unsigned n = 0;
    const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(buffer, &n);
    // How far the second glyph moves from its unkerned place: an x_advance of 600 against a plain
    // advance of 640, with no offsets, gives -40. If shaping does not leave two glyphs there is no
    // pair to measure, and the result is 0.
    const long value = n == 2 ? pos[0].x_advance + pos[1].x_offset - pos[0].x_offset - advance(a) : 0;
    hb_buffer_destroy(buffer);
    return value;
}

long FaceReference::ascent() const { return FT_MulFix(face_->ascender, face_->size->metrics.y_scale); }
long FaceReference::descent() const { return -FT_MulFix(face_->descender, face_->size->metrics.y_scale); }

}  // namespace tooltest
