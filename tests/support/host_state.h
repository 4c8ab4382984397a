// The host's GL state as the tests look at it.
//
// HostState is the part drawing switches and puts back: what the text state
// sets (fontSetModes) and the viewport the draw reads. It is plain data: the
// GL tests set it on the live context and read it back, the fuzz targets'
// recording GL keeps its emulated context in it. Its defaults are GL's
// initial state on the tests' 640 x 480 context.
//
// HostSnapshot is the wide view for before/after comparisons on the live
// context: every value of a fixed list of queries (integer state, the
// capabilities, the three matrices, the texture environment), by name.
#ifndef GRIDFONT_SUPPORT_HOST_STATE_H
#define GRIDFONT_SUPPORT_HOST_STATE_H

#include <GL/gl.h>

#include <iosfwd>
#include <string>
#include <vector>

namespace gridfont_support {

struct HostState {
    GLint polygonFront = GL_FILL;
    GLint polygonBack = GL_FILL;
    bool texture2D = false;
    bool depthTest = false;
    bool lighting = false;
    bool scissorTest = false;
    bool blend = false;
    bool cullFace = false;
    GLint blendSrc = GL_ONE;
    GLint blendDst = GL_ZERO;
    GLint matrixMode = GL_MODELVIEW;
    GLint viewport[4] = {0, 0, 640, 480};

    bool operator==(const HostState &o) const {
        return polygonFront == o.polygonFront && polygonBack == o.polygonBack && texture2D == o.texture2D &&
               depthTest == o.depthTest && lighting == o.lighting && scissorTest == o.scissorTest &&
               blend == o.blend && cullFace == o.cullFace && blendSrc == o.blendSrc && blendDst == o.blendDst &&
               matrixMode == o.matrixMode && viewport[0] == o.viewport[0] && viewport[1] == o.viewport[1] &&
               viewport[2] == o.viewport[2] && viewport[3] == o.viewport[3];
    }
    bool operator!=(const HostState &o) const { return !(*this == o); }
};

// The field of `s` that holds capability `cap`, or null for one HostState
// does not keep.
inline bool *capabilityIn(HostState &s, GLenum cap) {
    switch (cap) {
        case GL_TEXTURE_2D: return &s.texture2D;
        case GL_DEPTH_TEST: return &s.depthTest;
        case GL_LIGHTING: return &s.lighting;
        case GL_SCISSOR_TEST: return &s.scissorTest;
        case GL_BLEND: return &s.blend;
        case GL_CULL_FACE: return &s.cullFace;
        default: return nullptr;
    }
}

// Enums by name.
std::ostream &operator<<(std::ostream &os, const HostState &s);

struct StateValue {
    std::string name;       // "GL_POLYGON_MODE"
    std::vector<double> v;  // what GL answered, every value of it
};
using HostSnapshot = std::vector<StateValue>;

// ---- On the live context, outside any recording -------------------------

// Sets every field of `s`.
void applyHostState(const HostState &s);
// The fields of HostState, taken from a snapshot.
HostState readHostState();
HostSnapshot snapshotHostState();
// One line per value that differs, enums by name; empty when none does.
std::string differences(const HostSnapshot &before, const HostSnapshot &after);
// Every matrix stack back to one level, its top the identity, and the
// matrix mode model-view.
void resetMatrixStacks();

}  // namespace gridfont_support

#endif
