// What the library keeps beside `font`, whose layout is fixed.
//
// Settings describe the font or how text is encoded; they hold across
// drawing calls, fontReset and loads. The text style is the part of the
// style that shapes one string's lines; like the style in `font` it lasts
// one drawing call and fontReset puts it back.
#ifndef GRIDFONT_SETTINGS_H
#define GRIDFONT_SETTINGS_H

namespace gridfont {

int spacingMode();   // GRIDFONT_SPACING_*
int textEncoding();  // GRIDFONT_TEXT_*

struct TextStyle {
    bool wrapWords;  // a region breaks lines between words
    int align;       // GRIDFONT_ALIGN_*
};
const TextStyle &textStyle();
void resetTextStyle();

}  // namespace gridfont

#endif
