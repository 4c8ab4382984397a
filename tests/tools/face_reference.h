// FreeType and HarfBuzz at the size a made font says it was drawn at, for
// checking what the font maker wrote against the face itself.
#ifndef GRIDFONT_TESTS_TOOLS_FACE_REFERENCE_H
#define GRIDFONT_TESTS_TOOLS_FACE_REFERENCE_H

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <string>
#include <vector>

namespace tooltest {

class FaceReference {
public:
    // The face of `ttf` at an em of `em` (1/64 texel) both ways, or
    // `emAcross` across when it is given.
    FaceReference(const std::string &ttf, long em, long emAcross = 0);
    ~FaceReference();
    FaceReference(const FaceReference &) = delete;
    FaceReference &operator=(const FaceReference &) = delete;

    FT_Face face() const { return face_; }

    // The spread, in texels, of the distance fields draw() makes.
    void setSpread(int texels);

    // The unhinted outline of `c` drawn with its pen origin at (penX,
    // baseline), 1/64 texel from the bottom-left corner of a cell of
    // width x height texels: the texels inside the cell, top row first
    // (coverage, or a distance field for FT_RENDER_MODE_SDF), and in
    // `outside` the sum of what fell outside it.
    std::vector<int> draw(char32_t c, long penX, long baseline, int width, int height, FT_Render_Mode mode,
                          long &outside) const;

    // HarfBuzz's advance of `c`, and its adjustment of the pair (a, b) with
    // kerning on and ligatures off, in 1/64 texel.
    long advance(char32_t c) const;
    long kerning(char32_t a, char32_t b) const;

    // The face's line (hhea) at this size, 1/64 texel.
    long ascent() const;
    long descent() const;  // positive

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    hb_font_t *font_ = nullptr;
};

}  // namespace tooltest

#endif
