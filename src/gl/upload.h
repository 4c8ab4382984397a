// The font image into its texture, and the texture's filter.
#ifndef GRIDFONT_UPLOAD_H
#define GRIDFONT_UPLOAD_H

#include "load/tga_file.h"

namespace gridfont {

// The level-of-detail bias of GRIDFONT_FILTER_MIPMAP, where the GL has a
// texture's bias: trilinear filtering blurs between the levels, and this
// bias measured closest to an exact box filter from 6 to 14 px.
constexpr float kMipmapLodBias = -0.75f;

// Uploads `image` into texture `name`, leaving it bound, the unpack
// alignment at 1 and the environment at GL_MODULATE, filtered as `filter`
// (GRIDFONT_FILTER_*) says: for MIPMAP with the levels of its rows x cols
// cells too, their number in `mipLevels` (0 where none could be made:
// then it is filtered as LINEAR). Returns GRIDFONT_OK, or
// GRIDFONT_ERR_GL_MEMORY when GL ran out of memory for it: one error flag
// is read afterwards, and only running out of memory is the upload's
// failure (any other flag was raised before it).
int uploadImage(const TgaImage &image, unsigned name, int rows, int cols, int filter, int &mipLevels);

// Sets the filter of the bound texture; MIPMAP only where it has levels
// (otherwise LINEAR).
void setTextureFilter(int filter, bool hasLevels);

}  // namespace gridfont

#endif
