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
    int filter = GRIDFONT_FILTER_LINEAR;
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

using BlendColorFn = void (*)(float, float, float, float);

// A distance-field font in the text pass: the alpha test keeps the glyph.
// Where the GL has a blend colour (1.4) the texture alone decides the test
// (GL_REPLACE: the field is the fragment's alpha, the colour the vertex's)
// and the text's alpha is the blend colour, one per draw; otherwise the
// field is modulated by the colour's alpha and the reference with it. What
// this changes of the host's state is saved here and put back.
struct FieldPass {
    bool active = false;
    bool constantAlpha = false;
    BlendColorFn blendColor = nullptr;
    // The host's state.
    bool alphaTest = false;
    int32_t alphaFunc = 0;
    float alphaRef = 0.0f;
    int32_t envMode = 0;
    float blendColorWas[4] = {0, 0, 0, 0};
    // What GL has now; negative until set.
    float ref = -1.0f;
    float alpha = -1.0f;
    bool opaqueBlend = false;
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

// A font as the library knows it, and its templates: the loaded font's, or
// a kept face's (each keeps its own, so that switching faces costs no
// rebuild).
struct FontSlot {
    FontData data;
    unsigned generation = 0;  // moves on with every change of data
    SpacingCache spacing;
};

using ClientActiveTextureFn = void (*)(unsigned);
using MultiDrawArraysFn = void (*)(unsigned, const int *, const int *, int);

// Between fontBeginBatch and fontEndBatch.
struct BatchState {
    bool open = false;
    bool started = false;       // the text pass is set up
    bool arrays = false;        // drawing with vertex arrays; otherwise in immediate mode
    bool cutAllowed = false;    // the GL state lets clear quads go and quads be cut
    bool colorArray = false;   // GL_COLOR_ARRAY enabled now
    ClientActiveTextureFn clientActiveTexture = nullptr;
    MultiDrawArraysFn multiDrawArrays = nullptr;  // GL 1.4: runs of one font drawn with one call
    int32_t viewport[4] = {0, 0, 0, 0};
    uint32_t texture = 0;       // bound now, if knowTexture
    bool knowTexture = false;
    uint32_t lastTexture = 0;   // the last string's, which the calls unbatched would leave bound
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
    FontSlot loaded;              // what the last load made
    FontSlot *current = &loaded;  // the font in use: the loaded one or a kept face's
    SavedModes setModes;          // fontSetModes'
    SavedModes textPass;          // a drawing call's or a batch's
    FieldPass field;              // ... and what it changes for a distance field
    BatchState batch;
};

Library &library();
// What the library knows of the font in use.
inline const FontData &fontData() { return library().current->data; }

// The templates for the font, mode and size in `font` now.
const Spacing &currentSpacing();
// The layout of a call at (x, y) under the style and settings now.
LayoutParams layoutParams(int x, int y, bool hasLimit, int limit);
// A load's font data becomes the loaded font's, and that the font in use.
void setFontData(const FontData &data);

}  // namespace gridfont

#endif
