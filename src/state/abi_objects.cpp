// The exported objects, with their defaults.
#include "gridfont.h"

FontState font = {
    {1.0f, 1.0f, 1.0f, 1.0f},  // foreColor
    {0.5f, 0.5f, 0.5f, 1.0f},  // gradientColor
    {0.5f, 0.5f, 0.5f, 1.0f},  // shadowColor
    12,                        // size
    0, 0, 0, 0, 0,             // shadow, gradient, italics, bold, regionOn
    0, 0, 0, 0,                // regionX, regionY, regionW, regionH
    0.0f, 0.0f,                // cellU, cellV: set by the first load
    16, 16,                    // gridRows, gridCols
    0,                         // texture
};

Color4f white = {1.0f, 1.0f, 1.0f, 1.0f};
Color4f gray = {0.5f, 0.5f, 0.5f, 1.0f};
GlyphOrigin tPoints[257];
int32_t texFormat = 0;
