// The formatted text of one drawing or measuring call: a fixed buffer on
// the caller's stack, no heap.
#ifndef GRIDFONT_TEXT_BUFFER_H
#define GRIDFONT_TEXT_BUFFER_H

#include <cstdarg>
#include <cstdio>

namespace gridfont {

constexpr int kTextBuffer = 1024;
// vsnprintf is given one byte less than the buffer, so at most 1022 bytes of
// text come out; longer output is cut without notice.
constexpr int kTextLimit = kTextBuffer - 2;

struct TextBuffer {
    char text[kTextBuffer] = {};
};

// `fmt` with `args` into `out`; a null format gives the empty text.
inline void formatText(TextBuffer &out, const char *fmt, va_list args) {
    if (fmt != nullptr) std::vsnprintf(out.text, kTextBuffer - 1, fmt, args);
}

}  // namespace gridfont

#endif
