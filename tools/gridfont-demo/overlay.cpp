#include "overlay.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "gridfont.h"

namespace gridfont_demo {
namespace {

// The page is laid out for 800 x 600 and scaled to the picture.
class Page {
public:
    Page(int width, int height, bool withText)
        : width_(width), height_(height), withText_(withText),
          scale_(std::min(static_cast<float>(width) / 800.0f, static_cast<float>(height) / 600.0f)) {}

    int px(int design) const { return static_cast<int>(std::lround(static_cast<float>(design) * scale_)); }
    // The largest whole multiple of `design`, at least one, that the scale allows.
    int wholeMultiple(int design) const { return design * std::max(1, static_cast<int>(scale_)); }
    int width() const { return width_; }
    int height() const { return height_; }
    // GL's y (up, from the bottom edge) of a picture row counted from the top.
    int glY(int fromTop) const { return height_ - fromTop; }

    // Draws `text` at GL pixels (x, y) in the style set before; without
    // the text, only ends that style as drawing would.
    void draw(int x, int y, const char *text) const {
        if (withText_) fontDrawString(x, y, "%s", text);
        else fontReset();
    }

private:
    int width_, height_;
    bool withText_;
    float scale_;
};

// A translucent card in picture pixels, drawn by the host behind text: its
// own 2-D drawing, wrapped so that its scene state survives it.
DrawnBox drawPanel(const Page &page, const std::string &name, int left, int top, int w, int h) {
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_COLOR_BUFFER_BIT);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, page.width(), page.height(), 0, -1, 1);  // y down, as the picture's
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);  // darker at the bottom, where the floor shows through
    glColor4f(0.04f, 0.05f, 0.09f, 0.66f);
    glVertex2i(left + w, top);
    glVertex2i(left, top);
    glColor4f(0.02f, 0.03f, 0.05f, 0.80f);
    glVertex2i(left, top + h);
    glVertex2i(left + w, top + h);
    glEnd();
    glColor4f(1.0f, 0.72f, 0.30f, 0.9f);  // an accent bar along the top edge
    glBegin(GL_QUADS);
    glVertex2i(left, top);
    glVertex2i(left, top + 3);
    glVertex2i(left + w, top + 3);
    glVertex2i(left + w, top);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
    return {name, left, top, w, h};
}

void softShadow() {
    fontShadow();
    fontShadowColorA(0.0f, 0.0f, 0.0f, 0.75f);
}

// A string on one line at (x, top), picture pixels, in the style set
// before the call; returns its measured box.
DrawnBox drawLine(const Page &page, const std::string &name, int x, int top, int size, const char *text) {
    fontSize(size);
    DrawnBox box{name, x, top, 0, 0};
    fontMeasureString(&box.width, &box.height, "%s", text);
    page.draw(x, page.glY(top) - size, text);
    return box;
}

}  // namespace

