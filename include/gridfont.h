/*
 * gridfont: bitmap-font text for OpenGL 1.1 fixed-function contexts.
 *
 * A font is one uncompressed TGA image holding a grid of 256 glyph cells
 * (16 x 16 unless another grid is named). gridfont loads it into a GL
 * texture and draws printf-formatted strings at pixel positions, with shadow,
 * bold, italics, a vertical colour gradient, inline markup and a text region
 * that wraps and clips.
 *
 * Every call runs on the caller's thread, which must have the GL context
 * current; the library holds one font and one style for the whole process and
 * is not thread-safe. The library does not link a GL library: its gl* entry
 * points are taken from the host process and bound at their first call, so
 * the host must provide them by the first call that uses GL (link the host
 * with its GL library, or dlopen the GL with RTLD_GLOBAL before that call).
 */
#ifndef GRIDFONT_H
#define GRIDFONT_H

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>

#define GRIDFONT_VERSION_MAJOR 1
#define GRIDFONT_VERSION_MINOR 1
#define GRIDFONT_VERSION_PATCH 0

#if defined(GRIDFONT_BUILDING_LIBRARY) && (defined(__GNUC__) || defined(__clang__))
#define GRIDFONT_API __attribute__((visibility("default")))
#else
#define GRIDFONT_API
#endif

#if defined(__GNUC__) || defined(__clang__)
#define GRIDFONT_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define GRIDFONT_PRINTF(fmt, first)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Result codes of the loaders. */
#define GRIDFONT_OK 1                 /* image read and uploaded */
#define GRIDFONT_BAD_GRID 0           /* fontLoadEx: rows x cols is not an accepted grid */
#define GRIDFONT_ERR_OPEN (-13)       /* the file could not be opened for reading, or is not a regular file */
#define GRIDFONT_ERR_KIND (-14)       /* not an uncompressed true-colour/grey TGA, or shorter than its header */
#define GRIDFONT_ERR_SIZE (-15)       /* width or height not a power of two from 2 to 512 */
#define GRIDFONT_ERR_DEPTH (-16)      /* pixel depth not 8, 24 or 32 */
#define GRIDFONT_ERR_DATA (-17)       /* pixel data short, or no memory for it */
#define GRIDFONT_ERR_NO_CONTEXT (-18) /* fontLoad/fontLoadEx: GL gave no texture name (no current context) */
#define GRIDFONT_ERR_GL_MEMORY (-19)  /* GL ran out of memory for the texture */
#define GRIDFONT_ERR_NAME_CLASH (-20) /* a global of the program has one of the five data names */

/* An RGBA colour, laid out so that it can be handed to glColor4fv. */
typedef struct Color4f {
    float r, g, b, a;
} Color4f;

/* Texture coordinates of the lower-left corner of one glyph cell. */
typedef struct GlyphOrigin {
    float u, v;
} GlyphOrigin;

/*
 * The one style and resource record. Flags are tested for nonzero; the calls
 * that switch one on store 1. Pixels are y-up, origin at the viewport's
 * lower-left corner. The first thirteen fields are the style, put back to
 * the defaults below by fontReset (and so at the end of every fontDrawString).
 */
typedef struct FontState {
    Color4f foreColor;      /* 1,1,1,1: glyph colour; upper edge in gradient mode */
    Color4f gradientColor;  /* .5,.5,.5,1: lower edge in gradient mode */
    Color4f shadowColor;    /* .5,.5,.5,1: colour of the shadow quads */
    int32_t size;           /* 12: cell width and height, advance and line height, pixels */
    int32_t shadow;         /* 0: draw a shadow 1 px right, 1 px up */
    int32_t gradient;       /* 0: shade glyphs from gradientColor (bottom) to foreColor (top) */
    int32_t italics;        /* 0: slant of the upper edge in pixels (markup sets 8) */
    int32_t bold;           /* 0: draw each glyph again 1 px to the right */
    int32_t regionOn;       /* 0: place, wrap and clip text inside the region */
    int32_t regionX;        /* 0: left edge of the region */
    int32_t regionY;        /* 0: bottom edge of the region */
    int32_t regionW;        /* 0: width of the region */
    int32_t regionH;        /* 0: height of the region */
    float cellU;            /* 0: cell width in texture coordinates, 1/gridCols */
    float cellV;            /* 0: cell height in texture coordinates, 1/gridRows */
    int32_t gridRows;       /* 16: glyph rows in the font image */
    int32_t gridCols;       /* 16: glyph columns in the font image */
    uint32_t texture;       /* 0: GL texture name of the font image */
} FontState;

