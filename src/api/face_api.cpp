// Kept faces: several fonts switched without loading them again.
#include "gridfont.h"
#include "state/faces.h"
#include "state/names.h"

int fontFaceKeep(void) { return gridfont::namesOwn() ? gridfont::keepFace() : 0; }

int fontFaceUse(int face) { return gridfont::namesOwn() && gridfont::useFace(face) ? 1 : 0; }

void fontFaceForget(int face) { gridfont::forgetFace(face); }
