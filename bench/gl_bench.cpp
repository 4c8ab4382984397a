// Text on real GL (Mesa, headless EGL): gridfont unbatched, gridfont in a
// batch and stb_easy_font drawing the same strings, in the same context and
// the same run, every frame finished with glFinish. Run once on llvmpipe and
// once with GALLIUM_NOOP=1 in the environment (Mesa's GL front end without
// the rasteriser: the CPU cost a hardware driver has); scripts/bench.sh does
// both. The contenders draw different things (textured cells against
// untextured bars): the times compare, the pixels do not.
#define GL_GLEXT_PROTOTYPES 1  // occlusion queries (GL 1.5), for the checks
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "gridfont.h"
#include "headless_gl.h"
#include "support/gl_count.h"
#include "support/report.h"
#include "support/rounds.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSize = 16;  // glyph cell, line pitch

// ---- the workloads ------------------------------------------------------------

// One fontDrawString: the pen (x, y) in window pixels, y up, at the bottom
// of the first line.
struct String {
    int x, y;
    std::string text;
};

struct Workload {
    const char *key;   // benchmark name part
    const char *what;  // for the tables
    std::vector<String> strings;
    bool shadow;
    int spacing;          // GRIDFONT_SPACING_*, set around gridfont's frame
    double goalLlvmpipe;  // batched / stb_easy_font, median
    double goalNoop;      // the same with GALLIUM_NOOP=1
};

// Words of ordinary prose, taken in a fixed pseudo-random order.
const char *const kWords[] = {
    "the",    "of",    "and",      "to",     "in",      "is",     "that",   "for",     "it",      "as",
    "with",   "was",   "on",       "be",     "at",      "by",     "this",   "from",    "or",      "an",
    "which",  "but",   "are",      "not",    "have",    "one",    "all",    "their",   "were",    "when",
    "frame",  "text",  "window",   "player", "health",  "score",  "level",  "loading", "network", "latency",
    "buffer", "queue", "texture",  "glyph",  "pixel",   "draw",   "shadow", "vertex",  "render",  "debug",
    "memory", "time",  "position", "speed",  "camera",  "light",  "value",  "config",  "option",  "status"};
constexpr unsigned kWordCount = sizeof kWords / sizeof kWords[0];

struct Random {
    unsigned s;
    unsigned next() {
        s = s * 1664525u + 1013904223u;
        return s >> 8;
    }
};

// `n` lines of exactly `length` characters cut from one stream of prose.
std::vector<std::string> proseLines(int n, size_t length) {
    Random r{2024};
    std::string all;
    while (all.size() < static_cast<size_t>(n) * length) {
        all += kWords[r.next() % kWordCount];
        all += r.next() % 9 == 0 ? ". " : " ";
    }
    std::vector<std::string> lines;
    for (int l = 0; l < n; ++l) lines.push_back(all.substr(static_cast<size_t>(l) * length, length));
    return lines;
}

std::vector<Workload> makeWorkloads() {
    const std::vector<std::string> lines = proseLines(12, 80);
    std::vector<String> w1;
    std::string joined;
    for (int l = 0; l < 12; ++l) {
        w1.push_back({0, kHeight - kSize * (l + 1), lines[l]});
        joined += (l ? "\n" : "") + lines[l];
    }
    // 200 labels of 8 characters on a 10 x 20 grid of 128 x 36 px slots.
    std::vector<String> w3;
    Random r{77};
    for (int i = 0; i < 200; ++i) {
        char label[16];
        std::snprintf(label, sizeof label, "%.4s %03u", kWords[30 + r.next() % 30], r.next() % 1000);
        std::string text = label;
        text.resize(8, ' ');
        w3.push_back({(i % 10) * 128, kHeight - 36 * (i / 10) - 26, text});
    }
    constexpr int kCell = GRIDFONT_SPACING_CELL, kProportional = GRIDFONT_SPACING_PROPORTIONAL;
    return {{"W1", "12 lines x 80, 12 calls", w1, false, kCell, 0.9, 0.5},
            {"W2", "the same, one 12-line call", {{0, kHeight - kSize, joined}}, false, kCell, 0.9, 0.5},
            {"W3", "200 labels of 8 characters", w3, false, kCell, 0.9, 0.5},
            {"W4", "W1 with shadow", w1, true, kCell, 1.0, 0.5},
            {"W1p", "W1 in PROPORTIONAL spacing", w1, false, kProportional, 0.9, 0.6}};
}

