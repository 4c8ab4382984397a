// Settings of the library that describe the font or how text is set, as
// opposed to the style of one string: they hold across drawing calls,
// fontReset and loads. None of them lives in `font`, whose layout is fixed.
#ifndef GRIDFONT_SETTINGS_H
#define GRIDFONT_SETTINGS_H

namespace gridfont {

int spacingMode();  // GRIDFONT_SPACING_*

}  // namespace gridfont

#endif
