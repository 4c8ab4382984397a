// The GL side of the batch: what the host's context allows (vertex arrays
// of our own, quads cut to their coverage), the client arrays, the draws of
// the queue's runs, and a mirror of GL's scissor box so that a box is set
// only when it changes.
#ifndef GRIDFONT_BATCH_BACKEND_H
#define GRIDFONT_BATCH_BACKEND_H

#include "state/library.h"

namespace gridfont {

// Reads the viewport and the scissor box, probes the context and sets the
// text pass and, where allowed, the client arrays up.
void startBatchPass(BatchState &b);
// Puts the client arrays back (the text pass is ended by the caller).
void endBatchArrays(BatchState &b);
// Draws the queued runs, each with its font's texture and kind, and
// empties the queue.
void drawQueued(BatchState &b);
// The font's texture bound and its kind (a distance field or not) set up,
// where GL does not have them already.
void useFont(BatchState &b, uint32_t texture, bool field);
// Binds the last string's texture, as the calls unbatched would leave it.
void bindLastTexture(BatchState &b);
// Sets `box` unless GL has it already.
void setBox(BatchState &b, const Box &box);
// The current colour and texture coordinates the last glyph would have left
// in immediate mode (the arrays leave them undefined).
void restoreLastGlyph(const BatchState &b);

}  // namespace gridfont

#endif
