/*
 * Builds TGA files in memory, along with the texture bytes expected for the same picture.
 * tgaFromPicture stores pixels in the order the descriptor asks for and textureBytes always from
 * the bottom row up; both go through appendPixel, so they can differ only in pixel order and in
 * the red-blue swap. cellFontTga feeds cellFontPicture into tgaFromPicture, and TgaFile::bytes
 * turns the fields into the final file.
 */
#include "tga_writer.h"

#include <cstdio>
#include <stdexcept>

namespace gridfont_support {

Bytes TgaFile::bytes() const {
    Bytes out;
    // A length set by hand changes this byte alone: the whole of `id` still follows the header.
    // Sizes keep their low eight bits, so 300 is stored as 44.
    out.push_back(static_cast<std::uint8_t>(idLength < 0 ? id.size() : static_cast<std::size_t>(idLength)));
    out.push_back(colorMapType);
    out.push_back(imageType);
    out.insert(out.end(), colorMapSpec.begin(), colorMapSpec.end());
    for (std::uint16_t v : {xOrigin, yOrigin, width, height}) {
        // Low byte first whatever the host's byte order: 300 (0x012C) becomes 2C 01.
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    out.push_back(depth);
    out.push_back(descriptor);
    out.insert(out.end(), id.begin(), id.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    out.insert(out.end(), trailing.begin(), trailing.end());
    // Cut last, so the limit counts the header too: 18 keeps the header alone, and a limit past
    // the end changes nothing.
    if (truncateTo >= 0 && static_cast<std::size_t>(truncateTo) < out.size())
        out.resize(static_cast<std::size_t>(truncateTo));
    return out;
}

std::string TgaFile::writeTo(const TempDir &dir, const std::string &name) const {
    return dir.write(name, bytes());
}

TgaFile plainTga(int width, int height, int depth, std::uint8_t imageType) {
    TgaFile t;
    t.imageType = imageType;
    t.width = static_cast<std::uint16_t>(width);
    t.height = static_cast<std::uint16_t>(height);
    t.depth = static_cast<std::uint8_t>(depth);
    // Whole bytes per pixel: depth 15 counts as one byte, and a depth below 8 gives no pixel data.
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) *
                          static_cast<std::size_t>(depth / 8);
    t.pixels.resize(n);
    for (std::size_t i = 0; i < n; ++i) t.pixels[i] = static_cast<std::uint8_t>(i);
    return t;
}

std::array<std::uint8_t, 4> Picture::at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

void Picture::set(int x, int y, std::array<std::uint8_t, 4> c) {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    for (int k = 0; k < 4; ++k) rgba[i + static_cast<std::size_t>(k)] = c[static_cast<std::size_t>(k)];
}

namespace {

void appendPixel(Bytes &out, const std::array<std::uint8_t, 4> &c, int depth, bool fileOrder) {
    if (depth == 8) {
        out.push_back(c[0]);
        return;
    }
    // The file stores blue first; GL wants red first.
    out.push_back(fileOrder ? c[2] : c[0]);
    out.push_back(c[1]);
    out.push_back(fileOrder ? c[0] : c[2]);
    if (depth == 32) out.push_back(c[3]);
}

}  // namespace

TgaFile tgaFromPicture(const Picture &picture, int depth, std::uint8_t descriptor) {
    TgaFile t;
    t.imageType = depth == 8 ? 3 : 2;
    t.width = static_cast<std::uint16_t>(picture.width);
    t.height = static_cast<std::uint16_t>(picture.height);
    t.depth = static_cast<std::uint8_t>(depth);
    t.descriptor = descriptor;
    const bool topDown = descriptor & kTgaTopDown;
    const bool rightToLeft = descriptor & kTgaRightToLeft;
    for (int r = 0; r < picture.height; ++r) {
        // `r` counts rows as stored, `y` from the picture's top: bottom-up at height 4, r = 0
        // reads y = 3.
        const int y = topDown ? r : picture.height - 1 - r;
        for (int k = 0; k < picture.width; ++k) {
            const int x = rightToLeft ? picture.width - 1 - k : k;
            appendPixel(t.pixels, picture.at(x, y), depth, true);
        }
    }
    return t;
}

Bytes textureBytes(const Picture &picture, int depth) {
    Bytes out;
    for (int y = picture.height - 1; y >= 0; --y)
        for (int x = 0; x < picture.width; ++x) appendPixel(out, picture.at(x, y), depth, false);
    return out;
}

std::array<std::uint8_t, 4> cellColor(int code) {
    // Red alone tells codes 0-255 apart, so the cells stay distinct at depth 8. Code 10 gives 10,
    // 245, 114.
    return {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(255 - code),
            static_cast<std::uint8_t>((37 * code) & 255), 255};
}

std::array<std::uint8_t, 4> cellMarker(int code) {
    // Flipping the top bit puts the marker's red 128 levels from its cell's, so it shows in grey
    // too: 193 against 65.
    return {static_cast<std::uint8_t>(code ^ 0x80), 255, 255, 255};
}

Picture cellFontPicture(const CellFontOptions &o) {
    Picture p;
    p.width = o.cols * o.cellSize;
    p.height = o.rows * o.cellSize;
    p.rgba.assign(static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4, 0);
    for (int code = 0; code < o.rows * o.cols; ++code) {
        // With the default options, code 17 starts at (8, 8).
        const int x0 = (code % o.cols) * o.cellSize;
        const int y0 = (code / o.cols) * o.cellSize;
        for (int y = 0; y < o.cellSize; ++y)
            for (int x = 0; x < o.cellSize; ++x) p.set(x0 + x, y0 + y, cellColor(code));
        // Set after the fill, which would otherwise paint over it.
        if (o.marker) p.set(x0, y0, cellMarker(code));
    }
    return p;
}

TgaFile cellFontTga(int depth, const CellFontOptions &o, std::uint8_t descriptor) {
    return tgaFromPicture(cellFontPicture(o), depth, descriptor);
}

}  // namespace gridfont_support
