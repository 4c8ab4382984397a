/* A minimal host built against an installed gridfont: it uses the public
 * header, the exported objects and a few calls that need no GL context.
 * Prints the pointer width so the caller can tell which ABI it built. */
#include <GL/gl.h>
#include <stdio.h>
#include <string.h>

#include <gridfont.h>

/* A real host draws with GL itself; referring to one entry point keeps the
 * GL library in the link even under --as-needed. */
void (*volatile host_gl_entry)(void) = glFlush;

static int failures = 0;

static void check(int ok, const char *what) {
    if (!ok) {
        fprintf(stderr, "host: %s failed\n", what);
        ++failures;
    }
}

/* Whether the file at `path` starts with the header of an uncompressed
 * 8-bit grey TGA of width x height. */
static int is_grey_tga(const char *path, int width, int height) {
    unsigned char header[18];
    FILE *f = fopen(path, "rb");
    int ok = 0;
    memset(header, 0, sizeof header);
    if (f == NULL) return 0;
    if (fread(header, 1, sizeof header, f) == sizeof header) {
        ok = header[2] == 3 && header[16] == 8 && (header[12] | header[13] << 8) == width &&
             (header[14] | header[15] << 8) == height;
    }
    fclose(f);
    return ok;
}

int main(int argc, char **argv) {
    int width = -1, height = -1;

    check(GRIDFONT_VERSION_MAJOR == 1, "version macro");
    check(fontCheckSize(512) == 1 && fontCheckSize(513) == 0, "fontCheckSize");

    fontSize(30);
    fontShadow();
    fontColor(1.0f, 0.0f, 0.0f);
    check(font.size == 30 && font.shadow != 0 && font.foreColor.g == 0.0f, "setters");
    fontReset();
    check(font.size == 12 && font.shadow == 0 && font.foreColor.g == 1.0f, "fontReset");

    fontMeasureString(&width, &height, "ab\n%s", "cde");
    check(width == 36 && height == 24, "fontMeasureString");

    if (argc > 2) { /* the installed fonts are there and are TGAs */
        check(is_grey_tga(argv[1], 512, 512), "default font is a 512x512 8-bit grey TGA");
        check(is_grey_tga(argv[2], 256, 512), "monospaced font is a 256x512 8-bit grey TGA");
        if (argc > 3) check(is_grey_tga(argv[3], 512, 512), "distance-field font is a 512x512 8-bit grey TGA");
    }

    printf("pointer bits: %d\n", (int)(sizeof(void *) * 8));
    return failures == 0 ? 0 : 1;
}
