// Integer helpers for pen and box arithmetic. Positions wrap as 32-bit two's
// complement (never undefined); sizes saturate at the int range.
#ifndef GRIDFONT_INT_MATH_H
#define GRIDFONT_INT_MATH_H

#include <climits>
#include <cstdint>

namespace gridfont {

constexpr int wrapAdd(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int wrapSub(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int wrapMul(int a, int b) {
    return static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

constexpr int saturate(int64_t v) {
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}
// a * b saturated; both fit 32 bits, so the 64-bit product cannot overflow.
constexpr int satMul(int a, int b) {
    return saturate(static_cast<int64_t>(a) * b);
}
constexpr int satAdd(int a, int b) {
    return saturate(static_cast<int64_t>(a) + b);
}

}  // namespace gridfont

#endif
