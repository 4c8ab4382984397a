/*
 * Measures kerning by shaping two-character texts and comparing the outcome with the first glyph's
 * plain advance. One HarfBuzz font and one buffer serve the whole run; the buffer is emptied and
 * set up again for each pair. The work grows with the square of the number of codes that have a
 * glyph, up to 65536 shapings.
 */
#include "kerning.h"

#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace gridfont_make {
namespace {

struct FontCloser {
    void operator()(hb_font_t *f) const { hb_font_destroy(f); }
};
struct BufferCloser {
    void operator()(hb_buffer_t *b) const { hb_buffer_destroy(b); }
};

}  // namespace

bool kerningPairs(FT_Face face, const std::array<FT_UInt, 256> &glyphs, const CodePageTable &table,
                  std::vector<FontMetrics::Pair> &pairs, std::string &error) {
    pairs.clear();
    // The HarfBuzz font takes the face's size as it is now, and draws its
    // advances unhinted, as the cells' advances are.
    const std::unique_ptr<hb_font_t, FontCloser> font(hb_ft_font_create_referenced(face));
    const std::unique_ptr<hb_buffer_t, BufferCloser> buffer(hb_buffer_create());
    // HarfBuzz reports a failed creation with an inert empty object rather than null, so a null
    // test alone would miss it.
    if (font == nullptr || hb_font_get_face(font.get()) == hb_face_get_empty() ||
        !hb_buffer_allocation_successful(buffer.get())) {
        error = "HarfBuzz cannot shape the face";
        return false;
    }
    hb_feature_t features[5];
    int count = 0;
    // `count` moves on only when a feature parses, so the filled part of the array has no gaps.
    for (const char *f : {"kern", "-liga", "-clig", "-dlig", "-hlig"})
        if (hb_feature_from_string(f, -1, &features[count])) ++count;

    std::vector<int> codes;
    // Glyph index 0 means the face lacks the character. Gathering the codes in ascending order is
    // what leaves `pairs` sorted by left, then right.
    for (int code = 0; code < 256; ++code)
        if (glyphs[static_cast<std::size_t>(code)] != 0) codes.push_back(code);
    for (int left : codes) {
        for (int right : codes) {
            hb_buffer_t *b = buffer.get();
            hb_buffer_clear_contents(b);
            const hb_codepoint_t text[2] = {table[static_cast<std::size_t>(left)],
                                            table[static_cast<std::size_t>(right)]};
            hb_buffer_add_codepoints(b, text, 2, 0, 2);
            hb_buffer_set_direction(b, HB_DIRECTION_LTR);
            // This fills in just what is still unset: script and language are guessed, and the
            // direction set above stays.
            hb_buffer_guess_segment_properties(b);
            // Without this a soft hyphen shapes as an invisible glyph of no
            // advance, and every pair it starts would "kern" by its width.
            hb_buffer_set_flags(b, HB_BUFFER_FLAG_PRESERVE_DEFAULT_IGNORABLES);
            hb_shape(font.get(), b, features, static_cast<unsigned>(count));
            unsigned n = 0;
            const hb_glyph_info_t *info = hb_buffer_get_glyph_infos(b, &n);
            const hb_glyph_position_t *pos = hb_buffer_get_glyph_positions(b, nullptr);
            if (n != 2) continue;  // merged or split: no pair to adjust
            const long long nominal = hb_font_get_glyph_h_advance(font.get(), info[0].codepoint);
            // With a nominal advance of 640, a shaped one of 600 and no offsets the value is -40:
            // the second glyph sits 40/64 texel closer.
            const long long value =
                static_cast<long long>(pos[0].x_advance) + pos[1].x_offset - pos[0].x_offset - nominal;
            if (value == 0) continue;
            constexpr long long kMin = std::numeric_limits<std::int16_t>::min();
            constexpr long long kMax = std::numeric_limits<std::int16_t>::max();
            pairs.push_back({static_cast<std::uint8_t>(left), static_cast<std::uint8_t>(right),
                             static_cast<std::int16_t>(std::clamp(value, kMin, kMax))});
        }
    }
    return true;
}

}  // namespace gridfont_make
