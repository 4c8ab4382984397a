#include "state/names.h"

#include <dlfcn.h>
#include <link.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "gridfont.h"

namespace gridfont {
namespace {

struct ExportedObject {
    const char *name;
    const void *address;  // where the library's references to the name are bound
    std::size_t size;     // the library's own object's
};

// The load address of the object file `address` lies in, or null.
const void *objectOf(const void *address) {
    Dl_info info{};
    return dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

// The dynamic symbol whose object holds `address`, when it is an object
// named `name` that starts at `start`.
struct Symbol {
    bool found;
    std::size_t size;
    const char *file;  // the object file that holds `address`, or null
};

Symbol symbolAt(std::uintptr_t address, const char *name, const void *start) {
    Dl_info info{};
    void *entry = nullptr;
    if (dladdr1(reinterpret_cast<const void *>(address), &info, &entry, RTLD_DL_SYMENT) == 0) return {false, 0, nullptr};
    const auto *sym = static_cast<const ElfW(Sym) *>(entry);
    const bool found = sym != nullptr && info.dli_sname != nullptr && std::strcmp(info.dli_sname, name) == 0 &&
                       info.dli_saddr == start && ELF32_ST_TYPE(sym->st_info) == STT_OBJECT;  // ELF64_ST_TYPE is the same
    return {found, found ? static_cast<std::size_t>(sym->st_size) : 0, info.dli_fname};
}

struct Binding {
    bool ours;
    std::size_t size;  // of the object the name is bound to; 0 when not known
    const char *file;
};

// Bound inside the library: its own object. Bound in another object file:
// either a copy of the library's object that a program made with a copy
// relocation (the linker gives it the library's size), or another object of
// the same name. The symbol is looked up at the last byte the library's
// object would have, which only an object of at least its size reaches (at
// its first byte other symbols may share the address: a section's start,
// `__bss_start`). All arithmetic on addresses is on integers: nothing is
// read there.
Binding bindingOf(const ExportedObject &o, const void *library) {
    if (objectOf(o.address) == library) return {true, o.size, nullptr};
    const auto first = reinterpret_cast<std::uintptr_t>(o.address);
    const Symbol atEnd = symbolAt(first + (o.size - 1), o.name, o.address);
    if (atEnd.found && atEnd.size == o.size) return {true, o.size, nullptr};
    const Symbol atStart = symbolAt(first, o.name, o.address);
    return {false, atEnd.found ? atEnd.size : atStart.size, atStart.file};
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
    const void *self = objectOf(&library());
    int clashes = 0;
    for (const ExportedObject &o : objects) {
        const Binding b = bindingOf(o, self);
        if (b.ours) continue;
        // One line for all of them.
        std::fprintf(stderr, "%s'%s' in %s is ", clashes == 0 ? "gridfont: name clash: " : "; ", o.name,
                     b.file != nullptr && b.file[0] != '\0' ? b.file : "the program");
        if (b.size != 0) std::fprintf(stderr, "an object of %zu bytes, ", b.size);
        std::fprintf(stderr, "not gridfont's object of %zu bytes", o.size);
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
