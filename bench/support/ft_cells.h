// FreeType for the filter measurements: grid fonts of coverage or signed
// distance cells made from a TrueType face, and the face's own rendering of
// a line of text at any size, to compare drawn text with.
//
// Geometry is unhinted (FT_LOAD_NO_HINTING) wherever text is compared with
// FreeType's rendering, so that the outline is the same at every size: a
// cell drawn k times larger and the face rendered at k times the cell's em
// then show the same shapes at the same places.
#ifndef GRIDFONT_BENCH_FT_CELLS_H
#define GRIDFONT_BENCH_FT_CELLS_H

#include <memory>
#include <string>
#include <vector>

namespace ftcells {

enum class Render {
    kCoverage,  // FT_RENDER_MODE_NORMAL: 0-255 coverage
    kSdf,       // FT_RENDER_MODE_SDF: 128 on the outline, +-`spread` texels to 255 / 0
};

struct CellOptions {
    int rows = 16, cols = 16;   // the grid; code c in row c / cols from the top
    int cellW = 32, cellH = 32; // texels
    int margin = 1;             // texels kept clear on each side of the ink
    Render render = Render::kCoverage;
    int spread = 4;             // kSdf: texels from the outline to 0 / 255
    bool hinted = false;
};

// An 8-bit grid font (ISO-8859-1 codes, which are Unicode's first 256),
// upright as GL takes it: rows from the bottom.
struct CellFont {
    int width = 0, height = 0;
    CellOptions options;
    double em = 0;               // texels per em the glyphs were made at
    int baselineFromTop = 0;     // texel rows from a cell's top to the baseline
    std::vector<int> penX;       // per code: texel column of the pen in its cell
    std::vector<double> advance; // per code: advance in em
    std::vector<unsigned char> texels;
    int clipped = 0;             // glyph texels that fell outside their cell
};

class Face {
public:
    explicit Face(const std::string &path);  // throws if FreeType cannot open it
    ~Face();
    Face(const Face &) = delete;
    Face &operator=(const Face &) = delete;

    // The largest em (in 1/64 texel steps) at which every glyph's ink,
    // with the margin (or, for kSdf, the spread) on each side, fits the
    // cell on one baseline; glyphs centred in their cells.
    CellFont cellFont(const CellOptions &options);

    // Advance of `code` in em (unhinted, from the font's units).
    double advance(int code);

    // `text` as the face renders it at `em` pixels per em, drawn over what
    // `frame` holds (one colour component, 0-1, rows from the bottom, w x h)
    // in `colour` with `alpha`, as blending SRC_ALPHA / ONE_MINUS_SRC_ALPHA
    // would: glyph i's pen at (penX[i], baseline) in pixels, fractions
    // allowed in x.
    void renderLine(const std::string &text, double em, const std::vector<double> &penX, int baseline,
                    std::vector<double> &frame, int w, int h, double colour = 1.0, double alpha = 1.0);

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace ftcells

#endif
