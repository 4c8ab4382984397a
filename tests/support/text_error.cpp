/*
 * Scores one colour component of a drawn frame against an unrounded reference: inkPixels picks the
 * pixels that count, and textError averages the differences over such a set.
 */
#include "text_error.h"

#include <cmath>

namespace gridfont_support {

TextError textError(const std::vector<double> &reference, const unsigned char *drawn, int component,
                    const PixelSet &over) {
    TextError e;
    double sum = 0;
    for (std::size_t i = 0; i < reference.size() && i < over.size(); ++i) {
        if (!over[i]) continue;
        const double d = std::fabs(drawn[4 * i + static_cast<std::size_t>(component)] - reference[i]);
        sum += d;
        e.max = d > e.max ? d : e.max;
        ++e.pixels;
    }
    // An empty set gives mean 0, just like a perfect match; only `pixels` tells them apart.
    e.mean = e.pixels ? sum / static_cast<double>(e.pixels) : 0;
    return e;
}

PixelSet inkPixels(const std::vector<double> &reference, const unsigned char *drawn, int component,
                   double background) {
    PixelSet set(reference.size(), 0);
    for (std::size_t i = 0; i < reference.size(); ++i) {
        const double got = drawn[4 * i + static_cast<std::size_t>(component)];
        // With background 0, a reference of 0.4 drawn as 0 stays out; 0.5 is in.
        set[i] = reference[i] - background >= 0.5 || got != std::round(background);
    }
    return set;
}

}  // namespace gridfont_support
