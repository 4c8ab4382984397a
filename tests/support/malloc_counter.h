// Counting heap calls in a test executable: link the OBJECT library
// gridfont_malloc_counter, which defines malloc, calloc, realloc and free
// there (and so for libgridfont too). Where another allocator takes their
// place (ASan; valgrind unless its own interception is switched off) the
// counts are not available: check mallocCountingWorks() first.
#ifndef GRIDFONT_SUPPORT_MALLOC_COUNTER_H
#define GRIDFONT_SUPPORT_MALLOC_COUNTER_H

namespace gridfont_support {

// True when malloc calls of this process are counted.
bool mallocCountingWorks();

// Counts heap calls while it lives (operator new included, as malloc).
class MallocCount {
public:
    MallocCount();
    ~MallocCount();
    MallocCount(const MallocCount &) = delete;
    MallocCount &operator=(const MallocCount &) = delete;
    long count() const;  // malloc calls
    long heapCalls() const;  // malloc, calloc and realloc calls, and frees of a block
};

}  // namespace gridfont_support

#endif
