/*
 * Encodes a tightly packed RGB buffer as an 8-bit PNG, and deletes the file if anything fails once
 * it is open. writePng() checks the buffer, owns the stream and builds the error text; encode()
 * makes the libpng calls and hands its message back in a plain char array. The stream is flushed
 * and closed whether or not encoding worked.
 */
#include "png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace gridfont_common {
namespace {

// libpng reports errors by longjmp; everything between setjmp and the end of
// this function is plain data, so no destructor is skipped.
bool encode(std::FILE *file, int width, int height, const std::uint8_t *rgb, char *message, std::size_t size) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) {
        std::snprintf(message, size, "libpng could not start");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        std::snprintf(message, size, "libpng could not start");
        return false;
    }
    // A libpng error in the calls below comes back here with a nonzero value. png and info are not
    // modified after this point, so both are still valid to destroy.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::snprintf(message, size, "libpng failed while writing");
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Level 9 is zlib's strongest: slower and usually smaller, with the same pixels.
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // Rows follow each other without padding: at width 800 the stride is 2400 bytes, and row 2
    // starts at byte 4800.
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    for (int y = 0; y < height; ++y) {
        png_write_row(png, const_cast<png_bytep>(rgb + static_cast<std::size_t>(y) * stride));
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool writePng(const std::string &path, int width, int height, const std::vector<std::uint8_t> &rgb,
              std::string &error) {
    // encode() reads height * stride bytes without a check of its own, so the size has to match
    // here; 800x600 needs 1440000 bytes.
    if (rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        error = "internal error: pixel buffer does not match the picture size";
        return false;
    }
    std::FILE *file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    char message[128] = {0};
    bool ok = encode(file, width, height, rgb.data(), message, sizeof message);
    // Buffered bytes may reach the disk only now, so a full disk can show up after encode()
    // succeeded. Testing ok last keeps the earlier message.
    if (std::fflush(file) != 0 && ok) {
        std::snprintf(message, sizeof message, "%s", std::strerror(errno));
        ok = false;
    }
    // fclose() stands first in the condition so that the stream is closed even after a failure.
    if (std::fclose(file) != 0 && ok) {
        std::snprintf(message, sizeof message, "%s", std::strerror(errno));
        ok = false;
    }
    if (!ok) {
        std::remove(path.c_str());
        error = "cannot write '" + path + "': " + message;
    }
    return ok;
}

}  // namespace gridfont_common
