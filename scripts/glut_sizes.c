/*
 * Measures which fontSize gives gridfont's default font the capital height
 * of each of GLUT's bitmap fonts, by drawing an H with both in one GL
 * context and counting its rows of ink. Run by scripts/glut-sizes.sh, which
 * builds it against freeglut and runs it under Xvfb; it prints the table
 * the README's "Porting from GLUT text" shows.
 *
 *   glut_sizes DEFAULT_FONT.tga
 */
#include <GL/freeglut.h>
#include <stdio.h>
#include <stdlib.h>

#include "gridfont.h"

enum { kWidth = 256, kHeight = 160, kLine = 60, kLeft = 20, kMaxSize = 64 };

struct GlutFont {
    const char *name;
    void *font;
};

/* The rows of ink of what was drawn: the lowest and the highest framebuffer
 * row with a pixel at least half white. Returns 0 when there is none. */
static int inkRows(int *bottom, int *top) {
    static unsigned char px[kWidth * kHeight * 4];
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px);
    *bottom = -1;
    *top = -1;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (px[(y * kWidth + x) * 4] >= 128) {
                if (*bottom < 0) *bottom = y;
                *top = y;
                break;
            }
    return *bottom >= 0;
}

static void clear(void) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

int main(int argc, char **argv) {
    glutInit(&argc, argv);
    if (argc != 2) {
        fprintf(stderr, "usage: glut_sizes DEFAULT_FONT.tga\n");
        return 2;
    }
    glutInitDisplayMode(GLUT_RGBA | GLUT_DOUBLE);
    glutInitWindowSize(kWidth, kHeight);
    glutCreateWindow("glut_sizes");
    glViewport(0, 0, kWidth, kHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, kWidth, 0, kHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);

    const int loaded = fontLoad(argv[1]);
    if (loaded != GRIDFONT_OK) {
        fprintf(stderr, "glut_sizes: fontLoad(%s) = %d\n", argv[1], loaded);
        return 1;
    }
    /* gridfont's H at every size: its height in rows, and where it stands
     * when drawn at kLine - fontBaseline(). */
    int capOf[kMaxSize + 1] = {0}, baseOf[kMaxSize + 1] = {0};
    for (int size = 6; size <= kMaxSize; ++size) {
        int bottom, top;
        clear();
        fontSize(size);
        baseOf[size] = (int)fontBaseline();
        fontDrawString(kLeft, kLine - baseOf[size], "H");
        if (!inkRows(&bottom, &top)) continue;
        capOf[size] = top - bottom + 1;
        if (bottom != kLine) fprintf(stderr, "glut_sizes: gridfont's H at %d px stands on row %d, not %d\n", size, bottom, kLine);
    }

    const struct GlutFont fonts[] = {
        {"GLUT_BITMAP_8_BY_13", GLUT_BITMAP_8_BY_13},
        {"GLUT_BITMAP_9_BY_15", GLUT_BITMAP_9_BY_15},
        {"GLUT_BITMAP_HELVETICA_10", GLUT_BITMAP_HELVETICA_10},
        {"GLUT_BITMAP_HELVETICA_12", GLUT_BITMAP_HELVETICA_12},
        {"GLUT_BITMAP_HELVETICA_18", GLUT_BITMAP_HELVETICA_18},
        {"GLUT_BITMAP_TIMES_ROMAN_10", GLUT_BITMAP_TIMES_ROMAN_10},
        {"GLUT_BITMAP_TIMES_ROMAN_24", GLUT_BITMAP_TIMES_ROMAN_24},
    };
    printf("| GLUT font | its H | its line (`glutBitmapHeight`) | `fontSize` with that H | `fontBaseline()` there |\n");
    printf("|---|---|---|---|---|\n");
    for (size_t i = 0; i < sizeof fonts / sizeof fonts[0]; ++i) {
        int bottom, top;
        clear();
        glColor3f(1, 1, 1);
        glRasterPos2i(kLeft, kLine);
        glutBitmapCharacter(fonts[i].font, 'H');
        if (!inkRows(&bottom, &top)) {
            fprintf(stderr, "glut_sizes: %s drew nothing\n", fonts[i].name);
            return 1;
        }
        const int cap = top - bottom + 1;
        if (bottom != kLine) fprintf(stderr, "glut_sizes: %s's H stands on row %d, not %d\n", fonts[i].name, bottom, kLine);
        /* The sizes whose H is as tall; the middle one of them. */
        int first = 0, last = 0;
        for (int size = 6; size <= kMaxSize; ++size) {
            if (capOf[size] != cap) continue;
            if (first == 0) first = size;
            last = size;
        }
        if (first == 0) {
            printf("| `%s` | %d px | %d px | none | |\n", fonts[i].name, cap, glutBitmapHeight(fonts[i].font));
            continue;
        }
        const int pick = (first + last) / 2;
        printf("| `%s` | %d px | %d px | %d", fonts[i].name, cap, glutBitmapHeight(fonts[i].font), pick);
        if (first != last) printf(" (%d to %d)", first, last);
        printf(" | %d px |\n", baseOf[pick]);
    }
    return 0;
}
