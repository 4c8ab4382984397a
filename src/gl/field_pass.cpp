#include "gl/field_pass.h"

#include "gl/gl_api.h"
#include "gl/gl_version.h"

namespace gridfont {

void beginField(FieldPass &p) {
    if (p.active) return;
    p.active = true;
    if (p.blendColor == nullptr && glVersion().atLeast(1, 4))
        p.blendColor = hostEntryPoint<BlendColorFn>("glBlendColor");
    p.constantAlpha = p.blendColor != nullptr;
    p.alphaTest = glIsEnabled(GL_ALPHA_TEST) != GL_FALSE;
    GLint v = 0;
    glGetIntegerv(GL_ALPHA_TEST_FUNC, &v);
    p.alphaFunc = v;
    glGetFloatv(GL_ALPHA_TEST_REF, &p.alphaRef);
    if (!p.alphaTest) glEnable(GL_ALPHA_TEST);
    if (p.constantAlpha) {
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &v);
        p.envMode = v;
        glGetFloatv(GL_BLEND_COLOR, p.blendColorWas);
        if (p.envMode != GL_REPLACE) glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(GL_REPLACE));
        glBlendFunc(GL_CONSTANT_ALPHA, GL_ONE_MINUS_CONSTANT_ALPHA);
    }
    p.ref = p.alpha = -1.0f;
    p.opaqueBlend = false;
}

void endField(FieldPass &p) {
    if (!p.active) return;
    p.active = false;
    if (!p.alphaTest) glDisable(GL_ALPHA_TEST);
    glAlphaFunc(static_cast<GLenum>(p.alphaFunc), p.alphaRef);
    if (p.constantAlpha) {
        if (p.envMode != GL_REPLACE) glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, static_cast<GLfloat>(p.envMode));
        p.blendColor(p.blendColorWas[0], p.blendColorWas[1], p.blendColorWas[2], p.blendColorWas[3]);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void setField(FieldPass &p, float ref, float alpha) {
    if (p.constantAlpha) {
        // The field alone is tested; the passing fragments are blended at
        // the text's alpha.
        if (ref != p.ref) glAlphaFunc(GL_GEQUAL, ref);
        if (alpha != p.alpha) p.blendColor(0.0f, 0.0f, 0.0f, alpha);
    } else {
        // The fragment's alpha is field x alpha. Opaque text replaces what
        // lies under it; translucent text is blended by the modulated
        // field, so its alpha rises from the outline inwards.
        glAlphaFunc(GL_GEQUAL, ref * alpha);
        const bool opaque = alpha >= 1.0f;
        if (opaque != p.opaqueBlend || p.alpha < 0.0f) {
            if (opaque) {
                glBlendFunc(GL_ONE, GL_ZERO);
            } else {
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            }
            p.opaqueBlend = opaque;
        }
    }
    p.ref = ref;
    p.alpha = alpha;
}

}  // namespace gridfont