/* ---- Global state ------------------------------------------------------- */

/*
 * The five objects below are global symbols under exactly these names. A
 * program with a global of one of these names of its own (in a file that
 * does not include this header: a GLUT program's `void *font`, say) has the
 * dynamic linker bind the library's uses of the name to the program's
 * object. So the first call that reads or writes them checks that each name
 * is bound to an object of the library's own size. If one is not, the
 * library leaves all five alone for the rest of the process and prints one
 * line on stderr naming the clashing symbol: the loads return
 * GRIDFONT_ERR_NAME_CLASH (-20), and drawing, measuring and the style calls
 * do nothing (fontMeasureString reports 0 x 0; fontGlyphAdvance,
 * fontKerningPair and fontBaseline give 0; the markup parsers -1, and
 * fontSlashParser 0; the pixel readers null; fontFaceKeep and fontFaceUse
 * 0; fontFilter keeps the setting but changes no texture). The calls that
 * use none of the five (the other settings, fontSetModes,
 * fontScissorNormal, fontCheckSize, fontGetCharHits, fontFaceForget, the
 * batch scope) work as always. Rename the program's object. A program that
 * defines one with the library's size (`int texFormat`) is not told apart:
 * it shares the library's object.
 */

GRIDFONT_API extern FontState font;       /* the current style and font */
GRIDFONT_API extern Color4f white;        /* default foreColor: 1, 1, 1, 1 */
GRIDFONT_API extern Color4f gray;         /* default shadow and gradient colour: .5, .5, .5, 1 */
GRIDFONT_API extern GlyphOrigin tPoints[257]; /* cell origin per code; entry 256 is never written */
GRIDFONT_API extern int32_t texFormat;    /* GL format of the last image read: GL_RGBA, GL_RGB, GL_ALPHA or 0 */

/* Copy `white` into foreColor, `gray` into shadowColor / gradientColor. */
GRIDFONT_API void fontForeColorReset(void);
GRIDFONT_API void fontShadowColorReset(void);
GRIDFONT_API void fontGradientColorReset(void);
/* Put every style field back to its default; the font itself is kept. */
GRIDFONT_API void fontReset(void);

/* ---- Style setters: plain stores, nothing is validated or clamped ------- */

GRIDFONT_API void fontSize(int size);
GRIDFONT_API void fontShadow(void);
GRIDFONT_API void fontGradient(void);
/* Region with top-left corner (x, y), width w and height h; stores bottom y - h. */
GRIDFONT_API void fontRegion(int x, int y, int w, int h);

/* Colour setters: no suffix r,g,b (alpha 1); A r,g,b,a; p three floats; Ap four. */
GRIDFONT_API void fontColor(float r, float g, float b);
GRIDFONT_API void fontColorA(float r, float g, float b, float a);
GRIDFONT_API void fontColorp(const float *rgb);
GRIDFONT_API void fontColorAp(const float *rgba);
GRIDFONT_API void fontShadowColor(float r, float g, float b);
GRIDFONT_API void fontShadowColorA(float r, float g, float b, float a);
GRIDFONT_API void fontShadowColorp(const float *rgb);
GRIDFONT_API void fontShadowColorAp(const float *rgba);
GRIDFONT_API void fontGradientColor(float r, float g, float b);
GRIDFONT_API void fontGradientColorA(float r, float g, float b, float a);
GRIDFONT_API void fontGradientColorp(const float *rgb);
GRIDFONT_API void fontGradientColorAp(const float *rgba);

/*
 * Spacing: how the pen moves from one character to the next. A setting of
 * the library, not of one string: it persists across drawing calls,
 * fontReset and loads, and is not part of `font`. An unknown mode is ignored.
 *   GRIDFONT_SPACING_CELL (the default): every character one square cell of
 *     font.size pixels, the classic grid.
 *   GRIDFONT_SPACING_MONO: every code the same advance, never wider than the
 *     cell: a monospaced face's own where the font's metrics give it (each
 *     glyph where the face puts it), otherwise the widest ink of the
 *     printable ASCII glyphs and a gap, each glyph centred in it; wider
 *     glyphs (blocks, box drawing) overlap their neighbours a little and
 *     join up.
 *   GRIDFONT_SPACING_PROPORTIONAL: each glyph its own advance, with pair
 *     kerning (fontKerning): the face's advances, placements and kerning
 *     where the font carries them (gridfont-make writes them into every
 *     font), otherwise found in the image: each side of a glyph spaced by
 *     how it lies over the x-height, pairs closed where their shapes leave
 *     room, a word space from the x-height.
 * In MONO and PROPORTIONAL the glyph keeps the proportions of its cell (one
 * texel is font.size / cell height pixels both ways), positions are rounded
 * glyph by glyph from an exact pen, and the italic slant follows the size
 * (size / 4; the classic grid keeps 8 pixels). Before any font is loaded
 * they set text as CELL.
 */
