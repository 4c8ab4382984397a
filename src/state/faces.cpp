#include "state/faces.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace gridfont {
namespace {

struct Face {
    int handle;
    FontSlot slot;
    // The fields of `font` that are the font, not its style.
    uint32_t texture;
    int32_t gridRows, gridCols;
    float cellU, cellV;
    GlyphOrigin map[257];
    int32_t format;
};

Face *g_faces[kMaxFaces];
int g_serial = 0;  // makes handles of faces kept in the same place differ

Face *find(int handle) {
    if (handle <= 0) return nullptr;
    Face *f = g_faces[(handle - 1) % kMaxFaces];
    return f != nullptr && f->handle == handle ? f : nullptr;
}

}  // namespace

int keepFace() {
    Library &lib = library();
    if (font.texture == 0) return 0;  // no font to keep
    int index = 0;
    while (index < kMaxFaces && g_faces[index] != nullptr) ++index;
    if (index == kMaxFaces) return 0;
    void *block = std::malloc(sizeof(Face));
    if (block == nullptr) return 0;
    Face *f = new (block) Face;
    g_serial = g_serial < (INT_MAX - kMaxFaces) / kMaxFaces ? g_serial + 1 : 1;
    f->handle = g_serial * kMaxFaces + index + 1;
    f->slot = *lib.current;
    f->texture = font.texture;
    f->gridRows = font.gridRows;
    f->gridCols = font.gridCols;
    f->cellU = font.cellU;
    f->cellV = font.cellV;
    std::memcpy(f->map, tPoints, sizeof f->map);
    f->format = texFormat;
    g_faces[index] = f;
    return f->handle;
}

bool useFace(int handle) {
    Face *f = find(handle);
    if (f == nullptr) return false;
    font.texture = f->texture;
    font.gridRows = f->gridRows;
    font.gridCols = f->gridCols;
    font.cellU = f->cellU;
    font.cellV = f->cellV;
    std::memcpy(tPoints, f->map, sizeof f->map);
    texFormat = f->format;
    library().current = &f->slot;
    return true;
}

void forgetFace(int handle) {
    Face *f = find(handle);
    if (f == nullptr) return;
    Library &lib = library();
    if (lib.current == &f->slot) {
        // The font in use stays what it is, now as the loaded one.
        lib.loaded = f->slot;
        ++lib.loaded.generation;
        lib.current = &lib.loaded;
    }
    g_faces[(handle - 1) % kMaxFaces] = nullptr;
    f->~Face();
    std::free(f);
}

}  // namespace gridfont
