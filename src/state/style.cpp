#include "state/style.h"

#include "gridfont.h"

namespace gridfont {

void applyMarkup(const Markup &m) {
    switch (m.effect) {
        case Markup::kColour:
            font.foreColor = {m.colour.r, m.colour.g, m.colour.b, m.withAlpha ? m.colour.a : 1.0f};
            break;
        case Markup::kBold: font.bold = m.value; break;
        case Markup::kItalics: font.italics = m.value; break;
        case Markup::kNoEffect: break;
    }
}

}  // namespace gridfont