OverlayLayout drawOverlay(int width, int height, const PageFaces &faces, bool withText) {
    const Page page(width, height, withText);
    OverlayLayout layout;
    const int margin = page.px(30);

    // Set as type, each glyph by the face's own advance and kerning (the
    // installed fonts carry them), and read as UTF-8 in its code page.
    // Settings, not style: they hold for every call below, whichever face.
    fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
    fontTextEncoding(GRIDFONT_TEXT_UTF8_LATIN1);

    // The title from the distance field, far larger than its cells and
    // still sharp: a warm gradient over a shadow. The field's line fills
    // the middle three quarters of the size. Each of its glyphs keeps the
    // field's spread clear around it in its cell, so the lowercase o shows
    // nothing of the underscore whose cell lies right above it (the
    // coverage font, magnified, would show a trace of it).
    fontFaceUse(faces.title);
    fontGradient();
    fontColor(1.0f, 0.93f, 0.62f);
    fontGradientColor(0.96f, 0.52f, 0.12f);
    softShadow();
    layout.text.push_back(drawLine(page, "title", margin - page.px(4), page.px(2), page.px(100), "gridfont"));

    // Everything else but the console is smaller than the default font's
    // cells: the face loaded with the cell mipmaps.
    fontFaceUse(faces.text);
    fontColor(0.86f, 0.90f, 0.97f);
    softShadow();
    layout.text.push_back(drawLine(page, "tagline", margin, page.px(100), page.px(21),
                                   "Bitmap-font text for OpenGL 1.1 programs"));

    // The features on a card: a bold lead in the accent colour, and beside
    // it, in a column of its own, the line, whose markup switches bold,
    // italics and colour within the string.
    struct Feature {
        const char *name, *lead, *line;
    };
    static const Feature kFeatures[] = {
        {"feature-1", "Kerned", "proportional type: AVATAR, Toyota, WAVY"},
        {"feature-2", "Styled", "\\b+bold\\b-, \\i+italic\\i- and \\c(120 200 255)colour\\c(226 232 244) in one string"},
        {"feature-3", "Scaled", "cell mipmaps small, distance fields large"},
        {"feature-4", "Fluent", "UTF-8 text: café, 21 °C, ½ price, naïve"},
        {"feature-5", "Polite", "puts back every GL state it touches"},
    };
    const int featureSize = page.px(18), lineStep = page.px(29), pad = page.px(16);
    const int cardTop = page.px(146);
    const int featureCount = static_cast<int>(sizeof kFeatures / sizeof kFeatures[0]);
    int leadColumn = 0, lineWidth = 0;
    fontSize(featureSize);
    for (const Feature &f : kFeatures) {
        int w = 0;
        fontMeasureString(&w, nullptr, "\\b+%s", f.lead);
        leadColumn = std::max(leadColumn, w);
        fontMeasureString(&w, nullptr, "%s", f.line);
        lineWidth = std::max(lineWidth, w);
    }
    leadColumn += page.px(14);
    const int cardW = pad + leadColumn + lineWidth + pad;
    layout.panels.push_back(
        drawPanel(page, "features", margin - pad / 2, cardTop, cardW, 2 * pad + featureCount * lineStep - page.px(9)));
    for (int i = 0; i < featureCount; ++i) {
        const Feature &f = kFeatures[i];
        const int top = cardTop + pad + i * lineStep;
        fontColor(1.0f, 0.74f, 0.34f);
        softShadow();
        layout.text.push_back(drawLine(page, std::string(f.name) + "-lead", margin + pad / 2, top, featureSize,
                                       (std::string("\\b+") + f.lead).c_str()));
        fontColor(0.89f, 0.91f, 0.96f);
        softShadow();
        layout.text.push_back(drawLine(page, f.name, margin + pad / 2 + leadColumn, top, featureSize, f.line));
    }

    // A region on a card at the top right: a heading centred line by line,
    // and a paragraph that breaks between words at the card's edge.
    const int regionW = page.px(290), regionH = page.px(156);
    const int regionX = width - margin - regionW, regionTop = page.px(26);
    layout.panels.push_back(drawPanel(page, "region", regionX, regionTop, regionW, regionH));
    const int inset = page.px(14);
    const int headingTop = regionTop + inset, headingH = page.px(26);
    fontSize(page.px(19));
    fontRegion(regionX + inset, page.glY(headingTop), regionW - 2 * inset, headingH);
    fontAlign(GRIDFONT_ALIGN_CENTER);
    fontColor(1.0f, 0.80f, 0.42f);
    page.draw(0, 0, "Drawn into your context");
    layout.text.push_back({"region-heading", regionX + inset, headingTop, regionW - 2 * inset, headingH});
    const int bodyTop = headingTop + headingH + page.px(4);
    const int bodyH = regionTop + regionH - inset - bodyTop;
    fontSize(page.px(15));
    fontRegion(regionX + inset, page.glY(bodyTop), regionW - 2 * inset, bodyH);
    fontWrapWords();
    fontColor(0.88f, 0.91f, 0.98f);
    page.draw(0, 0,
              "Load a font image once, then draw \\c(255 205 120)printf\\c(224 232 250)-formatted strings "
              "at pixel positions, over a lit, depth-tested scene. Regions like this one wrap between "
              "words and clip at their edges.");
    layout.text.push_back({"region-body", regionX + inset, bodyTop, regionW - 2 * inset, bodyH});

    // The footer, centred on the picture with fontAlign.
    const int footerSize = page.px(15), footerTop = height - page.px(22) - footerSize;
    const char *const footer = "C++17 inside, a plain C ABI outside   ·   x86 Linux, 32 and 64 bit   ·   "
                               "no GL library linked";
    fontSize(footerSize);
    DrawnBox footerBox{"footer", 0, footerTop, 0, 0};
    fontMeasureString(&footerBox.width, &footerBox.height, "%s", footer);
    footerBox.x = width / 2 - footerBox.width / 2;
    fontAlign(GRIDFONT_ALIGN_CENTER);
    fontColor(0.78f, 0.83f, 0.92f);
    softShadow();
    page.draw(width / 2, page.glY(footerTop) - footerSize, footer);
    layout.text.push_back(footerBox);

    // A console in the monospaced font at its own cell size (16 x 32
    // texels), or a whole multiple of it, sampled NEAREST: every texel one
    // pixel or a square of them. MONO steps by the face's own advance.
    fontFaceUse(faces.console);
    fontSpacing(GRIDFONT_SPACING_MONO);
    const int consoleSize = page.wholeMultiple(32), consolePad = page.px(12);
    char console[160];
    std::snprintf(console, sizeof console,
                  "\\c(255 186 84)$ \\c(132 236 144)gridfont-demo\n\\c(96 200 118)%dx%d, 3 fonts", width, height);
    fontSize(consoleSize);
    DrawnBox consoleBox{"console", margin, 0, 0, 0};
    fontMeasureString(&consoleBox.width, &consoleBox.height, "%s", console);
    consoleBox.y = footerTop - page.px(16) - consolePad - consoleBox.height;
    layout.panels.push_back(drawPanel(page, "console", margin - consolePad, consoleBox.y - consolePad,
                                      consoleBox.width + 2 * consolePad, consoleBox.height + 2 * consolePad));
    page.draw(margin, page.glY(consoleBox.y) - consoleSize, console);
    layout.text.push_back(consoleBox);

    fontSpacing(GRIDFONT_SPACING_CELL);
    fontTextEncoding(GRIDFONT_TEXT_BYTES);
    return layout;
}

}  // namespace gridfont_demo
