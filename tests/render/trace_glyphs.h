// Reading drawn text back out of a GL trace: every glBegin/glEnd pair is one
// glyph quad, identified by its first texture coordinate and placed by its
// first vertex. The glyph map must be one that tells the 256 cells apart
// (any accepted grid does).
#ifndef GRIDFONT_TESTS_RENDER_TRACE_GLYPHS_H
#define GRIDFONT_TESTS_RENDER_TRACE_GLYPHS_H

#include <array>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "gltrace.h"
#include "gridfont.h"

namespace strings_test {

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
    int code = -1;       // the cell whose lower-left texture corner came first
    int x = 0, y = 0;    // first (lower-left) vertex
    int width = 0;       // second vertex x minus first
    int height = 0;      // third vertex y minus first
    int slant = 0;       // fourth vertex x minus first
    ColorBits lower{};   // colour before glBegin
    ColorBits upper{};   // colour between the second and third vertex
};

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

inline int cellOf(double u, double v) {
    for (int c = 0; c < 256; ++c)
        if (static_cast<double>(tPoints[c].u) == u && static_cast<double>(tPoints[c].v) == v) return c;
    return -1;
}

inline ColorBits colorArgs(const gltrace::Call &call) {
    ColorBits b{};
    for (std::size_t i = 0; i < 4 && i < call.args.size(); ++i) b[i] = bitsOf(static_cast<float>(call.args[i]));
    return b;
}

inline std::vector<Quad> quadsOf(const std::vector<gltrace::Call> &calls) {
    std::vector<Quad> quads;
    ColorBits lastColor{};
    bool inQuad = false;
    int vertex = 0, texCoord = 0;
    Quad q;
    for (const gltrace::Call &c : calls) {
        if (c.name == "glColor4fv") {
            lastColor = colorArgs(c);
            if (inQuad) q.upper = lastColor;
        } else if (c.name == "glBegin") {
            q = Quad();
            q.lower = q.upper = lastColor;
            inQuad = true;
            vertex = texCoord = 0;
        } else if (c.name == "glTexCoord2f" && inQuad) {
            if (texCoord++ == 0) q.code = cellOf(c.args[0], c.args[1]);
        } else if (c.name == "glVertex2i" && inQuad) {
            const int vx = static_cast<int>(c.args[0]), vy = static_cast<int>(c.args[1]);
            // Differences are taken as the library's 32-bit sums wrap.
            auto diff = [](int a, int b) {
                return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
            };
            switch (vertex++) {
                case 0: q.x = vx; q.y = vy; break;
                case 1: q.width = diff(vx, q.x); break;
                case 2: q.height = diff(vy, q.y); break;
                case 3: q.slant = diff(vx, q.x); break;
                default: break;
            }
        } else if (c.name == "glEnd" && inQuad) {
            quads.push_back(q);
            inQuad = false;
        }
    }
    return quads;
}

inline std::vector<Placed> placedOf(const std::vector<Quad> &quads) {
    std::vector<Placed> out;
    for (const Quad &q : quads) out.push_back({q.code, q.x, q.y});
    return out;
}
inline std::vector<Placed> placedOf(const std::vector<gltrace::Call> &calls) { return placedOf(quadsOf(calls)); }

// The arguments of every glScissor call, in order.
inline std::vector<std::array<int, 4>> scissorsOf(const std::vector<gltrace::Call> &calls) {
    std::vector<std::array<int, 4>> boxes;
    for (const gltrace::Call &c : calls)
        if (c.name == "glScissor")
            boxes.push_back({static_cast<int>(c.args[0]), static_cast<int>(c.args[1]),
                             static_cast<int>(c.args[2]), static_cast<int>(c.args[3])});
    return boxes;
}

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

}  // namespace strings_test

#endif
