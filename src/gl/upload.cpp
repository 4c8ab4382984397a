/*
 * Moves a font image into a GL texture and sets how it is sampled. For a mipmap filter,
 * uploadImage first has buildLevels prepare the reduced images in memory, then sends level 0 and
 * those after it. Failing to build them is no upload error: setTextureFilter is told there are
 * none and uses linear filtering.
 */
#include "gl/upload.h"

#include <cstdlib>

#include "gl/gl_api.h"
#include "gl/gl_version.h"
#include "gridfont.h"
#include "load/cell_mipmaps.h"

namespace gridfont {

static_assert(kFormatRGBA == GL_RGBA && kFormatRGB == GL_RGB && kFormatAlpha == GL_ALPHA, "texFormat values");

namespace {

// The levels of a MIPMAP load, built before GL sees them.
struct Levels {
    PixelBuffer data;
    MipPlan plan;
    // Kept so that the chain chosen in buildLevels and the GL_TEXTURE_MAX_LEVEL set in uploadImage
    // rest on the same answer.
    GLVersion version{1, 1};
};

// Down to one texel a cell where the GL can stop there (GL_TEXTURE_MAX_LEVEL);
// otherwise on to 1 x 1, as a complete texture needs.
bool buildLevels(const TgaImage &image, int rows, int cols, Levels &out) {
    out.version = glVersion();
    const MipGeometry g{image.width, image.height, image.bpp, rows, cols};
    const MipChain chain = out.version.atLeast(1, 2) ? MipChain::kCells : MipChain::kComplete;
    // Cells one texel wide or high give kCells no levels, which counts as failure here. A 512 x
    // 512 image in a 16 x 16 grid has 32-texel cells: kCells plans 5 levels, 256 down to 16 a
    // side, kComplete 9.
    if (planCellMipmaps(g, chain, out.plan) != MipStatus::kOk || out.plan.levels == 0) return false;
    out.data.reset(static_cast<unsigned char *>(std::malloc(out.plan.totalBytes)));
    return out.data &&
           buildCellMipmaps(g, image.data.get(), chain, out.data.get(), out.plan.totalBytes) == MipStatus::kOk;
}

}  // namespace

void setTextureFilter(int filter, bool hasLevels) {
    const GLint mag = filter == GRIDFONT_FILTER_NEAREST ? GL_NEAREST : GL_LINEAR;
    // A mipmap filter without its levels would leave the texture incomplete, and GL would draw as
    // if texturing were off.
    const GLint min = filter == GRIDFONT_FILTER_NEAREST                ? GL_NEAREST
                      : filter == GRIDFONT_FILTER_MIPMAP && hasLevels ? GL_LINEAR_MIPMAP_LINEAR
                                                                       : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
}

int uploadImage(const TgaImage &image, unsigned name, int rows, int cols, int filter, int &mipLevels) {
    const GLenum format = static_cast<GLenum>(image.format);
    mipLevels = 0;
    glBindTexture(GL_TEXTURE_2D, name);
    Levels levels;
    const bool mipmapped = filter == GRIDFONT_FILTER_MIPMAP && buildLevels(image, rows, cols, levels);
    // Rows are tightly packed: at GL's default of 4, a 2-texel RGB row of 6 bytes would be read as
    // 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    setTextureFilter(filter, mipmapped);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image.width, image.height, 0, format,
                 GL_UNSIGNED_BYTE, image.data.get());
    if (mipmapped) {
        const MipPlan &plan = levels.plan;
        for (int i = 0; i < plan.levels; ++i) {
            const MipLevel &l = plan.level[i];
            glTexImage2D(GL_TEXTURE_2D, i + 1, static_cast<GLint>(format), l.width, l.height, 0, format,
                         GL_UNSIGNED_BYTE, levels.data.get() + l.offset);
        }
        // The number of the last level sent; with GL's default of 1000 a chain ending before 1 x 1
        // would be incomplete.
        if (levels.version.atLeast(1, 2)) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, plan.levels);
        if (levels.version.atLeast(1, 4)) glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, kMipmapLodBias);
        mipLevels = plan.levels;
    }
    return glGetError() == GL_OUT_OF_MEMORY ? GRIDFONT_ERR_GL_MEMORY : GRIDFONT_OK;
}

}  // namespace gridfont