const std::vector<Workload> &workloads() {
    static const std::vector<Workload> w = makeWorkloads();
    return w;
}

// ---- the contenders ----------------------------------------------------------------

// As a host writes it: the size (and shadow) per string, since every string
// ends with the style reset; the spacing mode, a setting, once around the
// frame and put back after it, so that the other workloads find CELL.
void drawStrings(const Workload &w) {
    for (const String &s : w.strings) {
        fontSize(kSize);
        if (w.shadow) fontShadow();
        fontDrawString(s.x, s.y, "%s", s.text.c_str());
    }
}

void drawGridfont(const Workload &w) {
    fontSpacing(w.spacing);
    drawStrings(w);
    fontSpacing(GRIDFONT_SPACING_CELL);
}

void drawBatched(const Workload &w) {
    fontSpacing(w.spacing);
    fontBeginBatch();
    drawStrings(w);
    fontEndBatch();
    fontSpacing(GRIDFONT_SPACING_CELL);
}

// stb_easy_font as its documentation draws a string: print into a buffer,
// then one vertex array and glDrawArrays. Its units grow downwards and its
// lines are 12 apart; scaled by 16 / 12 its lines are gridfont's.
constexpr float kEasyScale = kSize / 12.0f;
char easyBuffer[1 << 20];  // the documentation's buffer, large enough for W2's 972 characters

void easyPrint(float x, float y, const std::string &text, float r, float g, float b) {
    const int quads =
        stb_easy_font_print(x, y, const_cast<char *>(text.c_str()), nullptr, easyBuffer, sizeof easyBuffer);
    glColor3f(r, g, b);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 16, easyBuffer);
    glDrawArrays(GL_QUADS, 0, quads * 4);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// The projection once per frame, then the strings; the shadow is a second,
