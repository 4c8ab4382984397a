// The do-nothing GL of the CPU benchmarks. The executable defines every gl*
// entry point libgridfont uses as an empty, out-of-line function and exports
// it, so the library binds to these at load time and each call is a real
// call that costs what a call costs, and nothing more.
//
// A recorder can be switched on to capture the calls with their arguments;
// it is used once at start-up to check that a hand-written reference loop
// issues exactly the calls the library issues. While it is off each stub
// pays one predictable branch.
#ifndef GRIDFONT_BENCH_NULL_GL_H
#define GRIDFONT_BENCH_NULL_GL_H

#include <cstdint>
#include <string>
#include <vector>

namespace nullgl {

// One GL call: the function's name and its arguments, floats and doubles
// as their bit patterns so that comparisons are exact.
struct Call {
    const char *fn;
    uint64_t args[9];
    int argc;
    bool operator==(const Call &o) const;
};

// Starts and stops recording; stop() hands back what was recorded.
void startRecording();
std::vector<Call> stopRecording();
std::string describe(const Call &c);

// What the stubs report for glGetIntegerv(GL_VIEWPORT).
void setViewport(int x, int y, int w, int h);

// The state the stubs pretend the host has: everything glIsEnabled asks
// about is off, both polygon faces are filled, the matrix mode is model-view,
// the blend function is GL_ONE, GL_ZERO and the texture environment
// GL_MODULATE. glGetString answers null, which the library reads as GL 1.1.
constexpr int kBlendSrc = 1;  // GL_ONE
constexpr int kBlendDst = 0;  // GL_ZERO

}  // namespace nullgl

#endif
