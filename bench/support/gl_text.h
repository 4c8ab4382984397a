// GL pieces of the filter measurements: alpha textures with or without
// mipmap levels, textured quads in pixel coordinates, the frame read back.
// The measurements draw their own quads (not through the library), so that
// only the texture's filtering differs between what they compare.
#ifndef GRIDFONT_BENCH_GL_TEXT_H
#define GRIDFONT_BENCH_GL_TEXT_H

#include <GL/gl.h>

#include <vector>

#include "load/cell_mipmaps.h"

namespace gltext {

// An 8-bit alpha texture of level 0 (upright, w x h) and, if `plan` is set,
// its levels from `levels` (GL_TEXTURE_MAX_LEVEL at plan->levels);
// wrap GL_REPEAT as the library's, filters linear. Left bound.
GLuint alphaTexture(const unsigned char *level0, int w, int h, const gridfont::MipPlan *plan = nullptr,
                    const unsigned char *levels = nullptr);

// Texture coordinates of a cell: code c in grid row c / cols from the top.
struct CellRect {
    float s0, t0, s1, t1;
};
CellRect cellRect(int code, int rows, int cols);

struct Quad {
    float x0, y0, x1, y1;  // pixels, y up
    CellRect tex;
};

// The current viewport as pixels (glOrtho), identity model-view.
void pixelProjection(int w, int h);
// Immediate-mode quads in the current colour, texturing on.
void drawQuads(const std::vector<Quad> &quads);
// The frame, GL_RGBA bytes, rows from the bottom.
std::vector<unsigned char> readFrame(int w, int h);

}  // namespace gltext

#endif
