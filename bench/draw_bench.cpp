// Drawing with a do-nothing GL: what fontDrawString costs per glyph on the
// CPU, against a hand-written loop that makes exactly the same GL calls with
// the same arguments, how that cost scales with text length and size, what
// the spacing modes and the batch scope change, all with the default font.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <stb/stb_easy_font.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench.h"
#include "gridfont.h"
#include "floor_draw.h"
#include "support/alloc_count.h"
#include "support/null_gl.h"
#include "support/report.h"
#include "support/rounds.h"

namespace {

constexpr int kGlyphs = 1000;
constexpr int kSize = 12;
constexpr int kPenX = 0;
constexpr int kPenY = 100;
// The region case: 50 cells wide, 20 lines high, so the 1000 glyphs fill
// it exactly and every one is drawn.
constexpr int kRegionW = 50 * kSize;
constexpr int kRegionH = 20 * kSize;

// Printable ASCII without the backslash, which would start markup.
std::string plainText(size_t n) {
    std::string s;
    for (size_t i = 0; s.size() < n; ++i) {
        const char c = static_cast<char>(33 + i % 94);
        if (c != '\\') s += c;
    }
    return s;
}

const std::string &plainLine() {
    static const std::string s = plainText(kGlyphs);
    return s;
}

// 1000 glyphs with bold on from the start, a colour change after 250,
// italics on after 500 and off after 750: 1020 bytes, under the 1022 limit.
const char *const kColorToken = "\\c(255 0 0)";
const std::string &markupLine() {
    static const std::string s = [] {
        const std::string g = plainText(kGlyphs);
        return "\\b+" + g.substr(0, 250) + kColorToken + g.substr(250, 250) + "\\i+" + g.substr(500, 250) +
               "\\i-" + g.substr(750);
    }();
    return s;
}

// ---- the three cases as a host writes them ---------------------------------

void drawPlain() { fontDrawString(kPenX, kPenY, "%s", plainLine().c_str()); }
void drawMarkup() {
    fontShadow();
    fontDrawString(kPenX, kPenY, "%s", markupLine().c_str());
}
void drawRegion() {
    fontRegion(0, kRegionH, kRegionW, kRegionH);  // top-left (0, 240): region bottom at 0
    fontDrawString(kPenX, kPenY, "%s", plainLine().c_str());
}

// ---- the floor, in the executable and in a shared object ----------------------

const floordraw::Layout kLayout{kPenX, kPenY, kSize, kRegionW, kRegionH};

struct FloorCase {
    const char *where;  // benchmark name part
    const floordraw::Floor *f;
};
std::vector<FloorCase> floors() {
    return {{"floor", &floorInExecutable()}, {"floor_dso", gridfontBenchFloorInSharedObject()}};
}

// ---- checks before timing ----------------------------------------------------------

template <class A, class B>
void checkSameCalls(const char *what, A ours, B floor, size_t expectQuads) {
    nullgl::startRecording();
    ours();
    const std::vector<nullgl::Call> a = nullgl::stopRecording();
    nullgl::startRecording();
    floor();
    const std::vector<nullgl::Call> b = nullgl::stopRecording();
    size_t quads = 0;
    for (const nullgl::Call &c : a) quads += std::string(c.fn) == "glBegin";
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        if (i >= a.size() || i >= b.size() || !(a[i] == b[i])) {
            throw std::runtime_error(std::string("floor for '") + what + "' differs from the library at call " +
                                     std::to_string(i) + ": library " +
                                     (i < a.size() ? nullgl::describe(a[i]) : "(end)") + ", floor " +
                                     (i < b.size() ? nullgl::describe(b[i]) : "(end)"));
        }
    }
    if (quads != expectQuads) {
        throw std::runtime_error(std::string("'") + what + "' drew " + std::to_string(quads) + " quads, not " +
                                 std::to_string(expectQuads));
    }
    std::printf("check: '%s': library and floor make the same %zu GL calls (%zu quads)\n", what, a.size(), quads);
}

// ---- benchmarks ------------------------------------------------------------------

template <void (*Draw)()>
void BM_Draw(benchmark::State &state) {
    for (auto _ : state) Draw();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kGlyphs);
}

void BM_FloorPlain(benchmark::State &state, const floordraw::Floor *f) {
    for (auto _ : state) f->plain(plainLine(), kLayout);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kGlyphs);
}