// darker print 1 px right and 1 px up (as gridfont's), drawn first.
void drawEasyFont(const Workload &w) {
    GLint vp[4];
    glGetIntegerv(GL_VIEWPORT, vp);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, vp[2] / kEasyScale, vp[3] / kEasyScale, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    const float px = 1.0f / kEasyScale;
    for (const String &s : w.strings) {
        const float x = s.x * px, top = static_cast<float>(vp[3] - s.y - kSize) * px;
        if (w.shadow) easyPrint(x + px, top - px, s.text, 0.5f, 0.5f, 0.5f);
        easyPrint(x, top, s.text, 1.0f, 1.0f, 1.0f);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

struct Contender {
    const char *key;
    void (*draw)(const Workload &);
};
const Contender kContenders[] = {
    {"unbatched", drawGridfont}, {"batched", drawBatched}, {"stb_easy_font", drawEasyFont}};

// One frame of a contender: the workload's strings, then glFinish.
rounds::Contender frameOf(const Workload &w, const Contender &c) {
    return {[&w, &c] {
                c.draw(w);
                glFinish();
            },
            nullptr};
}

// A frame of one tiny untextured quad: with glFinish alone, what a frame
// costs whatever it draws.
void drawOneQuad() {
    static const GLfloat quad[] = {-0.5f, -0.5f, -0.49f, -0.5f, -0.49f, -0.49f, -0.5f, -0.49f};
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 0, quad);
    glDrawArrays(GL_QUADS, 0, 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glFinish();
}

// ---- the old screen: 640 x 480, 40 lines of 53 glyphs at size 12 ---------------

constexpr int kScreenW = 640, kScreenH = 480, kScreenSize = 12;
constexpr int kScreenCols = kScreenW / kScreenSize, kScreenLines = kScreenH / kScreenSize;
constexpr int kScreenGlyphs = kScreenCols * kScreenLines;

std::vector<std::string> screenText() {
    std::vector<std::string> lines;
    for (int l = 0; l < kScreenLines; ++l) {
        std::string s;
        for (int c = 0; c < kScreenCols; ++c) {
            const char ch = static_cast<char>(33 + (l * kScreenCols + c) % 94);
            s += ch == '\\' ? '/' : ch;
        }
        lines.push_back(s);
    }
    return lines;
}
const std::vector<std::string> &screenLines() {
    static const std::vector<std::string> l = screenText();
    return l;
}

void drawScreenGridfont() {
    for (int l = 0; l < kScreenLines; ++l) {
        fontDrawString(0, kScreenH - kScreenSize * (l + 1), "%s", screenLines()[l].c_str());
    }
}

// The whole screen into one buffer, one glDrawArrays, at stb_easy_font's
// own scale (lines 12 px apart).
void drawScreenEasyFont() {
    const int bufBytes = static_cast<int>(sizeof easyBuffer);
    int quads = 0;
    for (int l = 0; l < kScreenLines; ++l) {
        quads += stb_easy_font_print(0.0f, static_cast<float>(kScreenSize * l),
                                     const_cast<char *>(screenLines()[l].c_str()), nullptr, easyBuffer + quads * 64,
                                     bufBytes - quads * 64);
    }
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, kScreenW, kScreenH, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 16, easyBuffer);
    glDrawArrays(GL_QUADS, 0, quads * 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

// The screen in a 640 x 480 viewport of the larger surface.
template <void (*Draw)()>
void BM_Screen(benchmark::State &state) {
    glViewport(0, 0, kScreenW, kScreenH);
    for (auto _ : state) {
        Draw();
        glFinish();
    }
    glViewport(0, 0, kWidth, kHeight);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kScreenGlyphs);
}

// ---- checks before timing ----------------------------------------------------------

using Frame = std::vector<unsigned char>;

template <class F>
Frame pictureOf(F draw) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    draw();
    Frame px(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    if (glGetError() != GL_NO_ERROR) throw std::runtime_error("GL error while drawing");
    return px;
}

bool lit(const Frame &f, int x, int y) {
    const unsigned char *p = &f[(static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4];
    return (p[0] | p[1] | p[2]) != 0;
}

// The boxes the text of a workload may light: each line of each string, its
// cells at gridfont's pitch, 2 px more for the shadow. Every box must be lit
// by each contender, and nothing outside them.
struct Box {
    int x0, y0, x1, y1;  // half-open, window pixels
};
std::vector<Box> lineBoxes(const Workload &w) {
    std::vector<Box> boxes;
    for (const String &s : w.strings) {
        int y = s.y;
        size_t start = 0;
        for (;;) {
            const size_t end = s.text.find('\n', start);
            const size_t n = (end == std::string::npos ? s.text.size() : end) - start;
            boxes.push_back({s.x, y, s.x + static_cast<int>(n) * kSize + 2, y + kSize + 2});
            if (end == std::string::npos) break;
            start = end + 1;
            y -= kSize;
        }
    }
    return boxes;
}

// Lit pixels of a frame, checked against the boxes.
long checkCoverage(const Frame &f, const std::vector<Box> &boxes, const char *who, const Workload &w) {
    std::vector<unsigned char> inside(static_cast<size_t>(kWidth) * kHeight, 0);
    for (const Box &b : boxes) {
        long n = 0;
        for (int y = std::max(b.y0, 0); y < std::min(b.y1, kHeight); ++y)
            for (int x = std::max(b.x0, 0); x < std::min(b.x1, kWidth); ++x) {
                inside[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] = 1;
                n += lit(f, x, y);
            }
        if (n == 0) throw std::runtime_error(std::string(w.key) + ": " + who + " leaves a line of text dark");
    }
    long total = 0;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            if (!lit(f, x, y)) continue;
            ++total;
            if (!inside[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)]) {
                throw std::runtime_error(std::string(w.key) + ": " + who + " lights a pixel outside the text's lines");
            }
        }
    return total;
}

// How many quads the unbatched calls of a workload draw over each pixel:
// the same calls with every fragment adding one to the stencil buffer. The
// text pass leaves the stencil state as it finds it and tests no alpha, so
// every fragment of every quad counts, clear texels included.
std::vector<unsigned char> quadsOver(const Workload &w) {
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
    drawGridfont(w);
    glDisable(GL_STENCIL_TEST);
    std::vector<unsigned char> n(static_cast<size_t>(kWidth) * kHeight);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, n.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    if (glGetError() != GL_NO_ERROR) throw std::runtime_error("GL error while counting quads per pixel");
    return n;
}

// The batch's promise for a font with coverage: a pixel may differ from
// the unbatched picture by one level in a channel for each quad drawn over
// it, and a pixel no quad covers does not change at all.
struct BatchDifference {
    size_t pixels = 0;  // pixels that differ at all
    int largest = 0;    // the largest difference in a channel
    int under = 0;      // the most quads over a pixel that differs
    size_t covered = 0;  // pixels under a quad
    int most = 0;       // the most quads over any pixel
};

BatchDifference compareBatch(const Workload &w, const Frame &unbatched, const Frame &batched) {
    const std::vector<unsigned char> quads = quadsOver(w);
    BatchDifference d;
    for (size_t p = 0; p < quads.size(); ++p) {
        d.covered += quads[p] != 0;
        d.most = std::max(d.most, static_cast<int>(quads[p]));
        int most = 0;
        for (size_t k = 0; k < 4; ++k) {
            const int a = unbatched[4 * p + k], b = batched[4 * p + k];
            most = std::max(most, a > b ? a - b : b - a);
        }
        if (most == 0) continue;
        if (most > quads[p]) {
            const int x = static_cast<int>(p % kWidth), y = static_cast<int>(p / kWidth);
            throw std::runtime_error(std::string(w.key) + ": batched and unbatched differ by " + std::to_string(most) +
                                     " levels at (" + std::to_string(x) + ", " + std::to_string(y) + "), under " +
                                     std::to_string(quads[p]) + " quads");
        }
        ++d.pixels;
        d.largest = std::max(d.largest, most);
        d.under = std::max(d.under, static_cast<int>(quads[p]));
    }
    return d;
}

// A contender's picture of a workload, the quads it handed to GL and the
// fragments they made (an occlusion query: no depth or stencil test, so
// every fragment passes), which is what the rasteriser shades.
struct Drawn {
    Frame frame;
    long quads;
    long fragments;
};
template <class F>
Drawn drawnBy(F draw) {
    long quads = 0;
    GLuint query = 0, fragments = 0;
    glGenQueries(1, &query);
    Frame f = pictureOf([&] {
        glcount::reset();
        glBeginQuery(GL_SAMPLES_PASSED, query);
        draw();
        glEndQuery(GL_SAMPLES_PASSED);
        quads = glcount::counts().quads;
    });
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &fragments);
    glDeleteQueries(1, &query);
    return {std::move(f), quads, static_cast<long>(fragments)};
}