#define GRIDFONT_SPACING_CELL 0
#define GRIDFONT_SPACING_MONO 1
#define GRIDFONT_SPACING_PROPORTIONAL 2
GRIDFONT_API void fontSpacing(int mode);
/* The exact advance of font code c (0-255; anything else gives 0) in pixels
 * at the current font.size and spacing mode, kerning not included. No GL
 * call. */
GRIDFONT_API float fontGlyphAdvance(int c);
/* Pair kerning in PROPORTIONAL: a setting like the spacing mode, on (1) by
 * default; 0 sets every pair by its advances alone. Drawing, measuring,
 * word wrap, alignment and the batch all follow it. */
GRIDFONT_API void fontKerning(int on);
/* The adjustment of the pen between font codes `left` and `right` (0-255)
 * in pixels at the current size: what drawing adds to the left one's
 * advance when the right one follows it (0 unless PROPORTIONAL with
 * kerning on). So a string's width is the sum of its advances and of its
 * pairs' kerning. No GL call. */
GRIDFONT_API float fontKerningPair(int left, int right);
/* The height of the baseline above the pen's y in pixels at the current
 * font.size, rounded to whole pixels (halves up) as the pen's y is: so
 * fontDrawString(x, y - fontBaseline(), ...) puts the bottom row of a
 * capital such as H on the pixel row y, as GLUT's bitmap fonts put it at
 * the raster position. The same in every spacing mode (each draws the cell
 * font.size pixels high), negative for a negative size. From the font's
 * metrics block where it has one (gridfont-make writes one into every
 * font), otherwise where most of the image's capitals and digits stand,
 * found at the load; 0 before any font, or when the font's capitals and
 * digits are all empty. Like fontGlyphAdvance it reads the
 * size set now and consumes no style. No GL call. */
GRIDFONT_API float fontBaseline(void);

/*
 * Texture filter: how the font's texture is sampled. A setting like the
 * spacing mode: it persists across drawing calls, fontReset and loads, and
 * every load (fontLoad, fontLoadEx, fontLoadTGA) makes its texture with it.
 * An unknown value is ignored.
 *   GRIDFONT_FILTER_LINEAR (the default): bilinear, no mipmaps; the load
 *     makes exactly its classic GL calls. Sharp near the cell's own size.
 *   GRIDFONT_FILTER_MIPMAP: the load also builds mipmap levels, each cell
 *     filtered on its own so that no level shows a neighbour's texels,
 *     down to one texel a cell (where the GL has GL_TEXTURE_MAX_LEVEL, 1.2;
 *     on to 1 x 1 on GL 1.1), sampled trilinearly with a level-of-detail
 *     bias of -0.75 where the GL has a texture's GL_TEXTURE_LOD_BIAS (1.4).
 *     For text smaller than the cells.
 *   GRIDFONT_FILTER_NEAREST: the nearest texel, for pixel fonts drawn at
 *     whole multiples of their cells.
 * With a font loaded, fontFilter changes its texture at once for LINEAR and
 * NEAREST (and for MIPMAP where the load built the levels); otherwise MIPMAP
 * takes effect at the next load. Doing so binds the font's texture and then
 * the host's binding again, and needs a current context (without one,
 * only the setting changes).
 */
#define GRIDFONT_FILTER_LINEAR 0
#define GRIDFONT_FILTER_MIPMAP 1
#define GRIDFONT_FILTER_NEAREST 2
GRIDFONT_API void fontFilter(int mode);

