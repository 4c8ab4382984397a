/*
 * 32-bit x86 only. Entry points of the library called with the stack
 * aligned to 4 bytes only, as the original i386 ABI allows (old binaries,
 * hand-written assembly, some FFI layers): a small trampoline calls them with
 * the stack pointer 4, 8 and 12 bytes off a 16-byte boundary. They must work
 * as with an aligned stack and hand GL a 16-byte aligned stack in turn.
 *
 * The program is built for the i686 baseline without SSE, like the library,
 * and brings its own GL: stubs that record what the library asks for. The
 * same program also runs on an emulated Pentium II (see CMakeLists.txt).
 */
#include <GL/gl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "gridfont.h"

static int failures = 0;

#define CHECK_EQ(expr, want, skew)                                                          \
    do {                                                                                    \
        const long got_ = (long)(expr);                                                     \
        if (got_ != (long)(want)) {                                                         \
            fprintf(stderr, "skew %u: %s = %ld, want %ld\n", (unsigned)(skew), #expr, got_, \
                    (long)(want));                                                          \
            ++failures;                                                                     \
        }                                                                                   \
    } while (0)

/* ---- The trampoline ----------------------------------------------------- */

/* uint32_t call_skewed(uint32_t skew, void (*fn)(void), const uint32_t *args, uint32_t count):
 * calls fn with the count 32-bit words of args as its arguments and the stack
 * pointer at skew (mod 16) right before the call; returns fn's %eax.
 * uint32_t stack_skew(void): the stack pointer (mod 16) before the call that
 * reached it. */
__asm__(
    "    .text\n"
    "    .p2align 4\n"
    "    .type call_skewed, @function\n"
    "call_skewed:\n"
    "    pushl %ebp\n"
    "    movl %esp, %ebp\n"
    "    pushl %esi\n"
    "    pushl %edi\n"
    "    movl 20(%ebp), %ecx\n"      /* count */
    "    leal 0(,%ecx,4), %eax\n"
    "    movl %esp, %edx\n"
    "    subl %eax, %edx\n"
    "    subl $16, %edx\n"
    "    andl $-16, %edx\n"
    "    addl 8(%ebp), %edx\n"       /* + skew, still below the saved registers */
    "    movl %edx, %esp\n"
    "    movl 16(%ebp), %esi\n"
    "    movl %esp, %edi\n"
    "    cld\n"
    "    rep movsl\n"
    "    call *12(%ebp)\n"
    "    leal -8(%ebp), %esp\n"
    "    popl %edi\n"
    "    popl %esi\n"
    "    popl %ebp\n"
    "    ret\n"
    "    .size call_skewed, .-call_skewed\n"
    "    .p2align 4\n"
    "    .type stack_skew, @function\n"
    "stack_skew:\n"
    "    leal 4(%esp), %eax\n"
    "    andl $15, %eax\n"
    "    ret\n"
    "    .size stack_skew, .-stack_skew\n");

typedef void (*AnyFunction)(void);
uint32_t call_skewed(uint32_t skew, AnyFunction fn, const uint32_t *args, uint32_t count)
    __asm__("call_skewed");
uint32_t stack_skew(void) __asm__("stack_skew");

#define ARGS(...) ((const uint32_t[]){__VA_ARGS__}), (uint32_t)(sizeof((const uint32_t[]){__VA_ARGS__}) / 4)
#define CALL(skew, fn, ...) call_skewed((skew), (AnyFunction)(fn), ARGS(__VA_ARGS__))
#define CALL0(skew, fn) call_skewed((skew), (AnyFunction)(fn), NULL, 0)

static uint32_t word(const void *p) { return (uint32_t)(uintptr_t)p; }
static uint32_t floatWord(float f) {
    uint32_t u;
    memcpy(&u, &f, sizeof u);
    return u;
}

/* ---- GL stubs ------------------------------------------------------------ */

/* The stack pointer (mod 16) at a stub's call: the canonical frame address
 * is the stack pointer before the call. Every value seen is or'ed in: 0 at
 * the end means GL always got an aligned stack. */
static uintptr_t glSkews = 0;
#define NOTE_SKEW() (glSkews |= (uintptr_t)__builtin_dwarf_cfa() & 15u)

