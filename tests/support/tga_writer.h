// TGA fixtures: files built field by field (so a test can break any one of
// them), upright RGBA pictures turned into files of any depth and origin,
// and a font whose cells can be told apart by colour.
#ifndef GRIDFONT_SUPPORT_TGA_WRITER_H
#define GRIDFONT_SUPPORT_TGA_WRITER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace gridfont_support {

// Descriptor bits.
constexpr std::uint8_t kTgaRightToLeft = 0x10;
constexpr std::uint8_t kTgaTopDown = 0x20;

// The fields of a TGA file in file order. bytes() lays them out as given,
// nothing is checked or made consistent, so any field can be wrong on purpose.
struct TgaFile {
    int idLength = -1;                // byte 0; -1: id.size()
    Bytes id;                         // image-ID field, follows the header
    std::uint8_t colorMapType = 0;    // byte 1
    std::uint8_t imageType = 2;       // byte 2
    std::array<std::uint8_t, 5> colorMapSpec{};  // bytes 3-7
    std::uint16_t xOrigin = 0;        // bytes 8-9
    std::uint16_t yOrigin = 0;        // bytes 10-11
    std::uint16_t width = 0;          // bytes 12-13
    std::uint16_t height = 0;         // bytes 14-15
    std::uint8_t depth = 32;          // byte 16
    std::uint8_t descriptor = 0;      // byte 17
    Bytes pixels;                     // as stored: BGRA / BGR / grey
    Bytes trailing;                   // anything after the pixel data
    long truncateTo = -1;             // keep only this many bytes of the file; -1: all

    Bytes bytes() const;
    std::string writeTo(const TempDir &dir, const std::string &name) const;
};

// A width x height header with the right amount of pixel data, bytes 0, 1, 2, ...
TgaFile plainTga(int width, int height, int depth, std::uint8_t imageType = 2);

// An upright picture: rows from the top, pixels from the left, RGBA each.
struct Picture {
    int width = 0;
    int height = 0;
    Bytes rgba;  // width * height * 4

    std::array<std::uint8_t, 4> at(int x, int y) const;  // y from the top
    void set(int x, int y, std::array<std::uint8_t, 4> c);
};

// The picture stored as a TGA file of depth 32 (BGRA), 24 (BGR) or 8 (the
// red channel as grey). Rows are stored bottom-up unless `descriptor` has
// kTgaTopDown, pixels left to right unless it has kTgaRightToLeft; the
// descriptor is written as given.
TgaFile tgaFromPicture(const Picture &picture, int depth, std::uint8_t descriptor = 0);

// The bytes GL should get for the picture: rows from the picture's bottom
// up (texture t = 0 first), RGBA / RGB / grey as for the file depth.
Bytes textureBytes(const Picture &picture, int depth);

// The test font: a rows x cols grid of cellSize-pixel cells, code c in grid
// row c / cols from the top and column c % cols. Each cell is filled with
// cellColor(c); with `marker` its top-left pixel is cellMarker(c), so
// orientation can be checked.
struct CellFontOptions {
    int rows = 16;
    int cols = 16;
    int cellSize = 8;
    bool marker = true;
};
std::array<std::uint8_t, 4> cellColor(int code);   // r = code, g = 255 - code, b = (37 * code) & 255, a = 255
std::array<std::uint8_t, 4> cellMarker(int code);  // r = code ^ 0x80, g = b = a = 255 (r is the grey at depth 8)
Picture cellFontPicture(const CellFontOptions &options = CellFontOptions());
TgaFile cellFontTga(int depth, const CellFontOptions &options = CellFontOptions(), std::uint8_t descriptor = 0);

}  // namespace gridfont_support

#endif