/*
 * Faces: several fonts in one program, switched without loading them again.
 * fontFaceKeep keeps the font in use -- its texture name, grid, cellU,
 * cellV, tPoints and texFormat, and what the library knows of it (ink,
 * metrics, kerning, image kind, its spacing templates) -- and returns a
 * handle (a positive number), or 0 when there is no font (font.texture 0),
 * 32 faces are kept already or there is no memory for it (a face takes
 * about 125 KB of heap, taken here and given back by fontFaceForget).
 * fontFaceUse makes a kept face the font in use: it writes exactly those
 * fields of `font`, tPoints and texFormat, and returns 1; for a handle not
 * kept it returns 0 and changes nothing. No GL call: the next draw binds
 * its texture, also between the strings of a batch. fontFaceForget forgets
 * a face; its texture stays yours, as a loaded font's does (delete it with
 * glDeleteTextures when no face or font uses it), and if it is the font in
 * use it stays in use. The style and the settings are untouched by all
 * three. A load replaces the font in use, never a kept face; a failed load
 * changes neither.
 */
GRIDFONT_API int fontFaceKeep(void);
GRIDFONT_API int fontFaceUse(int face);
GRIDFONT_API void fontFaceForget(int face);

/*
 * Text encoding: how the bytes of the formatted text become font codes. A
 * setting like the spacing mode: it persists across drawing calls,
 * fontReset and loads. An unknown value is ignored.
 *   GRIDFONT_TEXT_BYTES (the default): every byte is a font code.
 *   GRIDFONT_TEXT_UTF8_LATIN1, _CP1252, _CP437: the text is UTF-8, and each
 *     character is drawn as the code the font's code page (ISO-8859-1,
 *     Windows-1252, CP437, as gridfont-make writes them) has for it; a
 *     character the code page lacks draws as '?', and so does each piece of
 *     ill-formed UTF-8 (one '?' per maximal subpart, as web browsers do).
 *     Only U+0009 and U+000A are tab and newline: a code page's glyphs on
 *     the control codes (CP437's symbols) are drawn as glyphs.
 * Markup tokens are ASCII and read the same in every encoding.
 * fontGlyphAdvance takes a font code, not a character.
 */
#define GRIDFONT_TEXT_BYTES 0
#define GRIDFONT_TEXT_UTF8_LATIN1 1
#define GRIDFONT_TEXT_UTF8_CP1252 2
#define GRIDFONT_TEXT_UTF8_CP437 3
GRIDFONT_API void fontTextEncoding(int encoding);

/*
 * Line style, for the next drawing call like the other style calls (reset
 * by fontReset, not part of `font`).
 * fontWrapWords: a region breaks its lines between words. A line ends before
 * the word whose advance would cross the region's right edge; the spaces at
 * the break are not drawn and take no room; a word longer than the region is
 * wide starts a line of its own and breaks between characters. Outside a
 * region it changes nothing.
 * fontAlign: each line's width (its advances, trailing spaces left out)
 * starts at (LEFT, the default), is centred on (left edge at x - w/2,
 * rounded down) or ends at (RIGHT) the x given to the call; in a region it
 * is placed in the region's width the same way.
 * With word wrap or a non-left alignment in a region, a newline starts the
 * next line at the region's left edge (otherwise it returns to the call's x).
 */
#define GRIDFONT_ALIGN_LEFT 0
#define GRIDFONT_ALIGN_CENTER 1
#define GRIDFONT_ALIGN_RIGHT 2
GRIDFONT_API void fontWrapWords(void);
GRIDFONT_API void fontAlign(int align);

/* ---- Loading ------------------------------------------------------------- */

/*
 * Load a 16 x 16 font. The file is read and checked first; then a new texture
 * name is made and the image uploaded into it; only then are font.texture,
 * the grid, cellU, cellV, tPoints and texFormat set. Returns 1, or -13 to -17
 * as fontLoadTGA, -18 when GL gives no texture name (no current context),
 * -19 when GL runs out of memory for the texture (the name made for it is
 * deleted) or -20 when a name clashes (see "Global state": nothing is read
 * and no GL call made). On any negative result the working font is left
 * exactly as it was; for -13 to -17 no GL call has been made, for -18 only
 * glGenTextures.
 * A load reads, and so clears, one pending GL error flag after the upload.
 */
GRIDFONT_API int fontLoad(const char *path);
/* As fontLoad with a rows x cols grid; returns 0 and changes nothing unless
 * rows and cols are positive with rows * cols == 256 (-20 first, while a
 * name clashes). */
GRIDFONT_API int fontLoadEx(const char *path, int rows, int cols);
/* Fill cellU, cellV and tPoints[0..255] from font.gridRows / gridCols. With a
 * grid that is not accepted it writes at most entries 0 to 255, and nothing
 * when rows or columns are 0 or less. */