static int begins = 0, vertices = 0, texImages = 0, nextName = 1;
static int vertexX[64], vertexY[64];
static float texU[64], texV[64];
static int texCoords = 0;
static GLint uploadFormat = 0;
static unsigned char uploaded[16 * 16 * 4];

void glBegin(GLenum mode) { NOTE_SKEW(); (void)mode; ++begins; }
void glEnd(void) { NOTE_SKEW(); }
void glBindTexture(GLenum target, GLuint texture) { NOTE_SKEW(); (void)target, (void)texture; }
void glBlendFunc(GLenum s, GLenum d) { NOTE_SKEW(); (void)s, (void)d; }
void glColor4fv(const GLfloat *v) { NOTE_SKEW(); (void)v; }
void glDisable(GLenum cap) { NOTE_SKEW(); (void)cap; }
void glEnable(GLenum cap) { NOTE_SKEW(); (void)cap; }
void glGenTextures(GLsizei n, GLuint *names) {
    NOTE_SKEW();
    for (GLsizei i = 0; i < n; ++i) names[i] = (GLuint)nextName++;
}
void glDeleteTextures(GLsizei n, const GLuint *names) { NOTE_SKEW(); (void)n, (void)names; }
GLenum glGetError(void) { NOTE_SKEW(); return GL_NO_ERROR; }
void glGetIntegerv(GLenum pname, GLint *v) {
    NOTE_SKEW();
    if (pname == GL_VIEWPORT) {
        v[0] = 0, v[1] = 0, v[2] = 640, v[3] = 480;
    } else {
        v[0] = 0;
    }
}
GLboolean glIsEnabled(GLenum cap) { NOTE_SKEW(); (void)cap; return GL_FALSE; }
void glLoadIdentity(void) { NOTE_SKEW(); }
void glMatrixMode(GLenum mode) { NOTE_SKEW(); (void)mode; }
void glOrtho(GLdouble l, GLdouble r, GLdouble b, GLdouble t, GLdouble n, GLdouble f) {
    NOTE_SKEW();
    (void)l, (void)r, (void)b, (void)t, (void)n, (void)f;
}
void glPixelStorei(GLenum pname, GLint param) { NOTE_SKEW(); (void)pname, (void)param; }
void glPolygonMode(GLenum face, GLenum mode) { NOTE_SKEW(); (void)face, (void)mode; }
void glPopMatrix(void) { NOTE_SKEW(); }
void glPushMatrix(void) { NOTE_SKEW(); }
void glScissor(GLint x, GLint y, GLsizei w, GLsizei h) { NOTE_SKEW(); (void)x, (void)y, (void)w, (void)h; }
void glTexCoord2f(GLfloat u, GLfloat v) {
    NOTE_SKEW();
    if (texCoords < 64) texU[texCoords] = u, texV[texCoords] = v;
    ++texCoords;
}
void glTexEnvf(GLenum target, GLenum pname, GLfloat param) { NOTE_SKEW(); (void)target, (void)pname, (void)param; }
void glTexImage2D(GLenum target, GLint level, GLint internalFormat, GLsizei w, GLsizei h, GLint border,
                  GLenum format, GLenum type, const void *pixels) {
    NOTE_SKEW();
    (void)target, (void)level, (void)border, (void)format, (void)type;
    ++texImages;
    uploadFormat = internalFormat;
    const size_t bytes = (size_t)w * (size_t)h * (internalFormat == GL_RGBA ? 4u : 3u);
    if (pixels != NULL && bytes <= sizeof uploaded) memcpy(uploaded, pixels, bytes);
}
void glTexParameteri(GLenum target, GLenum pname, GLint param) {
    NOTE_SKEW();
    (void)target, (void)pname, (void)param;
}
void glTexParameterf(GLenum target, GLenum pname, GLfloat param) {
    NOTE_SKEW();
    (void)target, (void)pname, (void)param;
}
/* The distance-field pass: the alpha test and the state it saves. */
void glAlphaFunc(GLenum func, GLclampf ref) { NOTE_SKEW(); (void)func, (void)ref; }
void glGetFloatv(GLenum pname, GLfloat *v) {
    NOTE_SKEW();
    v[0] = 0.0f;
    if (pname == GL_BLEND_COLOR) v[1] = v[2] = v[3] = 0.0f;
}
void glVertex2i(GLint x, GLint y) {
    NOTE_SKEW();
    if (vertices < 64) vertexX[vertices] = x, vertexY[vertices] = y;
    ++vertices;
}

