// Whether the exported objects' names are the library's own. A host that
// defines a global of the same name (a GLUT program's `void *font`, say)
// has the dynamic linker bind the library's references to its object
// instead, and every write of the style would land in the host's memory.
// The first call that reads or writes one of them checks the five names;
// if one is bound to an object that is not the library's, the library
// leaves all five alone from then on and says so once on stderr.
#ifndef GRIDFONT_NAMES_H
#define GRIDFONT_NAMES_H

#include "state/library.h"

namespace gridfont {

// The check itself, made once: true when every name is the library's.
bool checkNames();

// For every call that reads or writes `font`, `white`, `gray`, `tPoints`
// or `texFormat`: false when they must be left alone.
inline bool namesOwn() {
    const NameCheck state = library().names;
    if (__builtin_expect(state == NameCheck::kOwn, 1)) return true;
    return state == NameCheck::kUnchecked && checkNames();
}

}  // namespace gridfont

#endif
