#include "gl/batch_backend.h"

#include <cstring>

#include "gl/field_pass.h"
#include "gl/gl_api.h"
#include "gl/gl_version.h"
#include "gl/text_pass.h"
#include "text/batch_order.h"

namespace gridfont {
namespace {

using GetVertexAttribiv = void (*)(GLuint, GLenum, GLint *);
GetVertexAttribiv g_getVertexAttribiv = nullptr;
ClientActiveTextureFn g_clientActiveTexture = nullptr;
MultiDrawArraysFn g_multiDrawArrays = nullptr;

GLint getInt(GLenum pname) {
    GLint v = 0;
    glGetIntegerv(pname, &v);
    return v;
}

// A buffer object bound for arrays, a vertex array object other than the
// default, or an enabled generic attribute array would change what our
// pointers mean: then the batch draws in immediate mode.
bool arraysAreOurs(const GLVersion &v, ClientActiveTextureFn clientActive) {
    if (v.atLeast(1, 5) && getInt(GL_ARRAY_BUFFER_BINDING) != 0) return false;
    if (v.atLeast(3, 0) && getInt(GL_VERTEX_ARRAY_BINDING) != 0) return false;
    if (v.atLeast(1, 3) && clientActive == nullptr) return false;
    if (v.atLeast(2, 0)) {
        const auto getAttrib = cachedEntryPoint(g_getVertexAttribiv, "glGetVertexAttribiv");
        if (getAttrib == nullptr) return false;
        const GLint attribs = getInt(GL_MAX_VERTEX_ATTRIBS);
        for (GLint i = 0; i < attribs; ++i) {
            GLint enabled = 0;
            getAttrib(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
            if (enabled) return false;
        }
    }
    return true;
}

// A fully transparent texel changes no pixel only under the text state's
// blending, the GL_MODULATE environment and no program; stencil updates and
// logic ops would still see the fragment.
bool clearQuadsChangeNothing(const GLVersion &v) {
    GLint env = 0;
    glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &env);
    if (env != GL_MODULATE) return false;
    if (glIsEnabled(GL_STENCIL_TEST) || glIsEnabled(GL_COLOR_LOGIC_OP)) return false;
    return !v.atLeast(2, 0) || getInt(GL_CURRENT_PROGRAM) == 0;
}

// Our arrays in, every other array of the host out, for the batch's draws;
// glPopClientAttrib puts the host's back.
void setUpArrays(const GLVersion &v, const BatchState &b) {
    const BatchQueue &q = b.queue;
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    if (v.atLeast(1, 3)) {
        const GLint units = getInt(GL_MAX_TEXTURE_UNITS);
        for (GLint unit = 1; unit < units; ++unit) {
            b.clientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        }
        b.clientActiveTexture(GL_TEXTURE0);
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_INDEX_ARRAY);
    glDisableClientState(GL_EDGE_FLAG_ARRAY);
    if (v.atLeast(1, 4)) {
        glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
        glDisableClientState(GL_FOG_COORD_ARRAY);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, q.position);
    glTexCoordPointer(2, GL_FLOAT, 0, q.texCoord);
    glColorPointer(4, GL_FLOAT, 0, q.color);
}

}  // namespace

void startBatchPass(BatchState &b) {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int i = 0; i < 4; ++i) b.viewport[i] = viewport[i];
    GLint box[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    b.effective = b.current = {box[0], box[1], box[2], box[3]};
    b.knowCurrent = true;
    const GLVersion v = glVersion();
    b.clientActiveTexture =
        v.atLeast(1, 3) ? cachedEntryPoint(g_clientActiveTexture, "glClientActiveTexture") : nullptr;
    b.multiDrawArrays = v.atLeast(1, 4) ? cachedEntryPoint(g_multiDrawArrays, "glMultiDrawArrays") : nullptr;
    b.arrays = arraysAreOurs(v, b.clientActiveTexture);
    b.cutAllowed = clearQuadsChangeNothing(v);
    beginTextPass(viewport);
    b.texture = b.lastTexture = font.texture;
    b.knowTexture = true;
    if (b.arrays) setUpArrays(v, b);
    b.colorArray = false;
    b.started = true;
}

void endBatchArrays(BatchState &) { glPopClientAttrib(); }

void setBox(BatchState &b, const Box &box) {
    if (b.knowCurrent && b.current == box) return;
    glScissor(box.x, box.y, box.width, box.height);
    b.current = box;
    b.knowCurrent = true;
}

namespace {

// The run's texture bound and its kind of font set up.
void useFontOf(BatchState &b, const Run &r) { useFont(b, r.texture, r.field); }

void setColorState(BatchState &b, bool uniform, const float *color) {
    if (uniform) {
        if (b.colorArray) glDisableClientState(GL_COLOR_ARRAY);
        b.colorArray = false;
        glColor4fv(color);
    } else if (!b.colorArray) {
        glEnableClientState(GL_COLOR_ARRAY);
        b.colorArray = true;
    }
}

void drawRun(BatchState &b, const Run &r) {
    setBox(b, r.box);
    setColorState(b, r.uniform, r.color);
    FieldPass &field = library().field;
    if (field.active) fieldQuad(field, r.fieldRef, r.fieldAlpha);
    glDrawArrays(GL_QUADS, 4 * r.first, 4 * r.count);
}

bool drawnTogether(const Run &a, const Run &b) {
    return a.shared && b.shared && a.texture == b.texture && a.field == b.field && a.fieldRef == b.fieldRef &&
           a.fieldAlpha == b.fieldAlpha;
}

// Runs `order[from, to)` of one font, every one's quads inside its own box:
// drawn under the box holding them all, in one call where the GL has
// glMultiDrawArrays.
void drawTogether(BatchState &b, BatchQueue &q, const uint8_t *order, int from, int to) {
    const Run &lead = q.run(order[from]);
    Box box = lead.box;
    bool uniform = true;
    for (int k = from + 1; k < to; ++k) {
        const Run &r = q.run(order[k]);
        box = unite(box, r.box);
        uniform = uniform && r.uniform && std::memcmp(r.color, lead.color, sizeof lead.color) == 0;
    }
    uniform = uniform && lead.uniform;
    if (!uniform) {
        for (int k = from; k < to; ++k)
            if (q.run(order[k]).uniform) q.fillRunColor(q.run(order[k]));
    }
    useFontOf(b, lead);
    setBox(b, box);
    setColorState(b, uniform, lead.color);
    FieldPass &field = library().field;
    if (field.active) fieldQuad(field, lead.fieldRef, lead.fieldAlpha);
    if (b.multiDrawArrays != nullptr) {
        GLint first[kQueueRuns];
        GLsizei count[kQueueRuns];
        for (int k = from; k < to; ++k) {
            first[k - from] = 4 * q.run(order[k]).first;
            count[k - from] = 4 * q.run(order[k]).count;
        }
        b.multiDrawArrays(GL_QUADS, first, count, to - from);
    } else {
        for (int k = from; k < to; ++k) glDrawArrays(GL_QUADS, 4 * q.run(order[k]).first, 4 * q.run(order[k]).count);
    }
}

}  // namespace

void drawQueued(BatchState &b) {
    BatchQueue &q = b.queue;
    uint8_t order[kQueueRuns];
    if (orderRuns(q, order) == 0) {
        // One font, or one at a time: the queue's own order, whose runs
        // share what they can already.
        for (int i = 0; i < q.runs(); ++i) {
            const Run &r = q.run(order[i]);
            useFontOf(b, r);
            drawRun(b, r);
        }
    } else {
        // Runs of one font that the order brings together.
        for (int i = 0; i < q.runs();) {
            int j = i + 1;
            while (j < q.runs() && drawnTogether(q.run(order[i]), q.run(order[j]))) ++j;
            if (j - i == 1) {
                useFontOf(b, q.run(order[i]));
                drawRun(b, q.run(order[i]));
            } else {
                drawTogether(b, q, order, i, j);
            }
            i = j;
        }
    }
    q.clear();
}

void useFont(BatchState &b, uint32_t texture, bool field) {
    if (!b.knowTexture || b.texture != texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        b.texture = texture;
        b.knowTexture = true;
    }
    FieldPass &pass = library().field;
    if (field != pass.active) {
        if (pass.active) {
            endField(pass);
        } else {
            beginField(pass);
        }
    }
}

void bindLastTexture(BatchState &b) {
    if (b.knowTexture && b.texture == b.lastTexture) return;
    glBindTexture(GL_TEXTURE_2D, b.lastTexture);
    b.texture = b.lastTexture;
    b.knowTexture = true;
}

void restoreLastGlyph(const BatchState &b) {
    glColor4fv(b.lastColor);
    glTexCoord2f(b.lastTexCoord[0], b.lastTexCoord[1]);
}

}  // namespace gridfont