/* The batch's vertex arrays: a draw counts its vertices. */
static int draws = 0, drawnVertices = 0;
const GLubyte *glGetString(GLenum name) { NOTE_SKEW(); (void)name; return (const GLubyte *)"1.1"; }
void glGetTexEnviv(GLenum target, GLenum pname, GLint *v) { NOTE_SKEW(); (void)target, (void)pname; *v = GL_MODULATE; }
void glPushClientAttrib(GLbitfield mask) { NOTE_SKEW(); (void)mask; }
void glPopClientAttrib(void) { NOTE_SKEW(); }
void glEnableClientState(GLenum array) { NOTE_SKEW(); (void)array; }
void glDisableClientState(GLenum array) { NOTE_SKEW(); (void)array; }
void glVertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *p) { NOTE_SKEW(); (void)size, (void)type, (void)stride, (void)p; }
void glTexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *p) { NOTE_SKEW(); (void)size, (void)type, (void)stride, (void)p; }
void glColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid *p) { NOTE_SKEW(); (void)size, (void)type, (void)stride, (void)p; }
void glDrawArrays(GLenum mode, GLint first, GLsizei count) { NOTE_SKEW(); (void)mode, (void)first; ++draws; drawnVertices += count; }
void glClientActiveTexture(GLenum texture) { NOTE_SKEW(); (void)texture; }
void glGetVertexAttribiv(GLuint index, GLenum pname, GLint *v) { NOTE_SKEW(); (void)index, (void)pname; *v = 0; }

static void resetStubs(void) { begins = vertices = texCoords = texImages = draws = drawnVertices = 0; }

/* ---- Fixtures ------------------------------------------------------------ */

/* A 16 x 16 TGA of the given depth (bottom-left origin, so rows upload in
 * file order); byte k of its pixels is (7k + 3) mod 256. */
static unsigned char filePixel(int k) { return (unsigned char)(7 * k + 3); }

static int writeTga(const char *path, int depth) {
    unsigned char header[18] = {0};
    header[2] = 2;   /* uncompressed true colour */
    header[12] = 16; /* width */
    header[14] = 16; /* height */
    header[16] = (unsigned char)depth;
    FILE *f = fopen(path, "wb");
    if (f == NULL) return 0;
    int ok = fwrite(header, 1, sizeof header, f) == sizeof header;
    for (int k = 0; k < 16 * 16 * depth / 8; ++k) ok = ok && fputc(filePixel(k), f) != EOF;
    return fclose(f) == 0 && ok;
}

/* The upload holds the file's pixels with bytes 0 and 2 of each exchanged. */
static int uploadMatchesFile(int bytesPerPixel) {
    for (int k = 0; k < 16 * 16 * bytesPerPixel; ++k) {
        const int inPixel = k % bytesPerPixel;
        const int from = inPixel == 0 ? k + 2 : inPixel == 2 ? k - 2 : k;
        if (uploaded[k] != filePixel(from)) return 0;
    }
    return 1;
}

/* ---- The calls ----------------------------------------------------------- */

