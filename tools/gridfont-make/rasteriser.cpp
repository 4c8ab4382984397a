/*
 * Maps the 256 codes of a code page to a face's glyphs and draws them into one grid image with
 * metrics and kerning. openFont fills the FontFile that cellWidthFor and rasterise read, so it has
 * to succeed first; rasterise then takes the finished geometry. Glyph index 0 marks a code without
 * a glyph throughout. Failures come back as false with a message in error.
 */
#include "rasteriser.h"

#include <algorithm>

#include "cell_fit.h"
#include "glyph_drawing.h"
#include "kerning.h"
#include "load/metrics_format.h"

namespace gridfont_make {
namespace {

namespace mf = gridfont::metrics_format;

bool isAsciiLetterOrDigit(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
}

}  // namespace

bool openFont(const Options &o, FontFile &font, Coverage &coverage, std::string &error) {
    coverage = Coverage{};
    if (!openLibrary(font.library, error)) return false;
    if (!openFace(font.library.get(), o.fontPath, o.faceIndex, font.face, error)) return false;

    std::string notUnicode;
    font.glyphs = glyphsOfCodePage(font.face.get(), o.codePage, notUnicode);
    const CodePageTable &table = codePageTable(o.codePage);
    bool letterOrDigit = false;
    for (std::size_t code = 0; code < 256; ++code) {
        if (table[code] == 0) continue;
        ++coverage.printable;
        // Only codes the page maps are counted, so missing equal to printable means that nothing
        // at all can be drawn.
        if (font.glyphs[code] == 0) ++coverage.missing;
        else if (isAsciiLetterOrDigit(table[code])) letterOrDigit = true;
    }
    if (coverage.missing == coverage.printable) {
        error = "'" + o.fontPath + "' has no character of code page " + codePageName(o.codePage);
        if (!notUnicode.empty()) error += " (" + notUnicode + ")";
        return false;
    }
    // Without letters or digits the font could show no text; most likely the
    // face is a fallback or symbol font given by mistake.
    if (!letterOrDigit && !o.allowMissing) {
        error = "'" + o.fontPath + "' has no glyph for any of A-Z, a-z, 0-9; nothing written " +
                "(--allow-missing writes the font anyway)";
        return false;
    }
    return true;
}

int cellWidthFor(const Options &o, const FontFile &font) {
    if (o.cellWidth != 0) return o.cellWidth;
    // A proportional face gets a square cell: the default height of 32 gives a width of 32.
    if (!FT_IS_FIXED_WIDTH(font.face.get())) return o.cellHeight;
    return monospacedCellWidth(o.cellHeight, commonAdvance(font.face.get(), font.glyphs),
                               lineOf(font.face.get()).height());
}

bool rasterise(const FontFile &font, const Options &o, const Geometry &g, GlyphImage &image, std::string &error) {
    FT_Face face = font.face.get();
    const CodePageTable &table = codePageTable(o.codePage);
    CellFit fit;
    // Both checks come before image is reset, so a failure in either leaves the caller's image as
    // it was.
    if (!fitCells(FitRequest{face, &font.glyphs, &table, g, o.fieldSpread}, fit, error)) return false;
    if (FT_Error err = 0; o.fieldSpread > 0 && !setFieldSpread(font.library.get(), o.fieldSpread, err)) {
        error = "FreeType cannot draw distance fields (it needs 2.11 or later): " + describe(err);
        return false;
    }

    image = GlyphImage{};
    image.rows = g.rows;
    image.cols = g.cols;
    image.cellWidth = g.cellWidth;
    image.cellHeight = g.cellHeight;
    image.width = g.cols * g.cellWidth;
    image.height = g.rows * g.cellHeight;
    image.texels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);

    FontMetrics &m = image.metrics;
    for (std::size_t code = 0; code < 256; ++code) {
        const FT_UInt glyph = font.glyphs[code];
        // A glyph that fails to load is treated like a missing one: its texels stay 0 and the run
        // goes on. Bitmap strikes are refused so that the outline is what gets loaded.
        if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) continue;
        FontMetrics::Code &c = m.codes[code];
        c.hasGlyph = true;
        c.advance = static_cast<std::int32_t>(fit.advance[code]);
        c.left = static_cast<std::int32_t>(-fit.pen[code]);
        const int at = static_cast<int>(code);
        // Codes fill the grid row by row from the top left. With 16 columns of 16 x 32 cells, code
        // 65 is in column 1, row 4, so its cell starts at x 16, y 128.
        drawGlyph(face, glyph, FT_Vector{fit.pen[code], fit.baseline}, o.fieldSpread > 0,
                  image, at % g.cols * g.cellWidth, at / g.cols * g.cellHeight);
    }

    const FT_Size_Metrics &size = face->size->metrics;
    const Line line = lineOf(face);
    m.baseline = static_cast<std::int32_t>(fit.baseline);
    // y_scale turns font units into 26.6 pixels. The descent's sign is flipped, so a negative one,
    // below the baseline, is stored as a positive distance.
    m.ascent = static_cast<std::int32_t>(FT_MulFix(line.ascent, size.y_scale));
    m.descent = static_cast<std::int32_t>(-FT_MulFix(line.descent, size.y_scale));
    m.em = static_cast<std::int32_t>(FT_MulFix(face->units_per_EM, size.y_scale));
    m.monospace = FT_IS_FIXED_WIDTH(face);
    if (o.fieldSpread > 0) {
        m.imageKind = mf::kDistanceField;
        m.fieldEdge = kFieldEdge;
        m.fieldSpread = o.fieldSpread * mf::kUnit;
    }
    // Kerning comes last, so when it fails the image is already filled although the result is
    // false.
    return kerningPairs(face, font.glyphs, table, m.pairs, error);
}

}  // namespace gridfont_make
