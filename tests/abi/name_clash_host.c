/*
 * A host with a global of its own under one of gridfont's names, defined in
 * another file that does not include gridfont.h (name_clash_*.c), as GLUT
 * programs have `void *font`. Every kind of gridfont call runs once; none
 * may touch the host's object, and none may call GL: the program is linked
 * without any GL, so a gl* call would end it at the lazy binding.
 *
 *   name_clash_host FONT.tga     exit 0 when every check holds; each failed
 *                                check is named on stdout
 */
#include <stdarg.h>
#include <stdio.h>

#include "gridfont.h"

/* From the file with the host's object. */
int hostObjectIntact(void);

/* Under AddressSanitizer: the clash is what this program is for, and the
 * sanitizer's own report of it would end the program before gridfont's. */
__attribute__((used)) const char *__asan_default_options(void);
const char *__asan_default_options(void) { return "detect_odr_violation=0"; }

static int failures = 0;

static void expect(int ok, const char *what) {
    if (!ok) {
        printf("failed: %s\n", what);
        ++failures;
    }
}

static void drawV(int x, int y, const char *fmt, ...) {
    va_list args;
    va_start(args, fmt);
    fontDrawStringV(x, y, fmt, args);
    va_end(args);
}

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    const char *path = argv[1];
    const float rgba[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    const int viewport[4] = {0, 0, 640, 480};
    int w = -1, h = -1, penX = 5, penY = 7;

    expect(fontLoad(path) == GRIDFONT_ERR_NAME_CLASH, "fontLoad returns -20");
    expect(fontLoadEx(path, 8, 32) == GRIDFONT_ERR_NAME_CLASH, "fontLoadEx returns -20");
    expect(fontLoadTGA(path, 1) == GRIDFONT_ERR_NAME_CLASH, "fontLoadTGA returns -20");
    FILE *file = fopen(path, "rb");
    expect(file != NULL, "the font file opens");
    if (file != NULL) {
        expect(fontGetData(file, 16, 8) == NULL && fontGetRGBA(file, 16) == NULL, "the pixel readers give null");
        expect(ftell(file) == 0, "the pixel readers read nothing");
        fclose(file);
    }
    fontMakeMap();
    fontFilter(GRIDFONT_FILTER_MIPMAP);
    expect(fontFaceKeep() == 0 && fontFaceUse(1) == 0, "no face is kept or used");
    fontFaceForget(1);

    fontSize(20);
    fontShadow();
    fontGradient();
    fontRegion(10, 100, 200, 50);
    fontColor(1.0f, 0.0f, 0.0f);
    fontColorAp(rgba);
    fontShadowColorA(0.0f, 0.0f, 0.0f, 0.5f);
    fontGradientColorp(rgba);
    fontForeColorReset();
    fontShadowColorReset();
    fontGradientColorReset();
    fontReset();

    fontMeasureString(&w, &h, "measured %d", 12);
    expect(w == 0 && h == 0, "measuring reports 0 x 0");
    expect(fontGlyphAdvance('A') == 0.0f && fontKerningPair('A', 'V') == 0.0f && fontBaseline() == 0.0f,
           "advances, kerning and the baseline are 0");

    fontDrawString(10, 10, "drawn %s", "text");
    drawV(10, 30, "drawn %s", "through a va_list");
    fontBeginBatch();
    fontDrawString(10, 50, "batched");
    fontEndBatch();
    fontRenderChar('A', 0, 0, 12);
    fontDrawChar('A', 0, 0, 12, 1);
    fontWalkString("walked", 0, 0, viewport);
    fontScissorTextRegion();

    expect(fontSlashParser("\\b+", &penX, &penY) == 0 && penX == 5 && penY == 7, "fontSlashParser does nothing");
    expect(fontSetColorFromToken("c(1 2 3)") == -1 && fontBoldMode("b+") == -1 && fontItalicsMode("i+") == -1,
           "the markup parsers apply nothing");

    expect(hostObjectIntact(), "the host's object keeps its value");
    return failures == 0 ? 0 : 1;
}
