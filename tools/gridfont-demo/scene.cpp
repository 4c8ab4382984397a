/*
 * Draws a lit scene through OpenGL's fixed-function pipeline and finds where a cube face lands in
 * the picture. beginScene loads the matrices, light and render state that the drawing calls depend
 * on, so it comes first in a frame. faceCentre reads the matrices and viewport back from the GL,
 * so call it while they are still the scene's.
 */
#include "scene.h"

#include <GL/gl.h>

#include <cmath>

namespace gridfont_demo {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kFloorY = -1.0f;

// Faces of a unit cube: outward normal, then four corners counter-clockwise
// seen from outside.
struct Face {
    float n[3];
    float v[4][3];
};
constexpr Face kFaces[6] = {
    {{0, 0, 1}, {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}},
    {{0, 0, -1}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
    {{1, 0, 0}, {{1, -1, 1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}}},
    {{-1, 0, 0}, {{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}},
    {{0, 1, 0}, {{-1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, -1}}},
    {{0, -1, 0}, {{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}},
};

// Dividing by 360 instead of 180 halves the angle as it becomes radians: 45 degrees gives
// tan(22.5°), so top is about 0.414 at zNear 1. glFrustum multiplies the current matrix, hence the
// identity loaded beforehand.
void perspective(double fovyDeg, double aspect, double zNear, double zFar) {
    const double top = zNear * std::tan(fovyDeg * kPi / 360.0);
    glFrustum(-top * aspect, top * aspect, -top, top, zNear, zFar);
}

// The camera: back, a little up, looking slightly down.
void loadCamera() {
    // The call issued last acts on points first: the world is tilted about its origin, then pushed
    // 9 units away.
    glLoadIdentity();
    glTranslatef(0.0f, -0.4f, -9.0f);
    glRotatef(14.0f, 1.0f, 0.0f, 0.0f);
}

// Matrices are column-major as the GL returns them, so a row's elements lie four apart.
void multiply(const double m[16], const double in[4], double out[4]) {
    for (int row = 0; row < 4; ++row) {
        out[row] = m[row] * in[0] + m[4 + row] * in[1] + m[8 + row] * in[2] + m[12 + row] * in[3];
    }
}

}  // namespace

void beginScene(int width, int height) {
    glViewport(0, 0, width, height);
    glClearColor(0.07f, 0.09f, 0.14f, 1.0f);
    glClearDepth(1.0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The height must not be zero. The floor lies roughly 5 to 29 units deep in eye space, well
    // within the 1 to 60 range.
    perspective(45.0, static_cast<double>(width) / height, 1.0, 60.0);
    glMatrixMode(GL_MODELVIEW);
    loadCamera();

    // The light is placed after the camera so that it stays fixed in the
    // world: from the upper left, in front of the scene.
    const GLfloat lightDir[4] = {-0.6f, 0.8f, 0.6f, 0.0f};
    const GLfloat ambient[4] = {0.22f, 0.22f, 0.25f, 1.0f};
    const GLfloat diffuse[4] = {0.85f, 0.85f, 0.8f, 1.0f};
    glLightfv(GL_LIGHT0, GL_POSITION, lightDir);
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glEnable(GL_LIGHT0);
    glEnable(GL_LIGHTING);
    // Lets glColor3f set the material; with lighting on, the colours would otherwise have no
    // effect.
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    // drawCube's glScalef also changes the length of the normals, which would skew the shading.
    glEnable(GL_NORMALIZE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glShadeModel(GL_SMOOTH);
}

void drawFloor() {
    constexpr int kTiles = 16;
    constexpr float kTile = 1.5f;
    glNormal3f(0.0f, 1.0f, 0.0f);
    glBegin(GL_QUADS);
    for (int i = 0; i < kTiles; ++i) {
        for (int j = 0; j < kTiles; ++j) {
            const float shade = (i + j) % 2 == 0 ? 0.42f : 0.30f;
            glColor3f(shade, shade, shade * 1.08f);
            // Columns are centred on x = 0, from -12 to 12; rows run from z = 4 back to -20.
            const float x0 = (static_cast<float>(i) - kTiles / 2) * kTile;
            const float z0 = -static_cast<float>(j) * kTile + 4.0f;
            glVertex3f(x0, kFloorY, z0);
            glVertex3f(x0 + kTile, kFloorY, z0);
            glVertex3f(x0 + kTile, kFloorY, z0 - kTile);
            glVertex3f(x0, kFloorY, z0 - kTile);
        }
    }
    glEnd();
}

void drawCube(const Cube &c) {
    // The push and pop leave the camera matrix as it was for the next cube and for faceCentre.
    glPushMatrix();
    glTranslatef(c.x, c.y, c.z);
    glRotatef(c.yawDeg, 0.0f, 1.0f, 0.0f);
    glScalef(c.half, c.half, c.half);
    glColor3f(c.r, c.g, c.b);
    glBegin(GL_QUADS);
    for (const Face &f : kFaces) {
        glNormal3fv(f.n);
        for (const auto &v : f.v) glVertex3fv(v);
    }
    glEnd();
    glPopMatrix();
}

Point2 faceCentre(const Cube &c, float nx, float ny, float nz, int pictureHeight) {
    // The same transform as drawCube, done on the CPU.
    const double yaw = c.yawDeg * kPi / 180.0;
    // The cube spans -1 to 1, so a face's normal is also its centre. With a yaw of 90, (0,0,1)
    // moves to +x.
    const double px = c.half * (nx * std::cos(yaw) + nz * std::sin(yaw));
    const double pz = c.half * (-nx * std::sin(yaw) + nz * std::cos(yaw));
    const double world[4] = {c.x + px, c.y + c.half * ny, c.z + pz, 1.0};

    double model[16], proj[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, viewport);
    double eye[4], clip[4];
    multiply(model, world, eye);
    multiply(proj, eye, clip);
    const double ndcX = clip[0] / clip[3];
    const double ndcY = clip[1] / clip[3];
    const double winX = viewport[0] + (ndcX + 1.0) * 0.5 * viewport[2];
    const double winY = viewport[1] + (ndcY + 1.0) * 0.5 * viewport[3];
    // GL windows count rows from the bottom: row 0 becomes pictureHeight - 1. The point may fall
    // outside the picture.
    return Point2{static_cast<int>(std::floor(winX)), pictureHeight - 1 - static_cast<int>(std::floor(winY))};
}

}  // namespace gridfont_demo
