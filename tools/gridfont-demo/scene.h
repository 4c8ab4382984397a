// The host's own 3-D scene: a checkered floor and shaded cubes, lit by one
// directional light, in a perspective projection with the depth test on.
#ifndef GRIDFONT_DEMO_SCENE_H
#define GRIDFONT_DEMO_SCENE_H

namespace gridfont_demo {

struct Cube {
    float x, y, z;   // centre, world units
    float half;      // half the edge length
    float yawDeg;    // turn about the vertical axis
    float r, g, b;   // material colour
};

struct Point2 {
    int x, y;  // picture pixels, origin top-left
};

// Viewport, clear, projection, camera, light and depth test: the state the
// host keeps for its scene and expects to find again after text is drawn.
void beginScene(int width, int height);
void drawFloor();
void drawCube(const Cube &cube);

// Centre of one face of the cube, by outward normal before the yaw
// (e.g. 0,0,1 for the front), projected to picture pixels.
Point2 faceCentre(const Cube &cube, float nx, float ny, float nz, int pictureHeight);

}  // namespace gridfont_demo

#endif
