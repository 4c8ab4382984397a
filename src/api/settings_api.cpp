// The settings (kept until changed) and the line style (one call).
#include "gl/batch.h"
#include "gl/gl_api.h"
#include "gl/gl_version.h"
#include "gl/upload.h"
#include "gridfont.h"
#include "state/library.h"

// An unknown value leaves each setting as it is.
void fontSpacing(int mode) {
    if (mode >= GRIDFONT_SPACING_CELL && mode <= GRIDFONT_SPACING_PROPORTIONAL) gridfont::library().settings.spacing = mode;
}

void fontFilter(int mode) {
    if (mode < GRIDFONT_FILTER_LINEAR || mode > GRIDFONT_FILTER_NEAREST) return;
    gridfont::Library &lib = gridfont::library();
    lib.settings.filter = mode;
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
    if (left < 0 || left > 255 || right < 0 || right > 255) return 0.0f;
    const gridfont::Spacing &sp = gridfont::currentSpacing();
    return static_cast<float>(sp.kern(static_cast<unsigned char>(left), static_cast<unsigned char>(right)).toDouble());
}

float fontGlyphAdvance(int c) {
    if (c < 0 || c > 255) return 0.0f;
    return static_cast<float>(gridfont::currentSpacing().advance[c].toDouble());
}
