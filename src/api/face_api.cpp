// Kept faces: several fonts switched without loading them again.
#include "gridfont.h"
#include "state/faces.h"

int fontFaceKeep(void) { return gridfont::keepFace(); }

int fontFaceUse(int face) { return gridfont::useFace(face) ? 1 : 0; }

void fontFaceForget(int face) { gridfont::forgetFace(face); }
