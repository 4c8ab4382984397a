/*
 * Carries out one markup token by overwriting a single field of `font`.
 */
#include "state/style.h"

#include "gridfont.h"

namespace gridfont {

void applyMarkup(const Markup &m) {
    switch (m.effect) {
        case Markup::kColor:
            // A colour given without alpha becomes opaque; the previous alpha is not kept.
            font.foreColor = {m.color.r, m.color.g, m.color.b, m.withAlpha ? m.color.a : 1.0f};
            break;
        case Markup::kBold: font.bold = m.value; break;
        case Markup::kItalics: font.italics = m.value; break;
        case Markup::kNoEffect: break;
    }
}

}  // namespace gridfont
