// A host without a name clash: the first gridfont call of the process,
// which checks the exported objects' names, makes exactly the GL calls the
// same call makes later. This executable holds this one test, so that its
// first call is the process's first (the fixture reads the objects
// directly, without a call).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl_fixture.h"
#include "gltrace.h"
#include "gridfont.h"

namespace {

class FirstCallTest : public gridfont_support::GLTest {};

std::vector<std::string> callsOfADraw() {
    gltrace::Scope trace;
    fontSize(20);
    fontColor(1.0f, 0.5f, 0.0f);
    fontDrawString(10, 10, "first %d", 1);
    return gltrace::lines();
}

TEST_F(FirstCallTest, MakesTheGLCallsOfEveryLaterCall) {
    const std::vector<std::string> first = callsOfADraw();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, callsOfADraw());
}

}  // namespace
