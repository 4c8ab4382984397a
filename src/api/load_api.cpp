// Loading: the file is read and checked completely before GL is asked for
// anything, and `font`, the glyph map, texFormat and the library's font
// data change only once the image is in its texture: a load that fails
// leaves the working font as it was.
#include "gl/batch.h"
#include "gl/gl_api.h"
#include "gl/upload.h"
#include "gridfont.h"
#include "load/font_file.h"
#include "load/glyph_map.h"
#include "load/tga_file.h"
#include "state/library.h"
#include "state/names.h"

namespace {

using gridfont::FontFile;

// fontLoad and fontLoadEx: the image first, then a texture name, then the
// upload; the font record is written last, and only on success.
int loadFont(const char *path, int rows, int cols) {
    FontFile file{};  // every array zero, kept or not
    const int read = gridfont::readFontFile(path, rows, cols, file);
    if (read != GRIDFONT_OK) return read;

    gridfont::beforeDirectGL();
    // Without a current context GL writes no name at all.
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return GRIDFONT_ERR_NO_CONTEXT;
    const int uploaded = gridfont::uploadImage(file.image, name, rows, cols, gridfont::library().settings.filter,
                                               file.data.mipLevels);
    if (uploaded != GRIDFONT_OK) {
        glDeleteTextures(1, &name);
        return uploaded;
    }

    texFormat = file.image.format;
    file.data.texture = name;
    font.texture = name;
    font.gridRows = rows;
    font.gridCols = cols;
    fontMakeMap();
    gridfont::setFontData(file.data);
    return GRIDFONT_OK;
}

}  // namespace

int fontLoad(const char *path) {
    if (!gridfont::namesOwn()) return GRIDFONT_ERR_NAME_CLASH;
    return loadFont(path, 16, 16);
}

int fontLoadEx(const char *path, int rows, int cols) {
    if (!gridfont::namesOwn()) return GRIDFONT_ERR_NAME_CLASH;
    if (!gridfont::acceptedGrid(rows, cols)) return GRIDFONT_BAD_GRID;
    return loadFont(path, rows, cols);
}

// The cells are those of the grid in `font` now.
int fontLoadTGA(const char *path, unsigned int texName) {
    if (!gridfont::namesOwn()) return GRIDFONT_ERR_NAME_CLASH;
    FontFile file{};  // every array zero, kept or not
    const int read = gridfont::readFontFile(path, font.gridRows, font.gridCols, file);
    if (read != GRIDFONT_OK) return read;
    gridfont::beforeDirectGL();
    const int uploaded = gridfont::uploadImage(file.image, texName, font.gridRows, font.gridCols,
                                               gridfont::library().settings.filter, file.data.mipLevels);
    if (uploaded != GRIDFONT_OK) return uploaded;
    texFormat = file.image.format;
    file.data.texture = texName;
    gridfont::setFontData(file.data);
    return GRIDFONT_OK;
}

void fontMakeMap(void) {
    if (gridfont::namesOwn()) gridfont::makeGlyphMap(font.gridRows, font.gridCols, font.cellU, font.cellV, tPoints);
}

int fontCheckSize(int dimension) { return gridfont::acceptedSide(dimension) ? 1 : 0; }

namespace {

// One routine for the three readers: read, swap blue and red where there
// are colors, and name the format.
unsigned char *readAndName(FILE *file, int pixels, int bpp) {
    if (!gridfont::namesOwn()) return nullptr;
    gridfont::PixelBuffer data = gridfont::readPixels(file, pixels, bpp);
    if (!data) return nullptr;
    texFormat = gridfont::formatOfDepth(8 * bpp);
    return data.release();
}

}  // namespace

unsigned char *fontGetRGBA(FILE *file, int pixels) { return readAndName(file, pixels, 4); }
unsigned char *fontGetRGB(FILE *file, int pixels) { return readAndName(file, pixels, 3); }
unsigned char *fontGetGray(FILE *file, int pixels) { return readAndName(file, pixels, 1); }

unsigned char *fontGetData(FILE *file, int pixels, int bitsPerPixel) {
    switch (bitsPerPixel) {
        case 32: return fontGetRGBA(file, pixels);
        case 24: return fontGetRGB(file, pixels);
        case 8: return fontGetGray(file, pixels);
        default: return nullptr;
    }
}