GRIDFONT_API void fontMakeMap(void);

/*
 * Read the TGA file at `path` (read-only; only a regular file is accepted)
 * and upload it to texture `texName`: returns 1, or -13 (not opened, or not
 * a regular file), -14 (kind, or shorter than the 18-byte header), -15
 * (size), -16 (depth), -17 (pixel data short or no memory), -19 (GL ran out
 * of memory for it; one pending GL error flag is read), -20 (a name
 * clashes). For -13 to -17 no GL call is made; texFormat changes only on
 * success. On success `texName`
 * stays bound, the unpack alignment is 1 and the texture environment mode
 * is GL_MODULATE. The image-ID field is skipped and the origin bits are
 * honoured, so glyph 0 is the picture's top-left cell.
 */
GRIDFONT_API int fontLoadTGA(const char *path, unsigned int texName);
/* 1 for 2, 4, 8, ..., 512; else 0. */
GRIDFONT_API int fontCheckSize(int dimension);
/*
 * Pixel readers: read `pixels` pixels from the stream's current position and
 * return a malloc'ed buffer in GL component order (the caller frees it), or
 * null when the data is short, memory runs out, `pixels` is 0 or less, the
 * byte count would not fit an int, or a name clashes (nothing read). Set
 * texFormat only when they return a buffer. fontGetData picks the reader
 * for 32, 24 or 8 bits, else null.
 */
GRIDFONT_API unsigned char *fontGetData(FILE *file, int pixels, int bitsPerPixel);
GRIDFONT_API unsigned char *fontGetRGBA(FILE *file, int pixels);
GRIDFONT_API unsigned char *fontGetRGB(FILE *file, int pixels);
GRIDFONT_API unsigned char *fontGetGray(FILE *file, int pixels);

/* ---- Drawing --------------------------------------------------------------- */

/*
 * Format and draw a string with its lower-left pen at (x, y) pixels from the
 * viewport's lower-left corner (in region mode the region places it). At
 * most 1022 bytes of formatted text are drawn. Saves and restores the GL
 * state it changes, pushes and pops both matrices, and ends with fontReset.
 * Left behind: the font texture bound, the scissor box and the current colour.
 * Markup in the text: \c(r g b), \a(r g b a) with 0-255 numbers, \b+ \b-
 * \i+ \i-. There is no escape for a backslash, so do not pass text from users
 * as the format: use "%s".
 */
GRIDFONT_API void fontDrawString(int x, int y, const char *fmt, ...) GRIDFONT_PRINTF(3, 4);
/* fontDrawString with the arguments as a va_list. */
GRIDFONT_API void fontDrawStringV(int x, int y, const char *fmt, va_list args) GRIDFONT_PRINTF(3, 0);
/*
 * Drawing many strings: between fontBeginBatch and fontEndBatch the
 * fontDrawString / fontDrawStringV calls share one save and restore of the
 * host's GL state, one projection and one binding of the font texture, and
 * their quads are drawn with vertex arrays in as few draws as the scissor
 * boxes allow. Each call keeps its own style (reset after it), markup,
 * region, spacing and right limit. The picture is the one the same calls
 * draw without a batch: exactly for a font that paints its background; for
 * a font with coverage the batch cuts each quad to its glyph's coverage,
 * which may move the rounding of the interpolation, so a pixel at a glyph's
 * edge may differ by one level in a channel for each quad drawn over it
 * (two under a shadow, three with bold as well), and a pixel the text does
 * not touch is never changed. Rules: between begin and end the host changes
 * no GL state, draws nothing of its own and keeps its viewport. Queries
 * (glGet*, glIsEnabled) are allowed and leave the picture as it is; they
 * answer for GL as the batch has it: the viewport and the state drawing
 * leaves alone are the host's, while what drawing sets (blending, depth
 * test, lighting, the matrices, the scissor box and test, the bound
 * texture, the current colour, the client arrays; for a distance field the
 * alpha test, texture environment and blend colour) is the text's, and text
 * still queued is not drawn yet (glGetError does not yet see its errors,
 * glReadPixels its pixels). A begin inside a batch is
 * ignored; an end without a begin makes no GL call; an empty batch makes no
 * GL call; fontMeasureString and the style and setting calls work as
 * always; every other call that makes GL calls (the loads, fontDrawChar,
 * fontRenderChar, fontWalkString, fontSlashParser, the scissor calls) first
 * draws what is queued and then finds GL as the same calls unbatched would
 * have left it; fontSetModes does nothing inside a batch. After
 * fontEndBatch the host's state is what the same calls leave unbatched, the
 * client vertex-array state included (saved with glPushClientAttrib: the
 * client attribute stack needs room for one push). No pointer to the
 * host's strings is kept. A host with a buffer object bound to
 * GL_ARRAY_BUFFER, a vertex array object bound or a generic attribute
 * array enabled gets the batch drawn in immediate mode.
 */
