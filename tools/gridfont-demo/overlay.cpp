#include "overlay.h"

#include <GL/gl.h>

#include <initializer_list>

#include "gridfont.h"

namespace gridfont_demo {
namespace {

constexpr int kMargin = 24;

// A translucent panel in window pixels behind the text region. The host's
// own 2-D drawing, wrapped so that its scene state survives it.
void drawPanel(int width, int height, int left, int top, int w, int h) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, width, 0, height, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(0.02f, 0.03f, 0.06f, 0.72f);
    glBegin(GL_QUADS);
    glVertex2i(left, top - h);
    glVertex2i(left + w, top - h);
    glVertex2i(left + w, top);
    glVertex2i(left, top);
    glEnd();
    glColor4f(0.5f, 0.7f, 1.0f, 0.9f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(static_cast<float>(left) + 0.5f, static_cast<float>(top - h) + 0.5f);
    glVertex2f(static_cast<float>(left + w) - 0.5f, static_cast<float>(top - h) + 0.5f);
    glVertex2f(static_cast<float>(left + w) - 0.5f, static_cast<float>(top) - 0.5f);
    glVertex2f(static_cast<float>(left) + 0.5f, static_cast<float>(top) - 0.5f);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

}  // namespace

TextProbe drawOverlay(int width, int height) {
    int y = height - kMargin - 48;  // pen positions are the lower-left corner of a line

    // Text set as type, each glyph by its own width, and read as UTF-8 in
    // the default font's code page. Settings, not style: they hold for every
    // call below until they are changed.
    fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
    fontTextEncoding(GRIDFONT_TEXT_UTF8_LATIN1);

    // Title: shadow and gradient together.
    fontSize(48);
    fontShadow();
    fontShadowColor(0.0f, 0.0f, 0.0f);
    fontGradient();
    fontColor(1.0f, 0.95f, 0.45f);
    fontGradientColor(0.95f, 0.35f, 0.05f);
    fontDrawString(kMargin, y, "gridfont");

    y -= 26;
    fontSize(12);
    fontColor(0.75f, 0.8f, 0.9f);
    fontDrawString(kMargin, y, "over a lit, depth-tested scene");

    // Sizes, laid out with fontMeasureString.
    y -= 44;
    int x = kMargin;
    for (int size : {12, 16, 24, 32}) {
        fontSize(size);
        int w = 0;
        fontMeasureString(&w, nullptr, "%dpx", size);
        fontDrawString(x, y, "%dpx", size);
        x += w + 16;
    }

    // The colour setters: plain, with alpha, from arrays.
    y -= 36;
    fontSize(20);
    fontColor(1.0f, 0.8f, 0.2f);
    fontDrawString(kMargin, y, "fontColor");
    fontSize(20);
    fontColorA(0.4f, 0.85f, 1.0f, 0.55f);
    fontDrawString(kMargin + 200, y, "fontColorA 55%%");
    const float rgb[3] = {0.6f, 1.0f, 0.5f};
    fontSize(20);
    fontColorp(rgb);
    fontDrawString(kMargin + 520, y, "fontColorp");

    // Inline markup: colours, alpha, bold and italics switched mid-string.
    y -= 32;
    fontSize(20);
    fontDrawString(kMargin, y,
                   "\\c(255 96 96)red \\c(96 255 96)green \\a(120 170 255 150)translucent "
                   "\\c(255 255 255)\\b+bold\\b- \\i+italic\\i- \\b+\\i+both");

    // Shadow in a chosen colour.
    y -= 38;
    fontSize(28);
    fontShadow();
    fontShadowColor(0.0f, 0.0f, 0.0f);
    fontColor(0.95f, 0.95f, 1.0f);
    fontDrawString(kMargin, y, "drop shadow");
    fontSize(20);
    fontColor(0.8f, 0.9f, 1.0f);
    fontDrawString(kMargin + 210, y + 2, "UTF-8: caf\xC3\xA9 at 21\xC2\xB0" "C, \xC2\xBD price");

    // The three spacing modes, one line each, the same words in each.
    y -= 30;
    const struct {
        int mode;
        const char *name;
    } modes[] = {
        {GRIDFONT_SPACING_CELL, "CELL"},
        {GRIDFONT_SPACING_MONO, "MONO"},
        {GRIDFONT_SPACING_PROPORTIONAL, "PROPORTIONAL"},
    };
    for (const auto &m : modes) {
        fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
        fontSize(14);
        fontColor(0.6f, 0.7f, 0.8f);
        fontDrawString(kMargin, y + 2, "%s", m.name);
        fontSpacing(m.mode);
        fontSize(18);
        fontColor(0.7f, 0.95f, 0.85f);
        fontDrawString(kMargin + 110, y, "Set in type, minimum width");
        y -= 21;
    }

    // Tabs and newlines, in MONO so that the columns line up: a tab moves
    // five advances, a newline back to x.
    y -= 8;
    fontSpacing(GRIDFONT_SPACING_MONO);
    fontSize(16);
    fontColor(0.85f, 0.9f, 0.7f);
    fontDrawString(kMargin, y, "glyphs\t256\ngrid\t16 x 16\nlines\t%d", 3);
    fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);

    // A malformed token is drawn as the characters it is made of.
    y -= 3 * 16 + 20;
    fontSize(14);
    fontColor(1.0f, 0.6f, 0.6f);
    fontDrawString(kMargin, y, "bad token: \\c(255,0,0) as text");

    // Text regions on a panel: a title centred line by line, and a paragraph
    // that breaks between words at the right edge and is clipped at the bottom.
    const int regionW = 300, regionH = 132;
    const int regionX = width - kMargin - regionW, regionTop = height - kMargin;
    drawPanel(width, height, regionX, regionTop, regionW, regionH);
    fontSize(15);
    fontRegion(regionX + 8, regionTop - 8, regionW - 16, 32);
    fontAlign(GRIDFONT_ALIGN_CENTER);
    fontColor(1.0f, 0.85f, 0.4f);
    fontDrawString(0, 0, "fontRegion with fontAlign\ncentred, line by line");
    fontSize(14);
    fontRegion(regionX + 8, regionTop - 46, regionW - 16, regionH - 54);
    fontWrapWords();
    fontColor(0.9f, 0.92f, 1.0f);
    fontDrawString(0, 0,
                   "fontWrapWords: this paragraph breaks between words at the panel's right edge and is "
                   "\\c(255 200 80)clipped\\c(230 235 255) at its bottom, so the end of "
                   "this long sentence never shows up below the panel at all.");

    // The probe: solid magenta cells, at a place the scene leaves to the floor.
    fontSpacing(GRIDFONT_SPACING_CELL);
    fontTextEncoding(GRIDFONT_TEXT_BYTES);
    TextProbe probe{"PROBE", kMargin, 0, 0, 32, 255, 0, 255};
    const int probeY = kMargin;  // lower-left, window pixels
    fontSize(32);
    fontMeasureString(&probe.width, nullptr, "%s", probe.text);
    fontColor(1.0f, 0.0f, 1.0f);
    fontDrawString(probe.x, probeY, "%s", probe.text);
    probe.y = height - probeY - probe.height;
    return probe;
}

}  // namespace gridfont_demo
