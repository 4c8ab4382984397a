// The GL 1.1 entry points the library calls. They are declared by the system
// GL header and left undefined in the library: the host process supplies
// them when the library is loaded.
#ifndef GRIDFONT_GL_API_H
#define GRIDFONT_GL_API_H

#include <GL/gl.h>

#endif
