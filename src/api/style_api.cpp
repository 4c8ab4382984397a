// The style: resets and setters, plain stores into `font`, nothing clamped.
#include "base/int_math.h"
#include "gridfont.h"
#include "state/library.h"
#include "state/names.h"

namespace {

// The color setters below all end here, so the namesOwn check stands once for them: they pass a
// reference into `font`, but no field is written unless the check succeeds.
inline void store(Color4f &dst, float r, float g, float b, float a) {
    if (!gridfont::namesOwn()) return;
    dst.r = r;
    dst.g = g;
    dst.b = b;
    dst.a = a;
}

}  // namespace

// The resets copy whatever `white` and `gray` hold now: a host that changes
// them changes the defaults.
void fontForeColorReset(void) {
    if (gridfont::namesOwn()) font.foreColor = white;
}
void fontShadowColorReset(void) {
    if (gridfont::namesOwn()) font.shadowColor = gray;
}
void fontGradientColorReset(void) {
    if (gridfont::namesOwn()) font.gradientColor = gray;
}

// fontDrawStringV calls this after each string. The texture and grid fields of `font` are left
// alone, so the loaded font survives, and so do the library's settings such as spacing and filter.
void fontReset(void) {
    if (!gridfont::namesOwn()) return;
    font.size = 12;
    font.shadow = 0;
    font.regionOn = 0;
    font.gradient = 0;
    font.italics = 0;
    font.bold = 0;
    font.regionX = 0;
    font.regionY = 0;
    font.regionW = 0;
    font.regionH = 0;
    fontForeColorReset();
    fontShadowColorReset();
    fontGradientColorReset();
    // Alignment and word wrap live in the library, not in `font`; without this line they would
    // carry over to the next string.
    gridfont::library().line = gridfont::LineStyle{};
}

void fontSize(int size) {
    if (gridfont::namesOwn()) font.size = size;
}
void fontShadow(void) {
    // Only switches on; fontReset switches it off again.
    if (gridfont::namesOwn()) font.shadow = 1;
}
void fontGradient(void) {
    if (gridfont::namesOwn()) font.gradient = 1;
}

// y is the top edge, counted upwards: fontRegion(10, 300, 200, 100) stores a regionY of 200, and
// the region reaches from there up to 300.
void fontRegion(int x, int y, int w, int h) {
    if (!gridfont::namesOwn()) return;
    font.regionOn = 1;
    font.regionX = x;
    font.regionY = gridfont::wrapSub(y, h);  // the record keeps the bottom edge
    font.regionW = w;
    font.regionH = h;
}

// Without an alpha argument the color becomes opaque, replacing an alpha left by an earlier
// fontColorA.
void fontColor(float r, float g, float b) { store(font.foreColor, r, g, b, 1.0f); }
void fontColorA(float r, float g, float b, float a) { store(font.foreColor, r, g, b, a); }
// Reads three floats, where fontColorAp reads four. A null pointer leaves the color as it was.
void fontColorp(const float *rgb) {
    if (rgb != nullptr) store(font.foreColor, rgb[0], rgb[1], rgb[2], 1.0f);
}
void fontColorAp(const float *rgba) {
    if (rgba != nullptr) store(font.foreColor, rgba[0], rgba[1], rgba[2], rgba[3]);
}

// Stores the color without touching font.shadow, which fontShadow sets.
void fontShadowColor(float r, float g, float b) { store(font.shadowColor, r, g, b, 1.0f); }
void fontShadowColorA(float r, float g, float b, float a) { store(font.shadowColor, r, g, b, a); }
void fontShadowColorp(const float *rgb) {
    if (rgb != nullptr) store(font.shadowColor, rgb[0], rgb[1], rgb[2], 1.0f);
}
void fontShadowColorAp(const float *rgba) {
    if (rgba != nullptr) store(font.shadowColor, rgba[0], rgba[1], rgba[2], rgba[3]);
}

// As with the shadow, the color alone leaves font.gradient as it is; fontGradient is a call of its
// own.
void fontGradientColor(float r, float g, float b) { store(font.gradientColor, r, g, b, 1.0f); }
void fontGradientColorA(float r, float g, float b, float a) { store(font.gradientColor, r, g, b, a); }
void fontGradientColorp(const float *rgb) {
    if (rgb != nullptr) store(font.gradientColor, rgb[0], rgb[1], rgb[2], 1.0f);
}
void fontGradientColorAp(const float *rgba) {
    if (rgba != nullptr) store(font.gradientColor, rgba[0], rgba[1], rgba[2], rgba[3]);
}
