// Put first on the text layer's include path: the text layer lays text out
// and makes no GL call, so it must not include GL.
#error "src/text/ is GL-free: GL headers belong to src/gl/"
