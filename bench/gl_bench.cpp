// A screen of text on real GL (Mesa, headless EGL): fontDrawString against
// stb_easy_font drawing the same text from a vertex array, in the same
// context and the same run. Information for users, not a target: the two
// draw different things (textured cells against untextured bars), and on a
// software rasteriser the pixels dominate.
#include <GL/gl.h>
#include <benchmark/benchmark.h>
#include <stb/stb_easy_font.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "gridfont.h"
#include "headless_gl.h"
#include "support/report.h"
#include "support/tga_files.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kSize = 12;
constexpr int kCols = kWidth / kSize;   // 53
constexpr int kLines = kHeight / kSize; // 40
constexpr int kGlyphs = kCols * kLines;

std::vector<std::string> screenText() {
    std::vector<std::string> lines;
    for (int l = 0; l < kLines; ++l) {
        std::string s;
        for (int c = 0; c < kCols; ++c) {
            char ch = static_cast<char>(33 + (l * kCols + c) % 94);
            s += ch == '\\' ? '/' : ch;
        }
        lines.push_back(s);
    }
    return lines;
}

const std::vector<std::string> &lines() {
    static const std::vector<std::string> l = screenText();
    return l;
}

void drawGridfont() {
    for (int l = 0; l < kLines; ++l) fontDrawString(0, kHeight - kSize * (l + 1), "%s", lines()[l].c_str());
}

// stb_easy_font's own way: build quads for the whole screen into one
// buffer, then one glDrawArrays. Its coordinates grow downwards.
std::vector<float> easyBuffer(1 << 22);
void drawEasyFont() {
    char *buf = reinterpret_cast<char *>(easyBuffer.data());
    const int bufBytes = static_cast<int>(easyBuffer.size() * sizeof(float));
    int quads = 0;
    unsigned char color[4] = {255, 255, 255, 255};
    for (int l = 0; l < kLines; ++l) {
        std::string &s = const_cast<std::string &>(lines()[l]);
        quads += stb_easy_font_print(0.0f, static_cast<float>(kSize * l), &s[0], color, buf + quads * 64,
                                     bufBytes - quads * 64);
    }
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, kWidth, kHeight, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_FLOAT, 16, buf);
    glDrawArrays(GL_QUADS, 0, quads * 4);
    glDisableClientState(GL_VERTEX_ARRAY);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void BM_Gridfont(benchmark::State &state) {
    for (auto _ : state) {
        drawGridfont();
        glFinish();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kGlyphs);
}

void BM_EasyFont(benchmark::State &state) {
    for (auto _ : state) {
        drawEasyFont();
        glFinish();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kGlyphs);
}

// Pixels that are not black after clearing and drawing once.
template <class F>
long litPixels(F draw) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    draw();
    std::vector<unsigned char> px(static_cast<size_t>(kWidth) * kHeight * 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    long lit = 0;
    for (size_t i = 0; i < px.size(); i += 4) lit += (px[i] | px[i + 1] | px[i + 2]) != 0;
    return lit;
}

}  // namespace

int main(int argc, char **argv) {
    try {
        gridfont_common::HeadlessGL gl(kWidth, kHeight);
        if (!gl.ok()) throw std::runtime_error(std::string("no GL context: ") + gl.error());
        glViewport(0, 0, kWidth, kHeight);
        if (fontLoad(tgafiles::byName("rgba256").path.c_str()) != GRIDFONT_OK) throw std::runtime_error("fontLoad failed");
        std::printf("GL: %s, %s\n", reinterpret_cast<const char *>(glGetString(GL_RENDERER)),
                    reinterpret_cast<const char *>(glGetString(GL_VERSION)));
        const long ours = litPixels(drawGridfont), theirs = litPixels(drawEasyFont);
        std::printf("check: one screen lights %ld pixels with gridfont, %ld with stb_easy_font\n", ours, theirs);
        if (ours == 0 || theirs == 0) throw std::runtime_error("a side drew nothing");
        if (glGetError() != GL_NO_ERROR) throw std::runtime_error("GL error while drawing");

        benchmark::RegisterBenchmark("gl/fontDrawString/screen", BM_Gridfont)->UseRealTime();
        benchmark::RegisterBenchmark("gl/stb_easy_font/screen", BM_EasyFont)->UseRealTime();
        if (!report::runBenchmarks(argc, argv)) return 1;
        if (report::ran("gl/fontDrawString/screen")) {
            const double a = report::ns("gl/fontDrawString/screen"), b = report::ns("gl/stb_easy_font/screen");
            const double ga = kGlyphs / (a * 1e-9), gb = kGlyphs / (b * 1e-9);
            report::section("Real GL: a 640 x 480 screen, 40 lines of 53 glyphs, glFinish per frame (wall time)");
            std::printf("fontDrawString (one call per line): %.3g glyphs/s (%.0f us per screen)\n", ga, a / 1e3);
            std::printf("stb_easy_font (one vertex array):   %.3g glyphs/s (%.0f us per screen)\n", gb, b / 1e3);
            std::printf("ratio of glyph rates, ours / stb_easy_font: %.3f\n", ga / gb);
            report::infoRow("GL screen of text: glyph rate, ours / stb_easy_font", ga / 1e6, gb / 1e6, "Mglyph/s");
            report::printSummary("Summary: real GL (Mesa llvmpipe)");
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "gridfont_bench_gl: %s\n", e.what());
        return 1;
    }
    return 0;
}
