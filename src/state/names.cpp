#include "state/names.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <cstdio>

#include "gridfont.h"

namespace gridfont {
namespace {

struct ExportedObject {
    const char *name;
    const void *address;  // where the library's references to the name are bound
    std::size_t size;     // the library's own object's
};

struct Binding {
    bool ours;
    std::size_t size;    // of the object the name is bound to
    const char *file;    // the object file that defines it, or null
};

// The dynamic symbol the name's address lies in is the definition the
// dynamic linker bound the name to: the library's own, or a copy of it a
// host made with a copy relocation (same size), or another object of the
// same name. No symbol there (the library's sources linked into a program
// that exports none of them) means no other object took the name.
Binding bindingOf(const ExportedObject &o) {
    Dl_info info{};
    void *entry = nullptr;
    if (dladdr1(o.address, &info, &entry, RTLD_DL_SYMENT) == 0 || entry == nullptr) return {true, o.size, nullptr};
    const auto *sym = static_cast<const ElfW(Sym) *>(entry);
    const auto size = static_cast<std::size_t>(sym->st_size);
    const bool object = ELF32_ST_TYPE(sym->st_info) == STT_OBJECT;  // ELF64_ST_TYPE is the same
    return {object && size == o.size, size, info.dli_fname};
}

}  // namespace

bool checkNames() {
    const ExportedObject objects[] = {
        {"font", &font, sizeof font},
        {"white", &white, sizeof white},
        {"gray", &gray, sizeof gray},
        {"tPoints", tPoints, sizeof tPoints},
        {"texFormat", &texFormat, sizeof texFormat},
    };
    int clashes = 0;
    for (const ExportedObject &o : objects) {
        const Binding b = bindingOf(o);
        if (b.ours) continue;
        // One line for all of them.
        std::fprintf(stderr, "%s'%s' is an object of %zu bytes in %s, not gridfont's of %zu bytes",
                     clashes == 0 ? "gridfont: name clash: " : "; ", o.name, b.size,
                     b.file != nullptr && b.file[0] != '\0' ? b.file : "the program", o.size);
        ++clashes;
    }
    if (clashes > 0) {
        std::fprintf(stderr,
                     "; rename %s in your program. Until then gridfont leaves its data alone: it draws and "
                     "measures nothing, and its loads return -20 (GRIDFONT_ERR_NAME_CLASH).\n",
                     clashes == 1 ? "it" : "them");
    }
    library().names = clashes == 0 ? NameCheck::kOwn : NameCheck::kClash;
    return clashes == 0;
}

}  // namespace gridfont
