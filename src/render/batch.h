// The batch scope: between fontBeginBatch and fontEndBatch the strings of
// fontDrawString share one text pass, and their quads are queued and drawn
// with vertex arrays.
#ifndef GRIDFONT_BATCH_H
#define GRIDFONT_BATCH_H

namespace gridfont {

bool batchOpen();
// Queues (or, where the host's vertex-array state forbids arrays, draws) one
// formatted string inside the open batch.
void batchString(const char *text, int x, int y);
// Draws what is queued. Every other call that makes GL calls runs this
// first, so that its own drawing lands after the queued text.
void flushBatch();

}  // namespace gridfont

#endif
