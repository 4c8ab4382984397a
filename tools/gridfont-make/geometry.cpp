/*
 * Checks cell sizes and finds a grid of 256 cells whose picture has sides the loader takes.
 * Failures come back as the message to show, and an empty string means success. The cell size has
 * to be settled first, for a monospaced face through monospacedCellWidth; resolveGrid then tests
 * the given grid or fills in rows and cols itself.
 */
#include "geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace gridfont_make {
namespace {

constexpr int kCells = 256;
constexpr int kMaxSide = 512;

// n & (n - 1) clears the lowest set bit, so for positive n it is 0 just when one bit is set. The n
// >= 1 test keeps out 0, which would pass otherwise.
bool isPowerOfTwo(long long n) { return n >= 1 && (n & (n - 1)) == 0; }
bool isImageSide(long long n) { return n >= 2 && n <= kMaxSide && isPowerOfTwo(n); }

std::string imageOf(int rows, int cols, int w, int h) {
    return std::to_string(static_cast<long long>(cols) * w) + "x" + std::to_string(static_cast<long long>(rows) * h);
}

}  // namespace

std::string checkCellSide(long long n, const char *what) {
    if (isPowerOfTwo(n) && n <= kMaxSide) return {};
    return std::string(what) + " " + std::to_string(n) + " is not a power of two from 1 to 512";
}

std::string resolveGrid(Geometry &g, bool choose) {
    const int w = g.cellWidth, h = g.cellHeight;
    if (static_cast<long long>(w) * h * kCells > static_cast<long long>(kMaxSide) * kMaxSide) {
        return "256 cells of " + std::to_string(w) + "x" + std::to_string(h) +
               " texels do not fit in a 512x512 image; a cell may hold at most 1024 texels (32x32, 16x64, ...)";
    }
    if (!choose) {
        // Each factor is bounded before the product is taken, so rows * cols cannot overflow.
        if (g.rows <= 0 || g.cols <= 0 || g.rows > kCells || g.cols > kCells || g.rows * g.cols != kCells) {
            return "grid " + std::to_string(g.rows) + "x" + std::to_string(g.cols) +
                   " does not hold 256 cells; use one of 1x256, 2x128, 4x64, 8x32, 16x16, 32x8, "
                   "64x4, 128x2, 256x1";
        }
        if (!isImageSide(static_cast<long long>(g.cols) * w) || !isImageSide(static_cast<long long>(g.rows) * h)) {
            return "grid " + std::to_string(g.rows) + "x" + std::to_string(g.cols) + " with " + std::to_string(w) +
                   "x" + std::to_string(h) + " cells gives a " + imageOf(g.rows, g.cols, w, h) +
                   " image; width and height must each be a power of two from 2 to 512";
        }
        return {};
    }
    int bestRows = 0, bestSkew = 0;
    for (int rows = 1; rows <= kCells; rows *= 2) {
        const int cols = kCells / rows;
        const long long width = static_cast<long long>(cols) * w, height = static_cast<long long>(rows) * h;
        if (!isImageSide(width) || !isImageSide(height)) continue;
        // 16 x 16 wins even over a squarer grid from an earlier round: 8x32 cells get a 128x512
        // image, though 8 rows would give 256x256.
        if (rows == 16) {
            bestRows = 16;
            break;
        }
        // Sides are powers of two: the skew is the difference of their
        // exponents. On a tie the wider image wins (fewer rows come first).
        const int skew = std::abs(static_cast<int>(std::log2(static_cast<double>(width))) -
                                  static_cast<int>(std::log2(static_cast<double>(height))));
        // For 8x64 cells, 4 rows give 512x256 and 8 rows 256x512, both of skew 1; the strict <
        // keeps the 4 rows.
        if (bestRows == 0 || skew < bestSkew) {
            bestRows = rows;
            bestSkew = skew;
        }
    }
    if (bestRows == 0) {
        return "256 cells of " + std::to_string(w) + "x" + std::to_string(h) +
               " texels fit no grid whose image sides are powers of two from 2 to 512";
    }
    g.rows = bestRows;
    g.cols = kCells / bestRows;
    return {};
}

int monospacedCellWidth(int cellHeight, long advance, long line) {
    if (advance <= 0 || line <= 0) return cellHeight;
    const double ideal = static_cast<double>(cellHeight) * static_cast<double>(advance) / static_cast<double>(line);
    const double exponent = std::round(std::log2(ideal));
    return static_cast<int>(std::exp2(std::clamp(exponent, 0.0, 9.0)));
}

}  // namespace gridfont_make
