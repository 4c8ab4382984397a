// The formatted text of one drawing or measuring call: a fixed buffer on
// the caller's stack, no heap.
#ifndef GRIDFONT_TEXT_BUFFER_H
#define GRIDFONT_TEXT_BUFFER_H

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace gridfont {

constexpr int kTextBuffer = 1024;
// vsnprintf is given one byte less than the buffer, so at most 1022 bytes of
// text come out; longer output is cut without notice.
constexpr int kTextLimit = kTextBuffer - 2;

struct TextBuffer {
    char text[kTextBuffer];
};

// `fmt` with `args` into `out`; a null format gives the empty text. A format
// of just "%s", the usual way to draw a string as it is, is a plain copy.
inline void formatText(TextBuffer &out, const char *fmt, va_list args) {
    out.text[0] = '\0';
    if (fmt == nullptr) return;
    if (fmt[0] == '%' && fmt[1] == 's' && fmt[2] == '\0') {
        va_list peek;
        va_copy(peek, args);
        const char *s = va_arg(peek, const char *);
        va_end(peek);
        if (s != nullptr) {  // a null one prints as the C library prints it
            const size_t n = strnlen(s, static_cast<size_t>(kTextLimit));
            std::memcpy(out.text, s, n);
            out.text[n] = '\0';
            return;
        }
    }
    // Zeroed first, so that the text ends even where the C library gives up
    // half way (an encoding error).
    std::memset(out.text, 0, sizeof out.text);
    std::vsnprintf(out.text, kTextBuffer - 1, fmt, args);
}

}  // namespace gridfont

#endif