void checkWorkloads() {
    for (const Workload &w : workloads()) {
        const Drawn unbatched = drawnBy([&] { drawGridfont(w); });
        const Drawn batched = drawnBy([&] { drawBatched(w); });
        const Drawn easy = drawnBy([&] { drawEasyFont(w); });
        const BatchDifference diff = compareBatch(w, unbatched.frame, batched.frame);
        const std::vector<Box> boxes = lineBoxes(w);
        const long ours = checkCoverage(unbatched.frame, boxes, "gridfont", w);
        const long theirs = checkCoverage(easy.frame, boxes, "stb_easy_font", w);
        // Unbatched, every character is a whole cell (a space's clear one
        // too), once more under a shadow; the batch leaves out the clear
        // cells and cuts the others to their glyph's coverage.
        long cells = 0;
        for (const String &s : w.strings)
            for (char c : s.text) cells += c != '\n' ? (w.shadow ? 2 : 1) : 0;
        if (unbatched.quads != cells || batched.quads <= 0 || batched.quads > unbatched.quads) {
            throw std::runtime_error(std::string(w.key) + ": gridfont drew " + std::to_string(unbatched.quads) +
                                     " quads unbatched and " + std::to_string(batched.quads) + " batched, for " +
                                     std::to_string(cells) + " cells");
        }
        std::printf("check: %s (%s): batched = unbatched but for %zu pixels, by at most %d level(s) under at most "
                    "%d quad(s)\n"
                    "       (allowed: one level per quad over the pixel; %zu px under 1 to %d quads, none changed "
                    "elsewhere); %zu lines of text, each lit by both\n"
                    "       gridfont: %ld quads unbatched (whole %d x %d cells), %ld batched (%ld clear cells left "
                    "out), %ld px lit; stb_easy_font: %ld bars, %ld px lit\n"
                    "       fragments shaded: gridfont %ld unbatched, %ld batched; stb_easy_font %ld\n",
                    w.key, w.what, diff.pixels, diff.largest, diff.under, diff.covered, diff.most, boxes.size(),
                    unbatched.quads, kSize, kSize, batched.quads, unbatched.quads - batched.quads, ours, easy.quads,
                    theirs, unbatched.fragments, batched.fragments, easy.fragments);
    }
}

