// Drawn text read back out of a GL trace: the glyph quads with their
// corners, texture coordinates and edge colours, the glyph positions most
// expectations take, and the scissor boxes. A quad's cell is found through
// the current glyph map, so the map must be one that tells the 256 cells
// apart (any accepted grid does).
#ifndef GRIDFONT_SUPPORT_TRACE_QUADS_H
#define GRIDFONT_SUPPORT_TRACE_QUADS_H

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "gltrace.h"
#include "gridfont.h"

namespace gridfont_support {

// Bits of a float, for exact comparisons that also hold for -0.0 and NaN.
inline std::uint32_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}
using ColorBits = std::array<std::uint32_t, 4>;
inline ColorBits bitsOf(const Color4f &c) { return {bitsOf(c.r), bitsOf(c.g), bitsOf(c.b), bitsOf(c.a)}; }
inline ColorBits bitsOf(float r, float g, float b, float a) { return {bitsOf(r), bitsOf(g), bitsOf(b), bitsOf(a)}; }

// One glyph quad as the trace shows it.
struct Quad {
    std::array<std::array<int, 2>, 4> xy{};    // the corners, in drawing order
    std::array<std::array<float, 2>, 4> uv{};  // their texture coordinates
    ColorBits lower{};                         // colour of the first two corners
    ColorBits upper{};                         // colour of the last two
    // Read off the corners:
    int code = -1;     // the cell whose lower-left texture corner came first
    int x = 0, y = 0;  // first (lower-left) corner
    int width = 0;     // second corner x minus first
    int height = 0;    // third corner y minus first
    int slant = 0;     // fourth corner x minus first
};

inline std::ostream &operator<<(std::ostream &os, const Quad &q) {
    os << "quad";
    for (const auto &p : q.xy) os << " (" << p[0] << "," << p[1] << ")";
    return os;
}

// The cell whose origin in the current glyph map is (u, v), or -1.
inline int cellOf(double u, double v) {
    for (int c = 0; c < 256; ++c)
        if (static_cast<double>(tPoints[c].u) == u && static_cast<double>(tPoints[c].v) == v) return c;
    return -1;
}

// Fills in what is read off the corners.
inline void readCorners(Quad &q) {
    // Differences are taken as the library's 32-bit sums wrap.
    auto diff = [](int a, int b) {
        return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
    };
    q.code = cellOf(q.uv[0][0], q.uv[0][1]);
    q.x = q.xy[0][0];
    q.y = q.xy[0][1];
    q.width = diff(q.xy[1][0], q.x);
    q.height = diff(q.xy[2][1], q.y);
    q.slant = diff(q.xy[3][0], q.x);
}

// The glyph quads of a trace, in drawing order. A glyph drawn in immediate
// mode is glColor4fv (lower edge), glBegin(GL_QUADS), (glTexCoord2f,
// glVertex2i) x 2, glColor4fv (upper edge), (glTexCoord2f, glVertex2i) x 2,
// glEnd; other calls outside a quad are skipped. A quad that breaks that
// layout is a test failure and ends the reading.
inline std::vector<Quad> quadsOf(const std::vector<gltrace::Call> &calls) {
    std::vector<Quad> quads;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        // Quads drawn from vertex arrays (glDrawArrays(GL_QUADS, ...)) would
        // be read here, from the arrays last set, and finished by readCorners.
        if (calls[i].name != "glBegin") continue;
        const std::size_t need = 11;  // glBegin .. glEnd
        if (i == 0 || calls[i - 1].name != "glColor4fv" || calls[i - 1].args.size() != 4 ||
            i + need > calls.size()) {
            ADD_FAILURE() << "glBegin at #" << i << " is not framed as a glyph quad\n" << gltrace::format(calls);
            return quads;
        }
        static const char *const kLayout[need] = {
            "glBegin",      "glTexCoord2f", "glVertex2i",   "glTexCoord2f",
            "glVertex2i",   "glColor4fv",   "glTexCoord2f", "glVertex2i",
            "glTexCoord2f", "glVertex2i",   "glEnd"};
        static const std::size_t kArgs[need] = {1, 2, 2, 2, 2, 4, 2, 2, 2, 2, 0};
        for (std::size_t k = 0; k < need; ++k) {
            if (calls[i + k].name != kLayout[k] || calls[i + k].args.size() != kArgs[k]) {
                ADD_FAILURE() << "call #" << i + k << " is " << calls[i + k].line() << ", expected " << kLayout[k]
                              << "\n" << gltrace::format(calls);
                return quads;
            }
        }
        if (calls[i].args[0] != GL_QUADS) {
            ADD_FAILURE() << "call #" << i << " is " << calls[i].line();
            return quads;
        }
        Quad q;
        for (int c = 0; c < 4; ++c) {
            q.lower[c] = bitsOf(static_cast<float>(calls[i - 1].args[c]));
            q.upper[c] = bitsOf(static_cast<float>(calls[i + 5].args[c]));
        }
        static const std::size_t kTex[4] = {1, 3, 6, 8};
        for (int corner = 0; corner < 4; ++corner) {
            const gltrace::Call &t = calls[i + kTex[corner]];
            const gltrace::Call &v = calls[i + kTex[corner] + 1];
            q.uv[corner] = {static_cast<float>(t.args[0]), static_cast<float>(t.args[1])};
            q.xy[corner] = {static_cast<int>(v.args[0]), static_cast<int>(v.args[1])};
        }
        readCorners(q);
        quads.push_back(q);
        i += need - 1;
    }
    return quads;
}

// A glyph position, the shape most expectations take.
struct Placed {
    int code;
    int x, y;
    bool operator==(const Placed &o) const { return code == o.code && x == o.x && y == o.y; }
};

inline std::ostream &operator<<(std::ostream &os, const Placed &p) {
    os << '{';
    if (p.code > 32 && p.code < 127)
        os << '\'' << static_cast<char>(p.code) << '\'';
    else
        os << p.code;
    return os << " @" << p.x << ',' << p.y << '}';
}

inline std::vector<Placed> placedOf(const std::vector<Quad> &quads) {
    std::vector<Placed> out;
    for (const Quad &q : quads) out.push_back({q.code, q.x, q.y});
    return out;
}
inline std::vector<Placed> placedOf(const std::vector<gltrace::Call> &calls) { return placedOf(quadsOf(calls)); }

// Glyphs laid out one cell apart from (x, y) on one line: "abc" at 0, 12, 24.
inline std::vector<Placed> row(const std::string &text, int x, int y, int size = 12) {
    std::vector<Placed> out;
    for (unsigned char ch : text) {
        out.push_back({ch, x, y});
        x += size;
    }
    return out;
}

inline std::vector<Placed> operator+(std::vector<Placed> a, const std::vector<Placed> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The arguments of every glScissor call, in order.
inline std::vector<std::array<int, 4>> scissorsOf(const std::vector<gltrace::Call> &calls) {
    std::vector<std::array<int, 4>> boxes;
    for (const gltrace::Call &c : calls)
        if (c.name == "glScissor")
            boxes.push_back({static_cast<int>(c.args[0]), static_cast<int>(c.args[1]),
                             static_cast<int>(c.args[2]), static_cast<int>(c.args[3])});
    return boxes;
}

}  // namespace gridfont_support

#endif
