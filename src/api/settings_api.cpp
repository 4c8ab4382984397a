// The settings (kept until changed) and the line style (one call).
#include <cstdint>

#include "gl/batch.h"
#include "gl/gl_api.h"
#include "gl/gl_version.h"
#include "gl/upload.h"
#include "gridfont.h"
#include "state/library.h"
#include "state/names.h"

// An unknown value leaves each setting as it is.
void fontSpacing(int mode) {
    if (mode >= GRIDFONT_SPACING_CELL && mode <= GRIDFONT_SPACING_PROPORTIONAL) gridfont::library().settings.spacing = mode;
}

void fontFilter(int mode) {
    if (mode < GRIDFONT_FILTER_LINEAR || mode > GRIDFONT_FILTER_NEAREST) return;
    gridfont::Library &lib = gridfont::library();
    lib.settings.filter = mode;
    if (!gridfont::namesOwn()) return;
    // The font's texture at once, where it can be: MIPMAP needs the levels
    // a load builds.
    const bool levels = gridfont::fontData().texture == font.texture && gridfont::fontData().mipLevels > 0;
    if (font.texture == 0 || (mode == GRIDFONT_FILTER_MIPMAP && !levels) || !gridfont::glContextCurrent()) return;
    gridfont::beforeDirectGL();
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, font.texture);
    gridfont::setTextureFilter(mode, levels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void fontTextEncoding(int encoding) {
    if (encoding >= GRIDFONT_TEXT_BYTES && encoding <= GRIDFONT_TEXT_UTF8_CP437)
        gridfont::library().settings.encoding = encoding;
}

void fontWrapWords(void) { gridfont::library().line.wrapWords = true; }

void fontAlign(int align) {
    if (align >= GRIDFONT_ALIGN_LEFT && align <= GRIDFONT_ALIGN_RIGHT) gridfont::library().line.align = align;
}

void fontKerning(int on) { gridfont::library().settings.kerning = on != 0; }

float fontKerningPair(int left, int right) {
    if (left < 0 || left > 255 || right < 0 || right > 255 || !gridfont::namesOwn()) return 0.0f;
    const gridfont::Spacing &sp = gridfont::currentSpacing();
    return static_cast<float>(sp.kern(static_cast<unsigned char>(left), static_cast<unsigned char>(right)).toDouble());
}

float fontGlyphAdvance(int c) {
    if (c < 0 || c > 255 || !gridfont::namesOwn()) return 0.0f;
    return static_cast<float>(gridfont::currentSpacing().advance[c].toDouble());
}

// The metrics block's baseline or the image's, in 1/64 texel, scaled to the
// size and rounded to the nearest pixel, halves up: floor((b * size + ch *
// 32) / (ch * 64)). |b| is at most four cells of 512 texels, so the product
// stays far inside 64 bits for any size.
float fontBaseline(void) {
    constexpr int64_t kUnit = 64;  // the metrics' 1/64 texel
    if (!gridfont::namesOwn()) return 0.0f;
    const gridfont::FontData &data = gridfont::fontData();
    const int64_t cellHeight = data.ink.cellHeight;
    if (cellHeight <= 0) return 0.0f;
    const int64_t units = data.metrics.present ? data.metrics.baseline : data.ink.baseline;
    const int64_t num = units * font.size + cellHeight * kUnit / 2, den = cellHeight * kUnit;
    const int64_t pixels = num / den - (num % den < 0 ? 1 : 0);
    return static_cast<float>(pixels);
}