// ---- reporting -------------------------------------------------------------------

// The three contenders of each workload in interleaved rounds of one frame
// each, about `seconds` of rounds per workload; then the tables and the
// summary rows.
void measureWorkloads(const std::string &driver, bool noop, double seconds) {
    struct Result {
        const Workload *w;
        int rounds;
        std::vector<rounds::Times> t;  // unbatched, batched, stb_easy_font
    };
    std::vector<Result> results;
    for (const Workload &w : workloads()) {
        std::vector<rounds::Contender> frames;
        for (const Contender &c : kContenders) frames.push_back(frameOf(w, c));
        const int count = rounds::countFor(frames, seconds, 31, 2001);
        results.push_back({&w, count, rounds::run(frames, count)});
    }
    const std::vector<rounds::Times> floors =
        rounds::run({{[] { glFinish(); }, nullptr}, {drawOneQuad, nullptr}}, 1001);

    report::section(("Real GL, " + driver + ": 1280 x 720, 16-px glyphs, glFinish per frame; us per frame, "
                     "median and min over the rounds (each round one frame of each, in shuffled order)")
                        .c_str());
    std::printf("%-4s %-28s %6s %17s %17s %17s | %15s %15s\n", "", "", "", "unbatched", "batched", "stb_easy_font",
                "batched/stb", "unbatched/stb");
    std::printf("%-4s %-28s %6s %8s %8s %8s %8s %8s %8s | %7s %7s %7s %7s\n", "", "workload", "rounds", "median",
                "min", "median", "min", "median", "min", "median", "min", "median", "min");
    std::printf("%-4s %-28s %6d %8.1f %8.1f  (glFinish alone)\n", "-", "empty frame", 1001, floors[0].median / 1e3,
                floors[0].min / 1e3);
    std::printf("%-4s %-28s %6d %8.1f %8.1f  (one untextured quad from a vertex array, glFinish)\n", "-",
                "one-quad frame", 1001, floors[1].median / 1e3, floors[1].min / 1e3);
    for (const Result &r : results) {
        const rounds::Times &u = r.t[0], &b = r.t[1], &e = r.t[2];
        std::printf("%-4s %-28s %6d %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f | %7.3f %7.3f %7.3f %7.3f\n", r.w->key,
                    r.w->what, r.rounds, u.median / 1e3, u.min / 1e3, b.median / 1e3, b.min / 1e3, e.median / 1e3,
                    e.min / 1e3, b.median / e.median, b.min / e.min, u.median / e.median, u.min / e.min);
        const double goal = noop ? r.w->goalNoop : r.w->goalLlvmpipe;
        char target[16];
        std::snprintf(target, sizeof target, "<= %.2f", goal);
        const std::string head = "GL " + driver + " " + r.w->key + ": ";
        report::row(head + "batched / stb_easy_font, per frame", b.median / 1e3, e.median / 1e3, "us", target,
                    b.median / e.median <= goal);
        report::infoRow(head + "unbatched / stb_easy_font, per frame", u.median / 1e3, e.median / 1e3, "us");
    }
}

