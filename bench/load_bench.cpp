// Loading a font image: fontGetData on an open stream and fontLoadTGA as a
// whole (with the do-nothing GL), against the floor of one fread of the
// pixel bytes and against stb_image decoding the same file; and what the
// ink scan inside fontLoadTGA costs, against the same load without it.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stb/stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "bench.h"
#include "gridfont.h"
#include "support/alloc_count.h"
#include "support/report.h"
#include "support/rounds.h"
#include "support/tga_files.h"

namespace {

using tgafiles::Image;

constexpr long kPixelOffset = 18;

struct Stream {
    std::FILE *f;
    explicit Stream(const Image &im) : f(std::fopen(im.path.c_str(), "rb")) {
        if (f == nullptr) throw std::runtime_error("cannot open " + im.path);
    }
    ~Stream() { std::fclose(f); }
    void seek(long offset) const {
        if (std::fseek(f, offset, SEEK_SET) != 0) throw std::runtime_error("seek failed");
    }
};

int channels(const Image &im) { return im.depth / 8; }

// ---- the stream readers ------------------------------------------------------

void BM_GetData(benchmark::State &state, const Image *im) {
    Stream s(*im);
    for (auto _ : state) {
        s.seek(kPixelOffset);
        unsigned char *p = fontGetData(s.f, im->width * im->height, im->depth);
        if (p == nullptr) state.SkipWithError("fontGetData failed");
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im->pixelBytes()));
}

