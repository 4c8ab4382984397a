// Formatted strings: the drawing entry points, the GL walk and its scissor.
#include <cstdarg>
#include <cstdio>

#include "gl_api.h"
#include "gridfont.h"
#include "render/glyph.h"
#include "render/scissor.h"
#include "render/walk.h"

namespace {

// Room the normal-mode box leaves for the glyphs' own overhang: the 8-pixel
// italic slant plus the 2-pixel shadow offset under bold to the right, the
// shadow's row above the line.
constexpr int kOverhangRight = 10;
constexpr int kOverhangTop = 1;

// Draws through GL. The pen is relative to the viewport; the scissor box is
// in window coordinates, so the viewport's origin is added to it.
struct GlSink {
    int originX;
    int originY;

    void glyph(int c, int x, int y, int size) { gridfont::renderChar(c, x, y, size); }
    void normalScissor(int x, int y, int tabFactor, int newlines, int size, int length) {
        gridfont::scissorCells(gridfont::wrapAdd(originX, x), gridfont::wrapAdd(originY, y),
                               tabFactor, newlines, size, length, kOverhangRight, kOverhangTop);
    }
    void regionScissor() {
        glScissor(gridfont::wrapAdd(originX, font.regionX), gridfont::wrapAdd(originY, font.regionY),
                  font.regionW, font.regionH);
    }
};

constexpr int kTextBuffer = 1024;
// vsnprintf gets one byte less than the buffer: at most 1022 bytes of text.
constexpr size_t kFormatLimit = kTextBuffer - 1;

}  // namespace

int fontGetCharHits(const char *text, int c) {
    if (text == nullptr) return 0;
    const char wanted = static_cast<char>(static_cast<unsigned>(c) & 0xFFu);
    if (wanted == '\0') return 0;
    size_t hits = 0;
    for (const char *p = text; *p != '\0'; ++p) hits += *p == wanted;
    return hits > INT_MAX ? INT_MAX : static_cast<int>(hits);
}

void fontScissorNormal(int x, int y, int tabFactor, int newlines, int size, int length) {
    gridfont::scissorCells(x, y, tabFactor, newlines, size, length, 0, 0);
}

void fontScissorTextRegion(void) { glScissor(font.regionX, font.regionY, font.regionW, font.regionH); }

void fontWalkString(const char *text, int x, int y, const int viewport[4]) {
    if (text == nullptr) text = "";
    GlSink sink{viewport ? viewport[0] : 0, viewport ? viewport[1] : 0};
    // The pen starts at the viewport's origin, so the right limit is its width.
    const bool hasLimit = viewport != nullptr;
    gridfont::walkText(text, x, y, hasLimit, hasLimit ? viewport[2] : 0, sink);
}

void fontDrawStringV(int x, int y, const char *fmt, va_list args) {
    char buffer[kTextBuffer] = {};
    if (fmt != nullptr) std::vsnprintf(buffer, kFormatLimit, fmt, args);

    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    fontSetModes(1);

    // One unit is one pixel, origin at the viewport's lower-left corner.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, viewport[2], 0.0, viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, font.texture);

    fontWalkString(buffer, x, y, viewport);

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    fontSetModes(2);
    fontReset();
}

void fontDrawString(int x, int y, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    fontDrawStringV(x, y, fmt, args);
    va_end(args);
}