// Where a W1 frame goes, for the batch and stb_easy_font: its calls alone,
// and the glFinish after them alone, in rounds of their own. Each run
// starts from an idle GL (the frame before finished untimed). With
// GALLIUM_NOOP=1 the finish is Mesa handing what it has queued to its
// driver thread and waiting for it, a cost of every frame that now and then
// includes waking that thread (so the means tell its share, not the
// medians); on llvmpipe it is the fill as well.
void measureFrameSplit(const std::string &driver, double seconds) {
    const Workload &w = workloads().front();
    auto calls = [&w](const Contender &c) {
        return rounds::Contender{[&w, &c] { c.draw(w); }, [] { glFinish(); }};
    };
    auto finish = [&w](const Contender &c) {
        return rounds::Contender{[] { glFinish(); },
                                 [&w, &c] {
                                     glFinish();
                                     c.draw(w);
                                 }};
    };
    const Contender &batched = kContenders[1], &easy = kContenders[2];
    const std::vector<rounds::Contender> parts{calls(batched), finish(batched), calls(easy), finish(easy)};
    const int count = rounds::countFor(parts, seconds, 31, 2001);
    const std::vector<rounds::Times> t = rounds::run(parts, count);
    report::section(("Real GL, " + driver + ": a W1 frame in two parts, the calls and the glFinish after them, " +
                     std::to_string(count) + " rounds; us").c_str());
    std::printf("%-14s %26s %26s   %s\n", "", "calls: median min mean", "glFinish: median min mean",
                "glFinish / frame (means)");
    const char *names[] = {"batched", "stb_easy_font"};
    for (int k = 0; k < 2; ++k) {
        const rounds::Times &c = t[2 * k], &f = t[2 * k + 1];
        std::printf("%-14s %8.1f %8.1f %8.1f %8.1f %8.1f %8.1f   %.3f\n", names[k], c.median / 1e3, c.min / 1e3,
                    c.mean / 1e3, f.median / 1e3, f.min / 1e3, f.mean / 1e3, f.mean / (c.mean + f.mean));
        report::infoRow("GL " + driver + " W1 " + names[k] + ": glFinish / calls + glFinish, means", f.mean / 1e3,
                        (c.mean + f.mean) / 1e3, "us");
    }
    report::infoRow("GL " + driver + " W1: batched / stb_easy_font, the calls alone, medians", t[0].median / 1e3,
                    t[2].median / 1e3, "us");
}

// The cost of sampling the cell mipmaps: W1 batched (16-px glyphs from
// 32-texel cells) with the default font's texture made LINEAR and the same
// image made MIPMAP, in interleaved rounds. Only a rasteriser shows it.
void measureFilters(const std::string &driver, double seconds) {
    const Workload &w = workloads().front();
    const GLuint linear = font.texture;
    fontFilter(GRIDFONT_FILTER_MIPMAP);
    if (fontLoad(GRIDFONT_BENCH_DEFAULT_FONT) != GRIDFONT_OK) throw std::runtime_error("MIPMAP load failed");
    fontFilter(GRIDFONT_FILTER_LINEAR);
    const GLuint mipmapped = font.texture;
    auto frame = [&w](GLuint texture) {
        return rounds::Contender{[&w, texture] {
                                     font.texture = texture;
                                     drawBatched(w);
                                     glFinish();
                                 },
                                 nullptr};
    };
    const std::vector<rounds::Contender> frames{frame(linear), frame(mipmapped)};
    const int count = rounds::countFor(frames, seconds, 31, 2001);
    const std::vector<rounds::Times> t = rounds::run(frames, count);
    font.texture = linear;
    glDeleteTextures(1, &mipmapped);
    report::section(("Real GL, " + driver + ": W1 batched with the default font LINEAR and MIPMAP, " +
                     std::to_string(count) + " rounds; us per frame").c_str());
    std::printf("%-10s %8s %8s\n%-10s %8.1f %8.1f\n%-10s %8.1f %8.1f\n", "", "median", "min", "LINEAR",
                t[0].median / 1e3, t[0].min / 1e3, "MIPMAP", t[1].median / 1e3, t[1].min / 1e3);
    report::row("GL " + driver + " W1 batched: MIPMAP / LINEAR, per frame", t[1].median / 1e3, t[0].median / 1e3, "us",
                "<= 1.05", t[1].median <= 1.05 * t[0].median);
}