GRIDFONT_API void fontBeginBatch(void);
GRIDFONT_API void fontEndBatch(void);

/*
 * Lay out the text as fontDrawString would (spacing mode, text encoding,
 * word wrap and alignment included), without any GL call, and report the
 * box of the cells it would draw: width from the pen's start (for aligned
 * lines, the leftmost line's start) to the furthest the pen stands after a
 * drawn glyph (in CELL the right edge of the rightmost cell; in the other
 * spacing modes the gap included), height from the top of the first line to
 * the bottom of the lowest drawn cell; 0 and 0 when nothing would be drawn.
 * The pen starts at (0, 0), or in the region when one is set (the
 * viewport's right limit is not applied). The few pixels of shadow, bold
 * and italic overhang are not counted. The style, the line style included,
 * is not consumed: `font` is left exactly as it was. Either pointer may be
 * null.
 */
GRIDFONT_API void fontMeasureString(int *width, int *height, const char *fmt, ...) GRIDFONT_PRINTF(3, 4);
GRIDFONT_API void fontMeasureStringV(int *width, int *height, const char *fmt, va_list args) GRIDFONT_PRINTF(3, 0);

/*
 * Walk `text` from pen (x, y), relative to `viewport` (x, y, width, height in
 * window pixels): set the scissor box, handle tabs, newlines, markup, the
 * right limit, and in region mode wrapping and the bottom end, in the
 * current spacing mode. Uses the current projection and bound texture.
 */
GRIDFONT_API void fontWalkString(const char *text, int x, int y, const int viewport[4]);
/* Number of bytes of `text` equal to the low 8 bits of c (0 for c == 0). */
GRIDFONT_API int fontGetCharHits(const char *text, int c);
/* glScissor(x, y - size*newlines, length*size*tabFactor, size*(newlines+1)),
 * sizes saturating at the int range. */
GRIDFONT_API void fontScissorNormal(int x, int y, int tabFactor, int newlines, int size, int length);
/* glScissor(regionX, regionY, regionW, regionH). */
GRIDFONT_API void fontScissorTextRegion(void);

/* Draw character c (low 8 bits) in a size x size cell at (x, y): shadow,
 * glyph and bold passes as the style asks. Leaves the current colour at
 * font.foreColor. In every spacing mode this draws the whole square cell:
 * spacing lays out strings, not single glyphs. */
GRIDFONT_API void fontRenderChar(int c, int x, int y, int size);
/* Draw one quad of character c (a square cell, in every spacing mode);
 * shadowPass nonzero draws it in shadowColor. */
GRIDFONT_API void fontDrawChar(int c, int x, int y, int size, int shadowPass);

/*
 * Markup. fontSlashParser gets the position of a backslash and the pen; it
 * returns how many characters after the backslash the token used (0 when it
 * drew the backslash or the backslash ends the text), or -1 for a malformed
 * token. The others get the position of the token letter and return the
 * characters used from the letter on, or -1.
 */
GRIDFONT_API int fontSlashParser(const char *text, int *penX, int *penY);
GRIDFONT_API int fontSetColorFromToken(const char *token);
GRIDFONT_API int fontBoldMode(const char *token);
GRIDFONT_API int fontItalicsMode(const char *token);

/*
 * 1: save the GL state text drawing changes and set it (polygons filled,
 * 2-D texturing, scissor test and blending on, depth test and lighting off,
 * blend GL_SRC_ALPHA / GL_ONE_MINUS_SRC_ALPHA). 2: put back what 1 changed,
 * plus the blend function and matrix mode; does nothing before any 1. Calls
 * do not nest. Any other mode does nothing. The pair has a saved state of
 * its own: strings drawn between 1 and 2 save and restore theirs apart.
 */
GRIDFONT_API void fontSetModes(int mode);

#ifdef __cplusplus
}
#endif

#endif /* GRIDFONT_H */
