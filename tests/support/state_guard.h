// Saves the library's exported objects and puts them back, and puts the
// library's settings back to their defaults, so one test's changes do not
// leak into the next when a whole executable runs at once.
#ifndef GRIDFONT_SUPPORT_STATE_GUARD_H
#define GRIDFONT_SUPPORT_STATE_GUARD_H

#include <cstring>

#include "gridfont.h"

namespace gridfont_support {

class StateGuard {
public:
    StateGuard() : font_(font), white_(white), gray_(gray), texFormat_(texFormat) {
        std::memcpy(tPoints_, tPoints, sizeof tPoints_);
    }
    ~StateGuard() {
        // The settings the library keeps beside its objects, back to their
        // defaults (tests start from them), and the line style with the style.
        fontSpacing(GRIDFONT_SPACING_CELL);
        fontTextEncoding(GRIDFONT_TEXT_BYTES);
        fontEndBatch();
        fontReset();
        font = font_;
        white = white_;
        gray = gray_;
        texFormat = texFormat_;
        std::memcpy(tPoints, tPoints_, sizeof tPoints_);
    }
    StateGuard(const StateGuard &) = delete;
    StateGuard &operator=(const StateGuard &) = delete;

private:
    FontState font_;
    Color4f white_;
    Color4f gray_;
    int32_t texFormat_;
    GlyphOrigin tPoints_[257];
};

}  // namespace gridfont_support

#endif
