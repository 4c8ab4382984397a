#include "load/font_file.h"

#include "gridfont.h"
#include "load/ink_scan.h"

namespace gridfont {

int readFontFile(const char *path, int rows, int cols, FontFile &out) {
    File file = openFontFile(path);
    if (!file) return GRIDFONT_ERR_OPEN;
    long dataEnd = 0;
    const int read = readTga(file.get(), out.image, dataEnd);
    if (read != GRIDFONT_OK) return read;
    TgaImage &im = out.image;
    findInk(im.data.get(), im.width, im.height, im.bpp, rows, cols, im.blueFirst, out.data.ink);
    im.blueFirst = false;
    return GRIDFONT_OK;
}

}  // namespace gridfont
