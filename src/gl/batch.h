// The batch scope: between fontBeginBatch and fontEndBatch the strings of
// fontDrawString share one text pass, and their quads are queued and drawn
// with vertex arrays.
#ifndef GRIDFONT_BATCH_H
#define GRIDFONT_BATCH_H

namespace gridfont {

bool batchOpen();
void beginBatch();
void endBatch();
// Queues (or, where the host's vertex-array state forbids arrays, draws) one
// formatted string inside the open batch.
void batchString(const char *text, int x, int y);
// Every call that makes GL calls of its own inside a batch runs this first:
// what is queued is drawn, and GL is left as the same calls unbatched
// would have left it (the scissor box, the current colour and texture
// coordinates); from then on the box and the texture binding are the
// call's.
void beforeDirectGL();

}  // namespace gridfont

#endif