// The least any loader can do: get a block and read the pixel bytes into it.
void BM_FloorStream(benchmark::State &state, const Image *im) {
    Stream s(*im);
    const size_t n = im->pixelBytes();
    for (auto _ : state) {
        s.seek(kPixelOffset);
        auto *p = static_cast<unsigned char *>(std::malloc(n));
        if (p == nullptr || std::fread(p, 1, n, s.f) != n) state.SkipWithError("fread failed");
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
        std::free(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

void BM_StbFromFile(benchmark::State &state, const Image *im) {
    Stream s(*im);
    for (auto _ : state) {
        s.seek(0);
        int w, h, c;
        stbi_uc *p = stbi_load_from_file(s.f, &w, &h, &c, channels(*im));
        if (p == nullptr) state.SkipWithError("stbi_load_from_file failed");
        benchmark::DoNotOptimize(p);
        stbi_image_free(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im->pixelBytes()));
}

void BM_StbFromMemory(benchmark::State &state, const Image *im) {
    for (auto _ : state) {
        int w, h, c;
        stbi_uc *p = stbi_load_from_memory(im->bytes.data(), static_cast<int>(im->bytes.size()), &w, &h, &c,
                                           channels(*im));
        if (p == nullptr) state.SkipWithError("stbi_load_from_memory failed");
        benchmark::DoNotOptimize(p);
        stbi_image_free(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im->pixelBytes()));
}

// ---- whole files ---------------------------------------------------------------

void BM_LoadTGA(benchmark::State &state, const Image *im) {
    for (auto _ : state) {
        if (fontLoadTGA(im->path.c_str(), 1) != GRIDFONT_OK) state.SkipWithError("fontLoadTGA failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im->pixelBytes()));
}

// The floor for a whole file: open it, read the header and the pixel bytes,
// close it.
void BM_FloorFile(benchmark::State &state, const Image *im) {
    const size_t n = im->pixelBytes();
    for (auto _ : state) {
        std::FILE *f = std::fopen(im->path.c_str(), "rb");
        unsigned char header[kPixelOffset];
        auto *p = static_cast<unsigned char *>(std::malloc(n));
        if (f == nullptr || p == nullptr || std::fread(header, 1, sizeof header, f) != sizeof header ||
            std::fread(p, 1, n, f) != n) {
            state.SkipWithError("read failed");
        }
        if (f != nullptr) std::fclose(f);
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
        std::free(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

// fontLoadTGA as it was before it scanned for ink, less the upload (which
// the do-nothing GL makes free anyway): the library's open (open with its
// flags, fstat for a regular file, fdopen), the 18-byte header read and its
// checks, then fontGetData (one fread and the red/blue exchange), fclose.
// What fontLoadTGA does beyond this is the scan (and copying its results,
// about 1.3 KB), turning the rows upright (nothing to do: these files are
// stored bottom-up) and the upload's eight calls into the do-nothing GL.
unsigned char *loadWithoutScan(const char *path) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    std::FILE *f = nullptr;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (f = ::fdopen(fd, "rb")) == nullptr) {
        ::close(fd);
        return nullptr;
    }
    unsigned char h[kPixelOffset];
    unsigned char *p = nullptr;
    if (std::fread(h, 1, sizeof h, f) == sizeof h) {
        const int width = h[12] + 256 * h[13], height = h[14] + 256 * h[15], depth = h[16];
        const bool accepted = h[1] == 0 && (h[2] == 2 || h[2] == 3) && fontCheckSize(width) &&
                              fontCheckSize(height) && (depth == 32 || depth == 24 || depth == 8);
        if (accepted && (h[0] == 0 || std::fseek(f, h[0], SEEK_CUR) == 0)) p = fontGetData(f, width * height, depth);
    }
    std::fclose(f);
    return p;
}

void BM_StbLoad(benchmark::State &state, const Image *im) {
    for (auto _ : state) {
        int w, h, c;
        stbi_uc *p = stbi_load(im->path.c_str(), &w, &h, &c, channels(*im));
        if (p == nullptr) state.SkipWithError("stbi_load failed");
        benchmark::DoNotOptimize(p);
        stbi_image_free(p);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(im->pixelBytes()));
}

std::string name(const char *what, const Image &im) { return std::string("load/") + what + "/" + im.name; }

// Both loaders must produce the same texels from the same file before their
// times mean anything: ours in GL order (first stored row at the bottom),
// stb_image with the top row first.
void checkSameResult(const Image &im) {
    Stream s(im);
    s.seek(kPixelOffset);
    unsigned char *ours = fontGetData(s.f, im.width * im.height, im.depth);
    int w = 0, h = 0, c = 0;
    stbi_uc *theirs = stbi_load_from_memory(im.bytes.data(), static_cast<int>(im.bytes.size()), &w, &h, &c,
                                            channels(im));
    if (ours == nullptr || theirs == nullptr || w != im.width || h != im.height) {
        throw std::runtime_error("load check: a loader failed on " + im.path);
    }
    const size_t row = static_cast<size_t>(im.width) * static_cast<size_t>(channels(im));
    const unsigned char *file = im.bytes.data() + kPixelOffset;
    for (int y = 0; y < im.height; ++y) {
        const unsigned char *mine = ours + static_cast<size_t>(y) * row;
        if (std::memcmp(mine, theirs + static_cast<size_t>(im.height - 1 - y) * row, row) != 0) {
            throw std::runtime_error("load check: texels differ from stb_image in " + im.name);
        }
        for (size_t x = 0; x < row; x += static_cast<size_t>(channels(im))) {
            const unsigned char *f = file + static_cast<size_t>(y) * row + x;
            const bool swapped = channels(im) == 1 ? mine[x] == f[0]
                                                   : mine[x] == f[2] && mine[x + 1] == f[1] && mine[x + 2] == f[0] &&
                                                         (channels(im) == 3 || mine[x + 3] == f[3]);
            if (!swapped) throw std::runtime_error("load check: wrong component order in " + im.name);
        }
    }
    std::free(ours);
    stbi_image_free(theirs);
}

std::string bytes(size_t n) { return std::to_string(n) + " B"; }

// The inputs of the scan comparison: the synthetic 512 x 512 images and the
// default font at the three depths.
std::vector<const Image *> scanInputs() {
    std::vector<const Image *> v;
    for (const Image &im : tgafiles::all())
        if (im.width == 512) v.push_back(&im);
    for (const Image &im : tgafiles::fonts(GRIDFONT_BENCH_DEFAULT_FONT)) v.push_back(&im);
    return v;
}

}  // namespace

namespace bench {

void registerLoad() {
    for (const Image &im : tgafiles::all()) {
        checkSameResult(im);
        benchmark::RegisterBenchmark(name("fontGetData", im).c_str(), BM_GetData, &im);
        benchmark::RegisterBenchmark(name("floor_fread", im).c_str(), BM_FloorStream, &im);
        benchmark::RegisterBenchmark(name("stbi_load_from_file", im).c_str(), BM_StbFromFile, &im);
        benchmark::RegisterBenchmark(name("stbi_load_from_memory", im).c_str(), BM_StbFromMemory, &im);
        benchmark::RegisterBenchmark(name("fontLoadTGA", im).c_str(), BM_LoadTGA, &im);
        benchmark::RegisterBenchmark(name("floor_open_fread_close", im).c_str(), BM_FloorFile, &im);
        benchmark::RegisterBenchmark(name("stbi_load", im).c_str(), BM_StbLoad, &im);
    }
    for (const Image *im : scanInputs()) {
        if (im->name.rfind("font", 0) == 0) checkSameResult(*im);
        unsigned char *p = loadWithoutScan(im->path.c_str());
        if (p == nullptr) throw std::runtime_error("load without the scan fails on " + im->path);
        std::free(p);
    }
}

void reportLoad() {
    if (!report::ran(name("fontGetData", tgafiles::all().front()))) return;  // filtered out
    report::section("Loading: time per load (median), ratios in the same run");
    std::printf("%-8s %12s %12s %12s %12s | %12s %12s %12s | %7s %7s %7s | %7s %7s\n", "image", "fontGetData",
                "floor", "stb file", "stb memory", "fontLoadTGA", "floor", "stbi_load", "/floor", "/stbF", "/stbM",
                "/floor", "/stb");
    for (const Image &im : tgafiles::all()) {
        const double get = report::ns(name("fontGetData", im)), floor = report::ns(name("floor_fread", im)),
                     stbF = report::ns(name("stbi_load_from_file", im)),
                     stbM = report::ns(name("stbi_load_from_memory", im));
        const double load = report::ns(name("fontLoadTGA", im)), floorF = report::ns(name("floor_open_fread_close", im)),
                     stbL = report::ns(name("stbi_load", im));
        std::printf("%-8s %10.1fus %10.1fus %10.1fus %10.1fus | %10.1fus %10.1fus %10.1fus | %7.3f %7.3f %7.3f | %7.3f %7.3f\n",
                    im.name.c_str(), get / 1e3, floor / 1e3, stbF / 1e3, stbM / 1e3, load / 1e3, floorF / 1e3,
                    stbL / 1e3, get / floor, get / stbF, get / stbM, load / floorF, load / stbL);
        // One goal: a whole load of the largest image against stb_image's;
        // the rest show where the time goes.
        const std::string n = im.name;
        report::infoRow("load " + n + ": fontGetData / fread floor", get / 1e3, floor / 1e3, "us");
        report::infoRow("load " + n + ": fontGetData / stbi_load_from_file", get / 1e3, stbF / 1e3, "us");
        report::infoRow("load " + n + ": fontGetData / stbi_load_from_memory", get / 1e3, stbM / 1e3, "us");
        report::infoRow("load " + n + ": fontLoadTGA / open+fread+close floor", load / 1e3, floorF / 1e3, "us");
        const std::string whole = "load " + n + ": fontLoadTGA / stbi_load";
        if (n == "rgba512") {
            report::row(whole, load / 1e3, stbL / 1e3, "us", "<= 0.35", load / stbL <= 0.35);
        } else {
            report::infoRow(whole, load / 1e3, stbL / 1e3, "us");
        }
    }

    // The two loads in interleaved rounds, one load each: the scan's share
    // is smaller than a shared machine drifts between repetitions.
    report::section("Loading: the ink scan, fontLoadTGA against the same load without it, in interleaved rounds");
    std::printf("without the scan: the library's open, header read and checks, fontGetData (read, red/blue\n"
                "exchange), fclose. font32/24/8: the default font as white + alpha, white on black, grey.\n");
    std::printf("%-8s %6s %21s %21s | %15s\n", "", "", "fontLoadTGA", "without the scan", "ratio");
    std::printf("%-8s %6s %10s %10s %10s %10s | %7s %7s\n", "image", "rounds", "median", "min", "median", "min",
                "median", "min");
    for (const Image *im : scanInputs()) {
        const std::string path = im->path;
        const std::vector<rounds::Contender> loads{
            {[path] {
                 if (fontLoadTGA(path.c_str(), 1) != GRIDFONT_OK) throw std::runtime_error("fontLoadTGA failed");
             },
             nullptr},
            {[path] {
                 unsigned char *p = loadWithoutScan(path.c_str());
                 if (p == nullptr) throw std::runtime_error("load without the scan failed");
                 benchmark::DoNotOptimize(p);
                 std::free(p);
             },
             nullptr}};
        const int count = rounds::countFor(loads, 0.5, 101, 2001);
        const std::vector<rounds::Times> t = rounds::run(loads, count);
        const double load = t[0].median, plain = t[1].median;
        std::printf("%-8s %6d %8.1fus %8.1fus %8.1fus %8.1fus | %7.3f %7.3f\n", im->name.c_str(), count, load / 1e3,
                    t[0].min / 1e3, plain / 1e3, t[1].min / 1e3, load / plain, t[0].min / t[1].min);
        report::infoRow("load " + im->name + ": fontLoadTGA / load without the ink scan", load / 1e3, plain / 1e3,
                        "us");
    }

    // The default font as it is made, with its metrics block; the same
    // pixels without the block ("font8": the spacing of text without
    // metrics is read from the image, band by band); and the default font
    // again with the cell mipmaps built (the do-nothing GL answers no
    // version: the chain runs to 1 x 1, as for GL 1.1).
    report::section("Loading: the metrics block and the filters, fontLoadTGA of the default font in interleaved rounds");
    {
        const std::string made = GRIDFONT_BENCH_DEFAULT_FONT, plain = tgafiles::fonts(made).back().path;
        auto load = [](const std::string &path, int filter) {
            return rounds::Contender{[path, filter] {
                                         fontFilter(filter);
                                         if (fontLoadTGA(path.c_str(), 1) != GRIDFONT_OK)
                                             throw std::runtime_error("fontLoadTGA failed");
                                         fontFilter(GRIDFONT_FILTER_LINEAR);
                                     },
                                     nullptr};
        };
        const std::vector<rounds::Contender> loads{load(made, GRIDFONT_FILTER_LINEAR), load(plain, GRIDFONT_FILTER_LINEAR),
                                                   load(made, GRIDFONT_FILTER_MIPMAP)};
        const int count = rounds::countFor(loads, 0.5, 101, 2001);
        const std::vector<rounds::Times> t = rounds::run(loads, count);
        std::printf("%-34s %10s %10s   (%d rounds)\n", "", "median", "min", count);
        const char *what[] = {"with metrics, LINEAR", "without metrics (font8), LINEAR", "with metrics, MIPMAP"};
        for (int k = 0; k < 3; ++k)
            std::printf("%-34s %8.1fus %8.1fus\n", what[k], t[static_cast<size_t>(k)].median / 1e3,
                        t[static_cast<size_t>(k)].min / 1e3);
        report::row("load default font: with metrics / without", t[0].median / 1e3, t[1].median / 1e3, "us", "<= 1.10",
                    t[0].median <= 1.10 * t[1].median);
        report::row("load default font: MIPMAP / LINEAR", t[2].median / 1e3, t[0].median / 1e3, "us", "<= 2.50",
                    t[2].median <= 2.50 * t[0].median);
    }

    report::section("Loading: heap of one load (counted by the benchmark's malloc)");
    for (const Image &im : tgafiles::all()) {
        const size_t buffer = im.pixelBytes();
        alloccount::begin();
        const int result = fontLoadTGA(im.path.c_str(), 1);
        const alloccount::Report load = alloccount::end();

        Stream s(im);
        s.seek(0);
        unsigned char warm[kPixelOffset];  // the stream's own buffer exists before the window
        if (std::fread(warm, 1, sizeof warm, s.f) != sizeof warm) throw std::runtime_error("read failed");
        alloccount::begin();
        unsigned char *p = fontGetData(s.f, im.width * im.height, im.depth);
        const alloccount::Report get = alloccount::end();
        std::free(p);

        std::printf("%s (%d x %d x %d bytes = %zu B):\n", im.name.c_str(), im.width, im.height, channels(im), buffer);
        std::printf("  fontLoadTGA -> %d; library: %s\n", result, alloccount::describe(load.library).c_str());
        std::printf("                    libc stdio (fopen's FILE and its buffer): %s\n",
                    alloccount::describe(load.libc).c_str());
        std::printf("                    anything else: %s\n", alloccount::describe(load.other).c_str());
        std::printf("                    peak of all blocks together: %zu B\n", load.peakBytes);
        std::printf("  fontGetData (open stream): library: %s; others: %zu block(s)\n",
                    alloccount::describe(get.library).c_str(), get.libc.blocks + get.other.blocks);

        const bool exact = result == GRIDFONT_OK && load.library.blocks == 1 && load.library.peakBytes == buffer &&
                           load.library.leftBytes == 0 && load.libc.leftBytes == 0 && load.other.blocks == 0 &&
                           get.library.blocks == 1 && get.library.peakBytes == buffer;
        report::textRow("heap " + im.name + ": fontLoadTGA peak (library)", bytes(load.library.peakBytes),
                        bytes(buffer) + " (1 buffer)", "-", "1 buffer, 0 left", exact ? "met" : "NOT met");
        report::textRow("heap " + im.name + ": + libc stdio (FILE, buffer)", bytes(load.libc.peakBytes),
                        "-", "-", "freed by fclose", load.libc.leftBytes == 0 ? "met" : "NOT met");
    }
}

}  // namespace bench