// W3's 200 labels batched, in one face or alternating between two kept
// faces (the default font loaded twice): each switch of texture ends a draw.
void measureFaces(const std::string &driver, bool noop, double seconds) {
    const Workload &w = workloads()[2];
    const GLuint firstTexture = font.texture;
    const int first = fontFaceKeep();
    if (fontLoad(GRIDFONT_BENCH_DEFAULT_FONT) != GRIDFONT_OK) throw std::runtime_error("second load failed");
    const GLuint secondTexture = font.texture;
    const int second = fontFaceKeep();
    if (first <= 0 || second <= 0) throw std::runtime_error("fontFaceKeep failed");
    auto frame = [&w, first, second](bool alternate) {
        return rounds::Contender{[&w, first, second, alternate] {
                                     fontFaceUse(first);
                                     fontBeginBatch();
                                     for (size_t i = 0; i < w.strings.size(); ++i) {
                                         const String &s = w.strings[i];
                                         if (alternate) fontFaceUse(i % 2 ? second : first);
                                         fontSize(kSize);
                                         fontDrawString(s.x, s.y, "%s", s.text.c_str());
                                     }
                                     fontEndBatch();
                                     glFinish();
                                 },
                                 nullptr};
    };
    const std::vector<rounds::Contender> frames{frame(false), frame(true)};
    const int count = rounds::countFor(frames, seconds, 31, 2001);
    const std::vector<rounds::Times> t = rounds::run(frames, count);
    fontFaceUse(first);
    fontFaceForget(first);
    fontFaceForget(second);
    glDeleteTextures(1, &secondTexture);
    font.texture = firstTexture;
    report::section(("Real GL, " + driver + ": W3 batched, one face or two alternating, " + std::to_string(count) +
                     " rounds; us per frame").c_str());
    std::printf("%-16s %8s %8s\n%-16s %8.1f %8.1f\n%-16s %8.1f %8.1f\n", "", "median", "min", "one face",
                t[0].median / 1e3, t[0].min / 1e3, "two alternating", t[1].median / 1e3, t[1].min / 1e3);
    const std::string figure = "GL " + driver + " W3 batched: two faces alternating / one face, per frame";
    if (noop) {
        report::row(figure, t[1].median / 1e3, t[0].median / 1e3, "us", "<= 1.30", t[1].median <= 1.30 * t[0].median);
    } else {
        report::infoRow(figure, t[1].median / 1e3, t[0].median / 1e3, "us");
    }
}

void reportScreen(const std::string &driver) {
    if (!report::ran("gl/screen/fontDrawString")) return;
    const double a = report::ns("gl/screen/fontDrawString"), b = report::ns("gl/screen/stb_easy_font");
    const double ga = kScreenGlyphs / (a * 1e-9), gb = kScreenGlyphs / (b * 1e-9);
    report::section(
        ("Real GL, " + driver + ": a 640 x 480 screen, 40 lines of 53 glyphs at size 12, glFinish per frame").c_str());
    std::printf("fontDrawString (one call per line): %.3g glyphs/s (%.0f us per screen)\n", ga, a / 1e3);
    std::printf("stb_easy_font (one vertex array):   %.3g glyphs/s (%.0f us per screen)\n", gb, b / 1e3);
    std::printf("ratio of glyph rates, ours / stb_easy_font: %.3f\n", ga / gb);
    report::infoRow("GL " + driver + " screen of text: glyph rate, ours / stb_easy_font", ga / 1e6, gb / 1e6,
                    "Mglyph/s");
}

