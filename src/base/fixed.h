// Signed 16.16 fixed-point pixels, for pen positions that are rounded glyph
// by glyph without drifting along a line. Arithmetic wraps as two's
// complement (a pen that runs past the int range wraps as the 32-bit pen
// does), so no sum is undefined whatever the text's length or the size.
#ifndef GRIDFONT_FIXED_H
#define GRIDFONT_FIXED_H

#include <cstdint>

namespace gridfont {

struct Fixed {
    static constexpr int kBits = 16;
    static constexpr int64_t kOne = int64_t{1} << kBits;

    int64_t raw = 0;

    static constexpr Fixed fromRaw(int64_t r) { return Fixed{r}; }
    // |pixels| < 2^31, so the product stays far inside 64 bits.
    static constexpr Fixed pixels(int p) { return Fixed{static_cast<int64_t>(p) * kOne}; }

    friend constexpr Fixed operator+(Fixed a, Fixed b) {
        return Fixed{static_cast<int64_t>(static_cast<uint64_t>(a.raw) + static_cast<uint64_t>(b.raw))};
    }
    friend constexpr Fixed operator-(Fixed a, Fixed b) {
        return Fixed{static_cast<int64_t>(static_cast<uint64_t>(a.raw) - static_cast<uint64_t>(b.raw))};
    }
    friend constexpr Fixed operator*(int n, Fixed a) {
        return Fixed{static_cast<int64_t>(static_cast<uint64_t>(static_cast<int64_t>(n)) * static_cast<uint64_t>(a.raw))};
    }
    constexpr Fixed &operator+=(Fixed b) { return *this = *this + b; }
    constexpr Fixed &operator-=(Fixed b) { return *this = *this - b; }
    // Halved towards zero.
    constexpr Fixed half() const { return Fixed{raw / 2}; }

    friend constexpr bool operator<(Fixed a, Fixed b) { return a.raw < b.raw; }
    friend constexpr bool operator>(Fixed a, Fixed b) { return a.raw > b.raw; }
    friend constexpr bool operator<=(Fixed a, Fixed b) { return a.raw <= b.raw; }
    friend constexpr bool operator>=(Fixed a, Fixed b) { return a.raw >= b.raw; }
    friend constexpr bool operator==(Fixed a, Fixed b) { return a.raw == b.raw; }
    friend constexpr bool operator!=(Fixed a, Fixed b) { return a.raw != b.raw; }

    // The nearest whole pixel (halves up), wrapped to 32 bits.
    constexpr int round() const {
        return static_cast<int>(static_cast<uint32_t>((static_cast<uint64_t>(raw) + (uint64_t{1} << (kBits - 1))) >> kBits));
    }
    constexpr double toDouble() const { return static_cast<double>(raw) / static_cast<double>(kOne); }
};

constexpr Fixed maxOf(Fixed a, Fixed b) { return a < b ? b : a; }

}  // namespace gridfont

#endif
