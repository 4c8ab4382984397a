// Counting malloc calls in a test executable: link the OBJECT library
// gridfont_malloc_counter, which defines malloc there (and so for
// libgridfont too). Where another malloc takes its place (ASan, valgrind)
// the count is not available: check mallocCountingWorks() first.
#ifndef GRIDFONT_SUPPORT_MALLOC_COUNTER_H
#define GRIDFONT_SUPPORT_MALLOC_COUNTER_H

namespace gridfont_support {

// True when malloc calls of this process are counted.
bool mallocCountingWorks();

// Counts malloc calls (operator new included) while it lives.
class MallocCount {
public:
    MallocCount();
    ~MallocCount();
    MallocCount(const MallocCount &) = delete;
    MallocCount &operator=(const MallocCount &) = delete;
    long count() const;
};

}  // namespace gridfont_support

#endif
