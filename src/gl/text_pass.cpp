/*
 * Brackets text drawing in fixed-function GL. beginTextPass records the host's modes, switches to
 * the text state and pushes pixel matrices; endTextPass pops them and puts the modes back. Both
 * work on the slot library().textPass, so the calls come in pairs: a second begin before the end
 * would record the text state as the host's.
 */
#include "gl/text_pass.h"

#include "gl/field_pass.h"
#include "gridfont.h"

namespace gridfont {

void saveAndSetTextState(SavedModes &s) {
    GLint polygon[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, polygon);
    s.polygonMode[0] = polygon[0];
    s.polygonMode[1] = polygon[1];
    if (polygon[0] != GL_FILL) glPolygonMode(GL_FRONT, GL_FILL);
    if (polygon[1] != GL_FILL) glPolygonMode(GL_BACK, GL_FILL);
    s.texture2D = glIsEnabled(GL_TEXTURE_2D) != GL_FALSE;
    if (!s.texture2D) glEnable(GL_TEXTURE_2D);
    s.depthTest = glIsEnabled(GL_DEPTH_TEST) != GL_FALSE;
    if (s.depthTest) glDisable(GL_DEPTH_TEST);
    s.lighting = glIsEnabled(GL_LIGHTING) != GL_FALSE;
    if (s.lighting) glDisable(GL_LIGHTING);
    s.scissorTest = glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
    if (!s.scissorTest) glEnable(GL_SCISSOR_TEST);
    GLint v = 0;
    glGetIntegerv(GL_MATRIX_MODE, &v);
    s.matrixMode = v;
    s.blend = glIsEnabled(GL_BLEND) != GL_FALSE;
    glGetIntegerv(GL_BLEND_SRC, &v);
    s.blendSrc = v;
    glGetIntegerv(GL_BLEND_DST, &v);
    s.blendDst = v;
    if (!s.blend) glEnable(GL_BLEND);
    // Set without comparing first, so restoreHostState puts the function back unconditionally too,
    // even where blending was off.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    s.saved = true;
}

void restoreHostState(const SavedModes &s) {
    if (!s.saved) return;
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
    // Comes before any glMatrixMode here, or the saved matrix mode would be GL_PROJECTION.
    saveAndSetTextState(library().textPass);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // For a 640 x 480 viewport x runs from 0 to 640; its x and y offsets are left to GL's viewport
    // transform.
    glOrtho(0.0, viewport[2], 0.0, viewport[3], -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, font.texture);
    if (fontData().field.on) beginField(library().field);
}

void endTextPass() {
    // A pop acts on the current mode's stack, so each needs its switch; the host's mode comes back
    // afterwards, in restoreHostState.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    endField(library().field);
    restoreHostState(library().textPass);
}

}  // namespace gridfont
