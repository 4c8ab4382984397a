/* A GLUT program's current font: a pointer under the name `font`. */
static int bitmap9By15;  /* stands in for GLUT's font handle */

void *font = &bitmap9By15;

int hostObjectIntact(void) { return font == &bitmap9By15; }
