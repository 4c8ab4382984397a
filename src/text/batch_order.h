// The order in which the batch draws its runs when they use more than one
// texture (or font kind): runs of one font are drawn together where no
// run of another lies between them on the screen, so that switching faces
// from string to string costs a draw per face, not per string, and every
// pixel still sees its quads in the order the strings were drawn.
#ifndef GRIDFONT_BATCH_ORDER_H
#define GRIDFONT_BATCH_ORDER_H

#include <cstdint>

#include "text/batch_queue.h"

namespace gridfont {

// The runs of `q` in drawing order, into `order` (q.runs() entries). Runs
// whose boxes meet keep their order; the others are grouped by font, each
// group in the order of its first run. Returns the number of font changes
// the order makes (0 when every run has one font, and `order` is then the
// queue's own order).
int orderRuns(const BatchQueue &q, uint8_t *order);

}  // namespace gridfont

#endif
