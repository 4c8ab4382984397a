// Text as the typeface itself sets it: HarfBuzz shapes a line (kerning on,
// ligatures off, as gridfont-make reads the pairs) and FreeType draws each
// glyph from its unhinted outline at its exact, fractional pen position.
#ifndef GRIDFONT_SPACING_FIGURE_REFERENCE_TEXT_H
#define GRIDFONT_SPACING_FIGURE_REFERENCE_TEXT_H

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <memory>
#include <string>

#include "framebuffer.h"

namespace spacing_figure {

using gridfont_common::Rgb;
using gridfont_common::RgbPicture;

class ReferenceText {
public:
    // The face of `ttf` at an em of `em` (1/64 pixel).
    ReferenceText(const std::string &ttf, long em);
    ~ReferenceText();
    ReferenceText(const ReferenceText &) = delete;
    ReferenceText &operator=(const ReferenceText &) = delete;

    const std::string &error() const { return error_; }  // empty when the face is usable

    // Blends `line` (UTF-8) over the picture in `colour`, its first pen
    // origin at (x, baseline), picture pixels from the top-left corner in
    // 1/64 pixel.
    void draw(RgbPicture &picture, const std::string &line, long x, long baseline, Rgb colour) const;
    // The line's advance in 1/64 pixel, as draw() sets it.
    long advance(const std::string &line) const;

private:
    struct BufferCloser {
        void operator()(hb_buffer_t *b) const { hb_buffer_destroy(b); }
    };
    using Shaped = std::unique_ptr<hb_buffer_t, BufferCloser>;
    Shaped shape(const std::string &line) const;

    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    hb_font_t *font_ = nullptr;
    std::string error_;
};

}  // namespace spacing_figure

#endif
