#include "gl/upload.h"

#include "gl/gl_api.h"
#include "gridfont.h"

namespace gridfont {

static_assert(kFormatRGBA == GL_RGBA && kFormatRGB == GL_RGB && kFormatAlpha == GL_ALPHA, "texFormat values");

int uploadImage(const TgaImage &image, unsigned name) {
    const GLenum format = static_cast<GLenum>(image.format);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_MODULATE));
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image.width, image.height, 0, format,
                 GL_UNSIGNED_BYTE, image.data.get());
    return glGetError() == GL_OUT_OF_MEMORY ? GRIDFONT_ERR_GL_MEMORY : GRIDFONT_OK;
}

}  // namespace gridfont