void BM_FloorMarkup(benchmark::State &state, const floordraw::Floor *f) {
    const std::string glyphs = plainText(kGlyphs);
    const int bytes = static_cast<int>(markupLine().size());
    for (auto _ : state) f->markup(glyphs, bytes, kLayout);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kGlyphs);
}

void BM_FloorRegion(benchmark::State &state, const floordraw::Floor *f) {
    for (auto _ : state) f->region(plainLine(), kLayout);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kGlyphs);
}

void BM_DrawLength(benchmark::State &state) {
    const std::string text = plainText(static_cast<size_t>(state.range(0)));
    for (auto _ : state) fontDrawString(kPenX, kPenY, "%s", text.c_str());
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_DrawSize(benchmark::State &state) {
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) {
        fontSize(size);
        fontDrawString(kPenX, kPenY, "%s", plainLine().c_str());
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kGlyphs);
}

// ---- spacing modes and the batch -----------------------------------------------

// The loading benchmarks, interleaved with these, leave the ink of their
// images behind: read the default font's again (into the same texture name)
// before a benchmark that depends on it.
void useDefaultFont() {
    if (fontLoadTGA(GRIDFONT_BENCH_DEFAULT_FONT, font.texture) != GRIDFONT_OK) {
        throw std::runtime_error("fontLoadTGA failed on the default font");
    }
}

// The plain line set in a spacing mode, a block of calls at a time: the walk
// looks up each glyph's advance and quad; the GL calls per glyph stay the
// same. Switching the mode, which builds its table, is not timed. The modes
// differ by a few ns per glyph, less than a shared machine drifts between
// benchmark repetitions, so they are timed in interleaved rounds.
constexpr int kSpacingBlock = 10;
rounds::Contender inMode(int mode) {
    return {[] {
                for (int i = 0; i < kSpacingBlock; ++i) drawPlain();
            },
            [mode] {
                fontSpacing(mode);
                fontGlyphAdvance('m');
            }};
}

// The plain line inside a batch: queued, then one glDrawArrays (which the
// do-nothing GL makes free), so this is the library's own work per glyph.
void BM_DrawBatched(benchmark::State &state) {
    useDefaultFont();
    for (auto _ : state) {
        fontBeginBatch();
        drawPlain();
        fontEndBatch();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kGlyphs);
}

// stb_easy_font building the quads of the same line into its buffer: the
// CPU side of the peer of the GL benchmark, for comparison with the batch.
std::vector<char> easyBuffer(1 << 20);
void BM_EasyFontPrint(benchmark::State &state) {
    std::string text = plainLine();
    for (auto _ : state) {
        const int quads = stb_easy_font_print(0.0f, 0.0f, &text[0], nullptr, easyBuffer.data(),
                                              static_cast<int>(easyBuffer.size()));
        benchmark::DoNotOptimize(quads);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kGlyphs);
}

const char *modeName(int mode) {
    return mode == GRIDFONT_SPACING_PROPORTIONAL ? "PROPORTIONAL" : mode == GRIDFONT_SPACING_MONO ? "MONO" : "CELL";
}

// The mode must really be in effect: the font's ink gives 'i' and 'm' their
// advances, the line gets narrower than its cells, and every glyph is still
// one quad.
void checkSpacing(int mode) {
    fontSpacing(mode);
    fontSize(kSize);
    const float i = fontGlyphAdvance('i'), m = fontGlyphAdvance('m');
    int width = 0;
    fontMeasureString(&width, nullptr, "%s", plainLine().c_str());
    nullgl::startRecording();
    drawPlain();
    const std::vector<nullgl::Call> calls = nullgl::stopRecording();
    fontSpacing(GRIDFONT_SPACING_CELL);
    fontReset();
    size_t quads = 0;
    for (const nullgl::Call &c : calls) quads += std::string(c.fn) == "glBegin";
    const bool proportional = mode == GRIDFONT_SPACING_PROPORTIONAL;
    const bool inEffect = (proportional ? i < m : i == m) && m < kSize && width < kGlyphs * kSize && width > 0;
    if (!inEffect || quads != kGlyphs) {
        throw std::runtime_error(std::string("spacing ") + modeName(mode) + " is not in effect with the default font");
    }
    std::printf("check: spacing %s: advance of 'i' %.2f px, of 'm' %.2f px (cell %d); the line %d px wide "
                "(CELL %d), %zu quads\n",
                modeName(mode), i, m, kSize, width, kGlyphs * kSize, quads);
}

