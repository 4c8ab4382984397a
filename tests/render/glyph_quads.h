// Glyph quads read back from a GL trace: every glBegin(GL_QUADS) ... glEnd
// block together with the two glColor4fv calls that frame its lower and
// upper edge.
#ifndef GRIDFONT_TESTS_RENDER_GLYPH_QUADS_H
#define GRIDFONT_TESTS_RENDER_GLYPH_QUADS_H

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "gltrace.h"
#include "gridfont.h"

namespace render_test {

struct Quad {
    std::array<float, 4> lower{};           // glColor4fv before glBegin
    std::array<float, 4> upper{};           // glColor4fv between corners 2 and 3
    std::array<std::array<int, 2>, 4> xy{};   // glVertex2i, in emission order
    std::array<std::array<float, 2>, 4> uv{}; // glTexCoord2f, in emission order
};

inline std::array<float, 4> rgba(const Color4f &c) { return {c.r, c.g, c.b, c.a}; }

inline std::ostream &operator<<(std::ostream &os, const Quad &q) {
    os << "quad";
    for (const auto &p : q.xy) os << " (" << p[0] << "," << p[1] << ")";
    return os;
}

// Parses the trace into quads. The layout of each quad must be exactly
// glColor4fv, glBegin(GL_QUADS), (glTexCoord2f, glVertex2i) x 2, glColor4fv,
// (glTexCoord2f, glVertex2i) x 2, glEnd; calls outside a quad other than a
// quad's leading glColor4fv are skipped. A broken layout is a test failure.
inline std::vector<Quad> quadsOf(const std::vector<gltrace::Call> &calls) {
    std::vector<Quad> quads;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].name != "glBegin") continue;
        const std::size_t need = 11;  // glBegin .. glEnd
        if (i == 0 || calls[i - 1].name != "glColor4fv" || i + need > calls.size()) {
            ADD_FAILURE() << "glBegin at #" << i << " is not framed as a glyph quad\n"
                          << gltrace::format(calls);
            return quads;
        }
        static const char *const kLayout[need] = {
            "glBegin",      "glTexCoord2f", "glVertex2i",   "glTexCoord2f",
            "glVertex2i",   "glColor4fv",   "glTexCoord2f", "glVertex2i",
            "glTexCoord2f", "glVertex2i",   "glEnd"};
        for (std::size_t k = 0; k < need; ++k) {
            if (calls[i + k].name != kLayout[k]) {
                ADD_FAILURE() << "call #" << i + k << " is " << calls[i + k].line() << ", expected "
                              << kLayout[k] << "\n" << gltrace::format(calls);
                return quads;
            }
        }
        if (calls[i].args.size() != 1 || calls[i].args[0] != GL_QUADS) {
            ADD_FAILURE() << "call #" << i << " is " << calls[i].line();
            return quads;
        }
        Quad q;
        for (int c = 0; c < 4; ++c) {
            q.lower[c] = static_cast<float>(calls[i - 1].args.at(c));
            q.upper[c] = static_cast<float>(calls[i + 5].args.at(c));
        }
        static const std::size_t kTex[4] = {1, 3, 6, 8};
        for (int corner = 0; corner < 4; ++corner) {
            const gltrace::Call &t = calls[i + kTex[corner]];
            const gltrace::Call &v = calls[i + kTex[corner] + 1];
            q.uv[corner] = {static_cast<float>(t.args.at(0)), static_cast<float>(t.args.at(1))};
            q.xy[corner] = {static_cast<int>(v.args.at(0)), static_cast<int>(v.args.at(1))};
        }
        quads.push_back(q);
        i += need - 1;
    }
    return quads;
}

}  // namespace render_test

#endif
