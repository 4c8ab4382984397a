/*
 * Loads a font file whole into memory and finds its metrics block through the TGA footer: the
 * footer leads to the developer directory, and the directory to the field with the wanted tag.
 * Offsets taken from the file are checked against its length before they are used. Results go into
 * the caller's FontFile as they are found, so a refused file can leave it partly filled.
 */
#include "font_file.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>

#include "load/metrics_format.h"

namespace gridfont_common {
namespace {

namespace mf = gridfont::metrics_format;

constexpr std::size_t kTgaHeader = 18;
constexpr std::size_t kFooter = 26;
constexpr char kSignature[] = "TRUEVISION-XFILE.";  // and its NUL: the footer's last 18 bytes

// Builds the value from the highest byte down: bytes 34 12 give 0x12, then 0x1234. The caller
// makes sure that the range lies inside `b`.
std::uint32_t le(const std::string &b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

std::int32_t le32s(const std::string &b, std::size_t at) {
    const std::uint32_t u = le(b, at, 4);
    std::int32_t s = 0;
    std::memcpy(&s, &u, sizeof s);
    return s;
}

// The field filed under gridfont's tag: its offset and size, or false.
bool findField(const std::string &b, std::size_t &offset, std::size_t &size) {
    if (b.size() < kTgaHeader + kFooter || b.compare(b.size() - 18, 18, std::string(kSignature, 18)) != 0)
        return false;
    const std::size_t directory = le(b, b.size() - 22, 4);
    if (directory == 0 || directory + 2 > b.size()) return false;
    const std::size_t tags = le(b, directory, 2);
    for (std::size_t i = 0; i < tags; ++i) {
        // The directory is a two-byte count followed by ten-byte entries of tag, offset and size,
        // so entry 1 starts at directory + 12.
        const std::size_t entry = directory + 2 + i * 10;
        if (entry + 10 > b.size()) return false;
        if (le(b, entry, 2) != mf::kTag) continue;
        offset = le(b, entry + 2, 4);
        size = le(b, entry + 6, 4);
        // The subtraction cannot wrap, because the offset is already known to fit.
        return offset <= b.size() && size <= b.size() - offset;
    }
    return false;
}

}  // namespace

std::string readFontFile(const std::string &path, FontFile &font) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "cannot open '" + path + "': " + std::strerror(errno);
    std::ostringstream all;
    all << in.rdbuf();
    font.bytes = all.str();
    const std::string &b = font.bytes;
    if (b.size() < kTgaHeader || b[1] != 0) return "'" + path + "' is not a TGA without a colour map";
    const std::size_t width = le(b, 12, 2), height = le(b, 14, 2), depth = static_cast<unsigned char>(b[16]);
    // A 64 x 32 image at 32 bits with no ID field ends at 18 + 64 * 32 * 4 = 8210.
    font.pixelsEnd = kTgaHeader + static_cast<unsigned char>(b[0]) + width * height * (depth / 8);
    if (font.pixelsEnd > b.size()) return "'" + path + "' is shorter than its pixel data";

    std::size_t at = 0, size = 0;
    // The order matters: `at` and `size` mean something only once findField has succeeded.
    if (!findField(b, at, size) || at < font.pixelsEnd || size < mf::kMinFieldSize ||
        b.compare(at + mf::kMagicAt, 4, mf::kMagic, 4) != 0)
        return "'" + path + "' has no metrics block (make it with gridfont-make)";
    font.cellHeight = static_cast<int>(le(b, at + mf::kCellHeightAt, 2));
    font.baseline = le32s(b, at + mf::kBaselineAt);
    font.em = le32s(b, at + mf::kEmAt);
    font.distanceField = static_cast<unsigned char>(b[at + mf::kImageKindAt]) == mf::kDistanceField;
    if (font.cellHeight <= 0 || font.em <= 0 || font.em > static_cast<long>(mf::kMaxLineCells) * font.cellHeight * mf::kUnit)
        return "'" + path + "' has a metrics block with no usable em";
    return {};
}

}  // namespace gridfont_common