const int kLengths[] = {16, 64, 256, 1022};
const int kSizes[] = {8, 12, 32, 64};

// Allocations made by `calls` drawing calls.
template <class F>
alloccount::Report countDrawing(F draw, int calls) {
    alloccount::begin();
    for (int i = 0; i < calls; ++i) draw();
    return alloccount::end();
}

}  // namespace

namespace bench {

void registerDraw() {
    // The glyph map, the ink and the texture name come from a real load of
    // the default font (DejaVu Sans, 8 bits) through the do-nothing GL.
    if (fontLoad(GRIDFONT_BENCH_DEFAULT_FONT) != GRIDFONT_OK) {
        throw std::runtime_error(std::string("fontLoad failed: ") + GRIDFONT_BENCH_DEFAULT_FONT);
    }
    nullgl::setViewport(0, 0, 1 << 20, 1 << 20);  // wide enough that no walk stops at the right edge
    const std::string glyphs = plainText(kGlyphs);
    const int markupBytes = static_cast<int>(markupLine().size());
    for (const FloorCase &fc : floors()) {
        const floordraw::Floor *f = fc.f;
        const std::string where = fc.where;
        checkSameCalls(("plain, " + where).c_str(), drawPlain, [f] { f->plain(plainLine(), kLayout); }, kGlyphs);
        checkSameCalls(("markup, shadow, bold, " + where).c_str(), drawMarkup,
                       [&] { f->markup(glyphs, markupBytes, kLayout); }, 3 * kGlyphs);
        checkSameCalls(("region, wrapping, " + where).c_str(), drawRegion, [f] { f->region(plainLine(), kLayout); },
                       kGlyphs);
    }
    benchmark::RegisterBenchmark("draw/fontDrawString/plain", BM_Draw<drawPlain>);
    benchmark::RegisterBenchmark("draw/fontDrawString/markup_shadow_bold", BM_Draw<drawMarkup>);
    benchmark::RegisterBenchmark("draw/fontDrawString/region_wrap", BM_Draw<drawRegion>);
    for (const FloorCase &fc : floors()) {
        const std::string where = fc.where;
        benchmark::RegisterBenchmark(("draw/" + where + "/plain").c_str(), BM_FloorPlain, fc.f);
        benchmark::RegisterBenchmark(("draw/" + where + "/markup_shadow_bold").c_str(), BM_FloorMarkup, fc.f);
        benchmark::RegisterBenchmark(("draw/" + where + "/region_wrap").c_str(), BM_FloorRegion, fc.f);
    }
    checkSpacing(GRIDFONT_SPACING_PROPORTIONAL);
    checkSpacing(GRIDFONT_SPACING_MONO);
    benchmark::RegisterBenchmark("draw/batch/plain", BM_DrawBatched);
    benchmark::RegisterBenchmark("draw/stb_easy_font_print/plain", BM_EasyFontPrint);
    for (int n : kLengths) benchmark::RegisterBenchmark("scale/length", BM_DrawLength)->Arg(n);
    for (int s : kSizes) benchmark::RegisterBenchmark("scale/size", BM_DrawSize)->Arg(s);
}

void reportDraw() {
    if (report::ran("draw/fontDrawString/plain")) {
        report::section("Drawing, do-nothing GL: ns per glyph (median), 1000-glyph line");
        std::printf("floor (exe): the reference loop in the executable, near calls to the stubs.\n"
                    "floor (dso): the same loop in a shared object, calling the stubs through its PLT\n"
                    "             exactly as libgridfont does.\n");
        const char *cases[] = {"plain", "markup_shadow_bold", "region_wrap"};
        std::printf("%-20s %12s %12s %12s %10s %10s\n", "case", "ours", "floor (exe)", "floor (dso)", "/exe",
                    "/dso");
        for (const char *c : cases) {
            const double ours = report::ns(std::string("draw/fontDrawString/") + c) / kGlyphs;
            const double exe = report::ns(std::string("draw/floor/") + c) / kGlyphs;
            const double dso = report::ns(std::string("draw/floor_dso/") + c) / kGlyphs;
            std::printf("%-20s %9.2f ns %9.2f ns %9.2f ns %10.3f %10.3f\n", c, ours, exe, dso, ours / exe, ours / dso);
            // The goal is the plain line against the floor that calls GL as
            // the library does; the others show what markup and regions add.
            report::infoRow(std::string("draw ") + c + ": ours / floor in exe, per glyph", ours, exe, "ns");
            const std::string dsoRow = std::string("draw ") + c + ": ours / floor in dso, per glyph";
            if (std::string(c) == "plain") {
                report::row(dsoRow, ours, dso, "ns", "<= 1.10", ours / dso <= 1.10);
            } else {
                report::infoRow(dsoRow, ours, dso, "ns");
            }
        }
    }

    if (report::ran("draw/fontDrawString/plain")) {
        useDefaultFont();
        const std::vector<rounds::Contender> modes{inMode(GRIDFONT_SPACING_CELL), inMode(GRIDFONT_SPACING_PROPORTIONAL),
                                                   inMode(GRIDFONT_SPACING_MONO)};
        const int count = rounds::countFor(modes, 1.0, 101, 2001);
        const std::vector<rounds::Times> t = rounds::run(modes, count);
        fontSpacing(GRIDFONT_SPACING_CELL);
        const double per = kSpacingBlock * kGlyphs;
        report::section("Spacing modes, do-nothing GL: ns per glyph, the plain line, default font, in interleaved "
                        "rounds");
        std::printf("%d rounds of %d calls per mode   median      min  / CELL (median, min)\n", count, kSpacingBlock);
        const char *names[] = {"CELL", "PROPORTIONAL", "MONO"};
        for (int k = 0; k < 3; ++k) {
            std::printf("  %-29s %8.2f %8.2f  %7.3f %7.3f\n", names[k], t[k].median / per, t[k].min / per,
                        t[k].median / t[0].median, t[k].min / t[0].min);
        }
        const double cell = t[0].median / per, prop = t[1].median / per, mono = t[2].median / per;
        report::row("draw spacing: PROPORTIONAL (kerned) / CELL, per glyph", prop, cell, "ns", "<= 1.15",
                    prop / cell <= 1.15);
        report::infoRow("draw spacing: MONO / CELL, per glyph", mono, cell, "ns");
    }
    if (report::ran("draw/fontDrawString/plain")) {
        // Strings in PROPORTIONAL, each call in the same face, or each in the
        // other of two kept faces (the default font loaded twice: two
        // textures, two faces with their own templates).
        useDefaultFont();
        fontSpacing(GRIDFONT_SPACING_PROPORTIONAL);
        const unsigned texture = font.texture;
        const int first = fontFaceKeep();
        font.texture = texture + 1;
        useDefaultFont();
        const int second = fontFaceKeep();
        if (first <= 0 || second <= 0) throw std::runtime_error("fontFaceKeep failed");
        // Strings of the text workload (80 characters) and HUD labels (16),
        // 64 calls a round.
        constexpr int kCalls = 64;
        const std::string line = "the frame of text, window and player health score; level loading network: 42 ok";
        auto calls = [first, second](const std::string &text, bool alternate) {
            return rounds::Contender{[first, second, text, alternate] {
                                         for (int i = 0; i < kCalls; ++i) {
                                             if (alternate) fontFaceUse(i % 2 ? second : first);
                                             fontSize(16);
                                             fontDrawString(10, 10 + i, "%s", text.c_str());
                                         }
                                     },
                                     [first] { fontFaceUse(first); }};
        };
        const std::string label = "Score: 42 / lvl";
        const std::vector<rounds::Contender> faces{calls(line, false), calls(line, true), calls(label, false),
                                                   calls(label, true)};
        const int count = rounds::countFor(faces, 1.0, 101, 2001);
        const std::vector<rounds::Times> t = rounds::run(faces, count);
        fontFaceForget(first);
        fontFaceForget(second);
        font.texture = texture;
        fontSpacing(GRIDFONT_SPACING_CELL);
        report::section("Faces, do-nothing GL: 64 calls, PROPORTIONAL, one face or two alternating, in interleaved "
                        "rounds; us");
        std::printf("%d rounds                     median      min\n", count);
        const char *what[] = {"80-character line, one face", "80-character line, two", "16-glyph label, one face",
                              "16-glyph label, two"};
        for (int k = 0; k < 4; ++k)
            std::printf("  %-28s %8.2f %8.2f\n", what[k], t[static_cast<size_t>(k)].median / 1e3,
                        t[static_cast<size_t>(k)].min / 1e3);
        report::row("faces: fontFaceUse + a line / the line alone", t[1].median / 1e3, t[0].median / 1e3, "us",
                    "<= 1.05", t[1].median <= 1.05 * t[0].median);
        report::infoRow("faces: fontFaceUse + a 16-glyph label / the label alone", t[3].median / 1e3,
                        t[2].median / 1e3, "us");
    }
    if (report::ran("draw/batch/plain") && report::ran("draw/fontDrawString/plain") &&
        report::ran("draw/stb_easy_font_print/plain")) {
        report::section("Batch, do-nothing GL: ns per glyph (median), the plain line");
        const double plain = report::ns("draw/fontDrawString/plain") / kGlyphs;
        const double batch = report::ns("draw/batch/plain") / kGlyphs;
        const double easy = report::ns("draw/stb_easy_font_print/plain") / kGlyphs;
        std::printf("unbatched %.2f ns, batched %.2f ns (%.3fx); stb_easy_font_print alone %.2f ns per character\n",
                    plain, batch, batch / plain, easy);
        report::infoRow("draw plain: batched / unbatched, per glyph", batch, plain, "ns");
        report::infoRow("draw plain: batched / stb_easy_font_print (CPU only)", batch, easy, "ns");
    }

    if (report::ran("scale/length/16")) {
        report::section("Scale: one fontDrawString against text length (size 12)");
        std::printf("%8s %14s %14s\n", "bytes", "ns per call", "ns per glyph");
        // The cost of each further glyph between neighbouring lengths: flat
        // when the time is linear in the length.
        double prevN = 0, prevT = 0, lo = 1e300, hi = 0;
        for (int n : kLengths) {
            const double t = report::ns("scale/length/" + std::to_string(n));
            if (prevN > 0) {
                const double slope = (t - prevT) / (n - prevN);
                std::printf("%8d %14.0f %14.2f   (%.2f ns per glyph added since %d)\n", n, t, t / n, slope,
                            static_cast<int>(prevN));
                lo = std::min(lo, slope), hi = std::max(hi, slope);
            } else {
                std::printf("%8d %14.0f %14.2f\n", n, t, t / n);
            }
            prevN = n, prevT = t;
        }
        report::row("scale: length 16..1022, ns per added glyph, max / min", hi, lo, "ns", "<= 1.20", hi / lo <= 1.20);

        report::section("Scale: one fontDrawString of 1000 glyphs against glyph size");
        std::printf("%8s %14s %14s\n", "size", "ns per call", "ns per glyph");
        lo = 1e300, hi = 0;
        for (int s : kSizes) {
            const double t = report::ns("scale/size/" + std::to_string(s));
            std::printf("%8d %14.0f %14.2f\n", s, t, t / kGlyphs);
            lo = std::min(lo, t), hi = std::max(hi, t);
        }
        report::row("scale: size 8..64, slowest / fastest", hi / kGlyphs, lo / kGlyphs, "ns/glyph", "<= 1.10",
                    hi / lo <= 1.10);
    }

    report::section("Heap per drawing call (counted by the benchmark's malloc)");
    const int calls = 100;
    const alloccount::Report plain = countDrawing(drawPlain, calls);
    const alloccount::Report markup = countDrawing(drawMarkup, calls);
    const alloccount::Report region = countDrawing(drawRegion, calls);
    const size_t total = plain.library.blocks + plain.libc.blocks + plain.other.blocks + markup.library.blocks +
                         markup.libc.blocks + markup.other.blocks + region.library.blocks + region.libc.blocks +
                         region.other.blocks;
    std::printf("%d calls each of plain, markup+shadow+bold, region: %zu allocations in all\n", calls, total);
    report::textRow("heap: allocations per fontDrawString", std::to_string(total) + " in " + std::to_string(3 * calls) + " calls",
                    "0", "-", "0", total == 0 ? "met" : "NOT met");
}

}  // namespace bench
