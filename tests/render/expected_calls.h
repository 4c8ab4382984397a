// Expected GL calls written as the tracer prints them, so a mismatch shows
// up as a readable diff of two call lists.
#ifndef GRIDFONT_TESTS_RENDER_EXPECTED_CALLS_H
#define GRIDFONT_TESTS_RENDER_EXPECTED_CALLS_H

#include <initializer_list>
#include <string>
#include <vector>

#include "gltrace.h"

namespace render_test {

inline std::string call(const char *name, std::initializer_list<double> args = {}) {
    gltrace::Call c;
    c.name = name;
    c.args.assign(args.begin(), args.end());
    return c.line();
}

// The lines of the recorded calls whose name is `name`.
inline std::vector<std::string> linesOf(const std::string &name) {
    std::vector<std::string> out;
    for (const gltrace::Call &c : gltrace::callsOf(name)) out.push_back(c.line());
    return out;
}

}  // namespace render_test

#endif
