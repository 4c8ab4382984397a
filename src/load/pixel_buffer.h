// Owning handles for the loader: the font file and the pixel buffer are
// released on every return path.
#ifndef GRIDFONT_PIXEL_BUFFER_H
#define GRIDFONT_PIXEL_BUFFER_H

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace gridfont {

struct FileCloser {
    void operator()(std::FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

struct FreeDeleter {
    void operator()(unsigned char *p) const { std::free(p); }
};
using Pixels = std::unique_ptr<unsigned char, FreeDeleter>;

}  // namespace gridfont

#endif
