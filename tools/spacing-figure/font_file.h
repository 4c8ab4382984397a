// A gridfont font file as the figure needs it: its bytes, where its pixel
// data ends, and the line and em its metrics block gives.
#ifndef GRIDFONT_SPACING_FIGURE_FONT_FILE_H
#define GRIDFONT_SPACING_FIGURE_FONT_FILE_H

#include <string>

namespace spacing_figure {

struct FontFile {
    std::string bytes;
    std::size_t pixelsEnd = 0;  // first byte after the header, ID field and pixels
    int cellHeight = 0;         // texels
    long baseline = 0;          // 1/64 texel above the cell's bottom edge
    long em = 0;                // 1/64 texel: the em the face was drawn at
};

// Reads `path` and its metrics block. Empty on success, otherwise why not
// (the figure needs the block: a font without one is refused).
std::string readFontFile(const std::string &path, FontFile &font);

// A copy of a font's file cut right after its pixel data, so without its
// metrics block, in a temporary file that is removed with the object.
class CutCopy {
public:
    explicit CutCopy(const FontFile &font);
    ~CutCopy();
    CutCopy(const CutCopy &) = delete;
    CutCopy &operator=(const CutCopy &) = delete;

    const std::string &path() const { return path_; }  // empty if it could not be written
    const std::string &error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

}  // namespace spacing_figure

#endif
