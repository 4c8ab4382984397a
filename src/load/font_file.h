// A font file read for a load: its image and what the load finds out about
// it. Reading makes no GL call and changes nothing of the library's.
#ifndef GRIDFONT_FONT_FILE_H
#define GRIDFONT_FONT_FILE_H

#include "load/tga_file.h"
#include "text/font_data.h"

namespace gridfont {

struct FontFile {
    TgaImage image;
    FontData data;
};

// The font at `path` for a rows x cols grid, or the negative GRIDFONT_ERR_*
// code that says why not. The file is closed on every return.
int readFontFile(const char *path, int rows, int cols, FontFile &out);

}  // namespace gridfont

#endif
