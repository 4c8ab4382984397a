/*
 * Thin helpers over fixed-function GL for drawing textured quads and reading them back. A caller
 * uploads a texture, which stays bound, sets the pixel projection, builds quads with coordinates
 * from cellRect, draws them and reads the frame. They act on the current context, and the binding,
 * matrices and pixel-store alignments they set are not restored.
 */
#include "gl_text.h"

namespace gltext {

GLuint alphaTexture(const unsigned char *level0, int w, int h, const gridfont::MipPlan *plan,
                    const unsigned char *levels) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // Rows are packed one byte per texel; the default alignment of 4 would misread levels whose
    // width is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, plan ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, w, h, 0, GL_ALPHA, GL_UNSIGNED_BYTE, level0);
    if (plan) {
        for (int i = 0; i < plan->levels; ++i) {
            const gridfont::MipLevel &l = plan->level[i];
            glTexImage2D(GL_TEXTURE_2D, i + 1, GL_ALPHA, l.width, l.height, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                         levels + l.offset);
        }
        // plan->level[i] became GL level i + 1, so the last is plan->levels. With GL's default
        // limit, a chain ending before 1x1 would leave the texture incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, plan->levels);
    }
    return name;
}

CellRect cellRect(int code, int rows, int cols) {
    // Code 65 in a 16x16 grid is row 4, column 1: s runs from 1/16 to 2/16, and t, counted from
    // the bottom, from 11/16 to 12/16.
    const int row = code / cols, col = code % cols;
    return {static_cast<float>(col) / static_cast<float>(cols),
            static_cast<float>(rows - 1 - row) / static_cast<float>(rows),
            static_cast<float>(col + 1) / static_cast<float>(cols),
            static_cast<float>(rows - row) / static_cast<float>(rows)};
}

void pixelProjection(int w, int h) {
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

void drawQuads(const std::vector<Quad> &quads) {
    glEnable(GL_TEXTURE_2D);
    glBegin(GL_QUADS);
    for (const Quad &q : quads) {
        glTexCoord2f(q.tex.s0, q.tex.t0);
        glVertex2f(q.x0, q.y0);
        glTexCoord2f(q.tex.s1, q.tex.t0);
        glVertex2f(q.x1, q.y0);
        glTexCoord2f(q.tex.s1, q.tex.t1);
        glVertex2f(q.x1, q.y1);
        glTexCoord2f(q.tex.s0, q.tex.t1);
        glVertex2f(q.x0, q.y1);
    }
    glEnd();
}

std::vector<unsigned char> readFrame(int w, int h) {
    std::vector<unsigned char> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glFinish();
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

}  // namespace gltext
