/* A host's own colour constant under the name `white`: three floats. */
float white[3] = {1.0f, 0.75f, 0.5f};

int hostObjectIntact(void) { return white[0] == 1.0f && white[1] == 0.75f && white[2] == 0.5f; }
