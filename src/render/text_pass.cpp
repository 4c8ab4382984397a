#include "render/text_pass.h"

#include "gridfont.h"
#include "render/batch.h"

namespace gridfont {
namespace {

// What the text state changes, as the host had it. One record for the
// process: saves and restores come in pairs and do not nest.
struct SavedModes {
    GLint polygonMode[2];  // front, back
    GLboolean texture2D;
    GLboolean depthTest;
    GLboolean lighting;
    GLboolean scissorTest;
    GLint matrixMode;
    GLboolean blend;
    GLint blendSrc;
    GLint blendDst;
};

SavedModes savedModes;
// Until the first save there is nothing to restore: zeros are not valid
// polygon or matrix modes.
bool haveSaved = false;

}  // namespace

void saveAndSetTextState() {
    SavedModes &s = savedModes;
    glGetIntegerv(GL_POLYGON_MODE, s.polygonMode);
    if (s.polygonMode[0] != GL_FILL) glPolygonMode(GL_FRONT, GL_FILL);
    if (s.polygonMode[1] != GL_FILL) glPolygonMode(GL_BACK, GL_FILL);
    s.texture2D = glIsEnabled(GL_TEXTURE_2D);
    if (!s.texture2D) glEnable(GL_TEXTURE_2D);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST);
    if (s.depthTest) glDisable(GL_DEPTH_TEST);
    s.lighting = glIsEnabled(GL_LIGHTING);
    if (s.lighting) glDisable(GL_LIGHTING);
    s.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    if (!s.scissorTest) glEnable(GL_SCISSOR_TEST);
    glGetIntegerv(GL_MATRIX_MODE, &s.matrixMode);
    s.blend = glIsEnabled(GL_BLEND);
    glGetIntegerv(GL_BLEND_SRC, &s.blendSrc);
    glGetIntegerv(GL_BLEND_DST, &s.blendDst);
    if (!s.blend) glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    haveSaved = true;
}

void restoreHostState() {
    if (!haveSaved) return;
    const SavedModes &s = savedModes;
    if (s.polygonMode[0] != GL_FILL) glPolygonMode(GL_FRONT, static_cast<GLenum>(s.polygonMode[0]));
    if (s.polygonMode[1] != GL_FILL) glPolygonMode(GL_BACK, static_cast<GLenum>(s.polygonMode[1]));
    if (s.lighting) glEnable(GL_LIGHTING);
    if (!s.blend) glDisable(GL_BLEND);
    glBlendFunc(static_cast<GLenum>(s.blendSrc), static_cast<GLenum>(s.blendDst));
    if (s.depthTest) glEnable(GL_DEPTH_TEST);
    if (!s.texture2D) glDisable(GL_TEXTURE_2D);
    if (!s.scissorTest) glDisable(GL_SCISSOR_TEST);
    glMatrixMode(static_cast<GLenum>(s.matrixMode));
}

void beginTextPass(const GLint viewport[4]) {
    saveAndSetTextState();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, viewport[2], 0.0, viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, font.texture);
}

void endTextPass() {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    restoreHostState();
}

}  // namespace gridfont

void fontSetModes(int mode) {
    // Inside a batch the saved record holds the host's state for its end.
    if (gridfont::batchOpen()) return;
    if (mode == gridfont::kModesSaveAndSet) {
        gridfont::saveAndSetTextState();
    } else if (mode == gridfont::kModesRestore) {
        gridfont::restoreHostState();
    }
}
