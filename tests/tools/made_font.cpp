/*
 * Runs the font maker, decodes the sizes from the TGA header it wrote and passes the end of the
 * pixels to readBlock, gathering it all in one MadeFont. The texel lookups index the stored bytes
 * by those sizes without checking x, y or code, so they need a completed read.
 */
#include "made_font.h"

namespace tooltest {

std::string MadeFont::failure() const {
    if (outcome.exitCode != 0) return "exit status " + std::to_string(outcome.exitCode) + ": " + outcome.err;
    return blockError.empty() ? std::string() : "metrics block: " + blockError;
}

std::size_t MadeFont::pixelsEnd() const {
    return 18 + static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(depth / 8);
}

int MadeFont::texel(int x, int y) const {
    const std::size_t bytes = static_cast<std::size_t>(depth / 8);
    const std::size_t row = static_cast<std::size_t>(height - 1 - y);  // stored bottom-up
    // The last byte of the texel is the grey value itself at 1 byte, and alpha, the fourth, at 4.
    return static_cast<unsigned char>(
        file[18 + (row * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * bytes + bytes - 1]);
}

int MadeFont::cellTexel(int code, int x, int y) const {
    // With 16 columns of 32x32 cells, code 65 is column 1, row 4, so its cell starts at (32, 128).
    return texel(code % block.cols * block.cellWidth + x, code / block.cols * block.cellHeight + y);
}

MadeFont makeFont(const std::string &path, std::vector<std::string> args, const std::string &ttf) {
    MadeFont f;
    f.path = path;
    if (!ttf.empty()) args.push_back(ttf);
    args.insert(args.end(), {"-o", path});
    f.outcome = run(GRIDFONT_MAKE_EXE, args);
    if (f.outcome.exitCode != 0 || !exists(path)) return f;
    f.file = readFile(path);
    if (f.file.size() < 18) return f;
    const auto byte = [&](std::size_t i) { return static_cast<int>(static_cast<unsigned char>(f.file[i])); };
    f.width = byte(12) | byte(13) << 8;
    f.height = byte(14) | byte(15) << 8;
    f.depth = byte(16);
    f.blockError = f.file.size() >= f.pixelsEnd() ? readBlock(f.file, f.pixelsEnd(), f.block) : "no pixels";
    return f;
}

}  // namespace tooltest