static void run(uint32_t skew, const char *tga24, const char *tga32) {
    CHECK_EQ(CALL0(skew, stack_skew), skew, skew);

    resetStubs();
    CHECK_EQ(CALL(skew, fontLoad, word(tga24)), GRIDFONT_OK, skew);
    CHECK_EQ(texImages, 1, skew);
    CHECK_EQ(uploadFormat, GL_RGB, skew);
    CHECK_EQ(uploadMatchesFile(3), 1, skew);

    resetStubs();
    CHECK_EQ(CALL(skew, fontLoadEx, word(tga32), 8, 32), GRIDFONT_OK, skew);
    CHECK_EQ(uploadFormat, GL_RGBA, skew);
    CHECK_EQ(uploadMatchesFile(4), 1, skew);
    CHECK_EQ(font.gridCols, 32, skew);

    font.gridRows = 16;
    font.gridCols = 16;
    CALL0(skew, fontMakeMap);
    CHECK_EQ(tPoints[65].u == 0.0625f && tPoints[65].v == 0.6875f, 1, skew);

    CHECK_EQ(CALL(skew, fontSetColorFromToken, word("c(255 51 0) rest")), 11, skew);
    /* 51 times the float nearest 1/255 is one step above 0.2f. */
    CHECK_EQ(floatWord(font.foreColor.r), 0x3F800000u, skew);
    CHECK_EQ(floatWord(font.foreColor.g), 0x3E4CCCCEu, skew);
    CHECK_EQ(floatWord(font.foreColor.b), 0, skew);
    CALL(skew, fontColorA, floatWord(0.25f), floatWord(0.5f), floatWord(0.75f), floatWord(0.125f));
    CHECK_EQ(font.foreColor.g == 0.5f && font.foreColor.a == 0.125f, 1, skew);
    CALL0(skew, fontReset);

    /* "abc" at (0, 0) in 12-pixel cells: three quads, 'a' from cell 97. */
    resetStubs();
    CALL(skew, fontDrawString, 0, 0, word("abc"));
    CHECK_EQ(begins, 3, skew);
    CHECK_EQ(vertices, 12, skew);
    CHECK_EQ(vertexX[4], 12, skew);
    CHECK_EQ(vertexX[9], 36, skew);
    CHECK_EQ(vertexY[2], 12, skew);
    CHECK_EQ(texCoords, 12, skew);
    CHECK_EQ(texU[0] == tPoints['a'].u && texV[0] == tPoints['a'].v, 1, skew);
    CHECK_EQ(texU[1] == tPoints['a'].u + 0.0625f, 1, skew);

    /* Formatting, markup and style: shadow and bold make three quads per glyph. */
    resetStubs();
    CALL0(skew, fontShadow);
    CALL(skew, fontDrawString, 5, 7, word("%s\\b+%d"), word("x"), 4);
    CHECK_EQ(begins, 2 + 3, skew);
    CHECK_EQ(vertexX[0], 6, skew);
    CHECK_EQ(vertexX[4], 5, skew);

    /* Two strings in a batch: one draw of their six quads at the end. */
    resetStubs();
    CALL0(skew, fontBeginBatch);
    CALL(skew, fontDrawString, 0, 0, word("abc"));
    CALL(skew, fontDrawString, 0, 20, word("def"));
    CHECK_EQ(draws, 0, skew);
    CALL0(skew, fontEndBatch);
    CHECK_EQ(draws, 1, skew);
    CHECK_EQ(drawnVertices, 24, skew);
    CHECK_EQ(begins, 0, skew);

    int width = -1, height = -1;
    CALL(skew, fontMeasureString, word(&width), word(&height), word("%s\n%s"), word("abc"), word("de"));
    CHECK_EQ(width, 36, skew);
    CHECK_EQ(height, 24, skew);

    int penX = 0, penY = 0;
    CHECK_EQ(CALL(skew, fontSlashParser, word("\\i+"), word(&penX), word(&penY)), 2, skew);
    CHECK_EQ(font.italics, 8, skew);
    CALL0(skew, fontReset);
}

int main(void) {
    char dir[] = "/tmp/gridfont-stack-XXXXXX";
    if (mkdtemp(dir) == NULL) {
        perror("mkdtemp");
        return 1;
    }
    char tga24[64], tga32[64];
    snprintf(tga24, sizeof tga24, "%s/rgb.tga", dir);
    snprintf(tga32, sizeof tga32, "%s/rgba.tga", dir);
    if (!writeTga(tga24, 24) || !writeTga(tga32, 32)) {
        fprintf(stderr, "cannot write the fixtures in %s\n", dir);
        return 1;
    }

    const uint32_t skews[] = {0, 4, 8, 12};
    for (size_t i = 0; i < sizeof skews / sizeof skews[0]; ++i) run(skews[i], tga24, tga32);
    CHECK_EQ(glSkews, 0, 0);

    unlink(tga24);
    unlink(tga32);
    rmdir(dir);
    if (failures == 0) printf("all entry points worked with the stack 0, 4, 8 and 12 bytes off\n");
    return failures == 0 ? 0 : 1;
}
