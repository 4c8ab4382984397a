// A copy of a font's file cut right after its pixel data, so without its
// metrics block, in a temporary file that is removed with the object.
#ifndef GRIDFONT_SPACING_FIGURE_CUT_COPY_H
#define GRIDFONT_SPACING_FIGURE_CUT_COPY_H

#include <string>

#include "font_file.h"

namespace spacing_figure {

class CutCopy {
public:
    explicit CutCopy(const gridfont_common::FontFile &font);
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
