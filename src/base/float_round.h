// Rounding each step of float arithmetic to float. The 32-bit library
// computes in x87 registers, which keep 64 mantissa bits, and GCC's C++ front
// end rounds only where a value happens to be stored
// (-fexcess-precision=standard is C only), so a float sum kept in a register
// differs from x86_64's. One +, -, * or / rounded to float right away equals
// the SSE result (64 bits are more than twice float's 24, so rounding twice
// gives what rounding once does), so rounding every step gives x86_64's float
// values exactly.
#ifndef GRIDFONT_FLOAT_ROUND_H
#define GRIDFONT_FLOAT_ROUND_H

namespace gridfont {

// x as its type holds it: the empty asm makes the compiler store x to memory,
// where there is no room for excess bits, and read it back. Nothing happens
// where arithmetic runs in the declared types (x86_64; SSE on 32-bit x86).
template <typename T>
inline T rounded(T x) {
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
    __asm__("" : "+m"(x));
#endif
    return x;
}

}  // namespace gridfont

#endif
