// The three fonts the page is set in, loaded once and kept as faces: the
// title from the distance field, the text from the default font with its
// cell mipmaps, the console from the monospaced font at its own cell size.
#ifndef GRIDFONT_DEMO_PAGE_FONTS_H
#define GRIDFONT_DEMO_PAGE_FONTS_H

#include <string>

namespace gridfont_demo {

// Handles of fontFaceKeep, for fontFaceUse.
struct PageFaces {
    int title = 0;    // gridfont-sdf.tga: large text
    int text = 0;     // the default font, or --font: everything smaller than its cells
    int console = 0;  // gridfont-mono.tga, pixel for pixel
    std::string textFont;  // the file the text's face was loaded from
};

// Loads the three fonts with the GL context current: `textFont` for the
// text (empty: the installed default font), the title's and the console's
// fonts from the installed fonts' directory. Empty on success, otherwise
// why not. The filter setting is left at what the last load was made with.
std::string loadPageFaces(const std::string &textFont, PageFaces &faces);

}  // namespace gridfont_demo

#endif
