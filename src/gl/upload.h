// The font image into its texture.
#ifndef GRIDFONT_UPLOAD_H
#define GRIDFONT_UPLOAD_H

#include "load/tga_file.h"

namespace gridfont {

// Uploads `image` into texture `name`, leaving it bound, the unpack
// alignment at 1 and the environment at GL_MODULATE. Returns GRIDFONT_OK,
// or GRIDFONT_ERR_GL_MEMORY when GL ran out of memory for it: one error
// flag is read afterwards, and only running out of memory is the upload's
// failure (any other flag was raised before it).
int uploadImage(const TgaImage &image, unsigned name);

}  // namespace gridfont

#endif
