#include "blit.h"

#include <algorithm>

namespace gridfont_make {

void blit(FT_GlyphSlot slot, GlyphImage &image, int cellX, int cellY) {
    const FT_Bitmap &bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0 || bm.buffer == nullptr) return;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY && bm.pixel_mode != FT_PIXEL_MODE_MONO) return;
    const int pitch = bm.pitch;
    const std::size_t stride = static_cast<std::size_t>(pitch < 0 ? -pitch : pitch);
    // With a negative pitch the buffer pointer is the first byte of the last
    // row in memory order; rows still count from the top.
    const unsigned char *top = pitch < 0 ? bm.buffer + (bm.rows - 1) * stride : bm.buffer;
    // In long the offsets (FT_Int) and the row and column counts add up
    // without overflow, however far outside the cell they lie.
    const long x0 = slot->bitmap_left;
    const long y0 = static_cast<long>(image.cellHeight) - slot->bitmap_top;
    const unsigned levels = bm.num_grays > 1 ? static_cast<unsigned>(bm.num_grays - 1) : 255u;
    for (int r = 0; r < static_cast<int>(bm.rows); ++r) {
        const long y = y0 + r;
        if (y < 0 || y >= image.cellHeight) continue;
        const unsigned char *row = pitch < 0 ? top - static_cast<std::size_t>(r) * stride
                                             : top + static_cast<std::size_t>(r) * stride;
        for (int c = 0; c < static_cast<int>(bm.width); ++c) {
            const long x = x0 + c;
            if (x < 0 || x >= image.cellWidth) continue;
            unsigned value = 0;
            if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                value = (row[c >> 3] & (0x80u >> (c & 7))) != 0 ? 255u : 0u;
            } else {
                value = std::min(255u, (static_cast<unsigned>(row[c]) * 255u + levels / 2) / levels);
            }
            std::uint8_t &texel = image.at(cellX + static_cast<int>(x), cellY + static_cast<int>(y));
            texel = std::max(texel, static_cast<std::uint8_t>(value));
        }
    }
}

}  // namespace gridfont_make
