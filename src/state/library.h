// The library's own record, beside the ABI's `font`, `white`, `gray`,
// `tPoints` and `texFormat`, whose layout is fixed: everything else the
// library keeps between calls lives here, in one place.
//
// Settings describe the font, the text's encoding or the look; they hold
// across drawing calls, fontReset and loads. The line style shapes one
// string, like the style in `font`: it lasts one drawing call and fontReset
// puts it back.
#ifndef GRIDFONT_LIBRARY_H
#define GRIDFONT_LIBRARY_H

#include <cstdint>

#include "gridfont.h"
#include "text/batch_queue.h"
#include "text/font_data.h"
#include "text/layout.h"
#include "text/spacing.h"
#include "text/text_box.h"

namespace gridfont {

struct Settings {
    int spacing = GRIDFONT_SPACING_CELL;
    int encoding = GRIDFONT_TEXT_BYTES;
    bool kerning = true;
};

struct LineStyle {
    bool wrapWords = false;
    int align = GRIDFONT_ALIGN_LEFT;
};

// What the text state changes, as it was before: one slot per pair of
// save and restore. fontSetModes has one, a drawing call (or a batch) its
// own, so a string drawn between fontSetModes(1) and (2) leaves the host's
// pair working.
struct SavedModes {
    bool saved = false;  // until the first save there is nothing to restore
    int32_t polygonMode[2] = {0, 0};  // front, back
    bool texture2D = false;
    bool depthTest = false;
    bool lighting = false;
    bool scissorTest = false;
    int32_t matrixMode = 0;
    bool blend = false;
    int32_t blendSrc = 0;
    int32_t blendDst = 0;
};

// The templates of the font, spacing mode and size in use, rebuilt when one
// of them changes.
struct SpacingCache {
    bool valid = false;
    int mode = 0;
    int size = 0;
    bool kerning = false;
    unsigned generation = 0;
    float cellU = 0.0f;
    float cellV = 0.0f;
    Spacing spacing;
};

using ClientActiveTextureFn = void (*)(unsigned);

// Between fontBeginBatch and fontEndBatch.
struct BatchState {
    bool open = false;
    bool started = false;       // the text pass is set up
    bool arrays = false;        // drawing with vertex arrays; otherwise in immediate mode
    bool cutAllowed = false;    // the GL state lets clear quads go and quads be cut
    bool colorArray = false;   // GL_COLOR_ARRAY enabled now
    ClientActiveTextureFn clientActiveTexture = nullptr;
    int32_t viewport[4] = {0, 0, 0, 0};
    uint32_t texture = 0;       // bound now, if knowTexture
    bool knowTexture = false;
    bool knowCurrent = false;   // `current` is the box GL has now
    Box current{0, 0, 0, 0};
    Box effective{0, 0, 0, 0};  // the box the same calls unbatched would have left in force
    // Since the last direct call (or the start): a string set its box, and
    // a glyph was queued, whose colour and corner immediate mode would have
    // left current; the arrays leave them undefined.
    bool stringsSince = false;
    bool glyphsSince = false;
    float lastColor[4] = {0, 0, 0, 0};
    float lastTexCoord[2] = {0, 0};
    BatchQueue queue;
};

// Whether the exported objects' names bind to the library's own objects
// (state/names.h).
enum class NameCheck : uint8_t { kUnchecked, kOwn, kClash };

struct Library {
    NameCheck names = NameCheck::kUnchecked;
    Settings settings;
    LineStyle line;
    FontData fontData;        // of the loaded font
    unsigned generation = 0;  // moves on with every change of fontData
    SpacingCache spacing;
    SavedModes setModes;      // fontSetModes'
    SavedModes textPass;      // a drawing call's or a batch's
    BatchState batch;
};

Library &library();

// The templates for the font, mode and size in `font` now.
const Spacing &currentSpacing();
// The layout of a call at (x, y) under the style and settings now.
LayoutParams layoutParams(int x, int y, bool hasLimit, int limit);
// A load's font data becomes the font's.
void setFontData(const FontData &data);

}  // namespace gridfont

#endif
