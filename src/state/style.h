// Changes to the style in `font` that the library makes itself.
#ifndef GRIDFONT_STYLE_H
#define GRIDFONT_STYLE_H

#include "text/markup.h"

namespace gridfont {

// A markup token's effect: the fore colour (as fontColor / fontColorA set
// it), bold or italics.
void applyMarkup(const Markup &m);

}  // namespace gridfont

#endif