// --profile=W1/batched (any workload and contender): draw only its frames,
// for `seconds` or, with --frames=N, exactly N frames, e.g. under perf or
// callgrind; no checks, no timing. Prints the quads one frame hands to GL.
int profileOnly(const std::string &which, double seconds, int frames) {
    for (const Workload &w : workloads()) {
        for (const Contender &c : kContenders) {
            if (which != std::string(w.key) + "/" + c.key) continue;
            const rounds::Contender frame = frameOf(w, c);
            const int count = frames > 0 ? frames : rounds::countFor({frame}, seconds, 1, 1000000);
            glcount::reset();
            for (int i = 0; i < count; ++i) frame.timed();
            const glcount::Counts n = glcount::counts();
            std::printf("profile: %d frames of %s; quads per frame: %.6g; draw calls per frame: %.6g\n", count,
                        which.c_str(), static_cast<double>(n.quads) / count, static_cast<double>(n.draws) / count);
            return 0;
        }
    }
    std::fprintf(stderr, "gridfont_bench_gl: no workload/contender %s\n", which.c_str());
    return 1;
}

// Takes --name=value out of argv (Google Benchmark rejects flags it does
// not know); empty when it is not there.
std::string takeOption(int &argc, char **argv, const char *name) {
    const size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], name, n) != 0 || argv[i][n] != '=') continue;
        std::string value = argv[i] + n + 1;
        for (int k = i; k < argc; ++k) argv[k] = argv[k + 1];  // argv[argc] is null
        --argc;
        return value;
    }
    return "";
}

}  // namespace

int main(int argc, char **argv) {
    try {
        const std::string profile = takeOption(argc, argv, "--profile");
        const std::string frames = takeOption(argc, argv, "--frames");
        const int frameCount = frames.empty() ? 0 : std::atoi(frames.c_str());
        if (!frames.empty() && (frameCount <= 0 || profile.empty())) {
            throw std::runtime_error("--frames=N takes a positive N, with --profile");
        }
        const char *noopEnv = std::getenv("GALLIUM_NOOP");
        const bool noop = noopEnv != nullptr && std::strcmp(noopEnv, "") != 0 && std::strcmp(noopEnv, "0") != 0;
        gridfont_common::HeadlessGL gl(kWidth, kHeight);
        if (!gl.ok()) throw std::runtime_error(std::string("no GL context: ") + gl.error());
        glViewport(0, 0, kWidth, kHeight);
        if (fontLoad(GRIDFONT_BENCH_DEFAULT_FONT) != GRIDFONT_OK) {
            throw std::runtime_error(std::string("fontLoad failed: ") + GRIDFONT_BENCH_DEFAULT_FONT);
        }
        const std::string renderer = reinterpret_cast<const char *>(glGetString(GL_RENDERER));
        const std::string driver = noop ? "GALLIUM_NOOP=1" : renderer.find("llvmpipe") != std::string::npos
                                                                 ? "llvmpipe"
                                                                 : renderer;
        const char *threads = std::getenv("LP_NUM_THREADS");
        std::printf("GL: %s, %s; GALLIUM_NOOP %s, LP_NUM_THREADS %s\n", renderer.c_str(),
                    reinterpret_cast<const char *>(glGetString(GL_VERSION)), noop ? "on" : "off",
                    threads != nullptr ? threads : "unset (one rasteriser thread per CPU)");
        std::printf("font: %s (8-bit, 16 x 16 cells of 32 px), CELL spacing but in W1p\n",
                    GRIDFONT_BENCH_DEFAULT_FONT);
        if (!profile.empty()) return profileOnly(profile, 5.0, frameCount);
        if (noop) {
            std::printf("check: skipped, nothing is drawn with GALLIUM_NOOP (the llvmpipe run makes it)\n");
        } else {
            checkWorkloads();
        }

        benchmark::RegisterBenchmark("gl/screen/fontDrawString", BM_Screen<drawScreenGridfont>)->UseRealTime();
        benchmark::RegisterBenchmark("gl/screen/stb_easy_font", BM_Screen<drawScreenEasyFont>)->UseRealTime();
        if (!report::runBenchmarks(argc, argv)) return 1;
        measureWorkloads(driver, noop, 2.0);
        measureFrameSplit(driver, 1.0);
        if (!noop) measureFilters(driver, 1.0);
        measureFaces(driver, noop, 1.0);
        reportScreen(driver);
        report::printSummary(("Summary: real GL (Mesa " + driver + ")").c_str());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "gridfont_bench_gl: %s\n", e.what());
        return 1;
    }
    return 0;
}
