/* The public header compiled as C99, and the layout a C host sees. */
#include <stddef.h>
#include <stdio.h>

#include "gridfont.h"

/* Compares sizes and field offsets taken from gridfont.h with fixed numbers, then reads an
   exported object and calls into the linked library. CHECK_EQ adds each mismatch to failures and
   carries on, so one run lists every value that differs. main turns the count into the exit
   status. */
static int failures = 0;

/* expr is evaluated once, into got_, but want a second time when the check fails, so want must
   have no side effects. Both are compared as unsigned long. */
#define CHECK_EQ(expr, want)                                                        \
    do {                                                                            \
        const unsigned long got_ = (unsigned long)(expr);                           \
        if (got_ != (unsigned long)(want)) {                                        \
            fprintf(stderr, "%s = %lu, want %lu\n", #expr, got_, (unsigned long)(want)); \
            ++failures;                                                             \
        }                                                                           \
    } while (0)

int main(void) {
    CHECK_EQ(sizeof(Color4f), 16);
    CHECK_EQ(offsetof(Color4f, r), 0);
    CHECK_EQ(offsetof(Color4f, g), 4);
    CHECK_EQ(offsetof(Color4f, b), 8);
    CHECK_EQ(offsetof(Color4f, a), 12);

    CHECK_EQ(sizeof(GlyphOrigin), 8);
    CHECK_EQ(offsetof(GlyphOrigin, u), 0);
    CHECK_EQ(offsetof(GlyphOrigin, v), 4);

    /* Three 16-byte colours and fifteen 4-byte fields: 48 + 60 = 108. The last field, texture,
       starts at 104 and ends at 108, which leaves no room for padding at the end. */
    CHECK_EQ(sizeof(FontState), 108);
    CHECK_EQ(offsetof(FontState, foreColor), 0);
    CHECK_EQ(offsetof(FontState, gradientColor), 16);
    CHECK_EQ(offsetof(FontState, shadowColor), 32);
    CHECK_EQ(offsetof(FontState, size), 48);
    CHECK_EQ(offsetof(FontState, shadow), 52);
    CHECK_EQ(offsetof(FontState, gradient), 56);
    CHECK_EQ(offsetof(FontState, italics), 60);
    CHECK_EQ(offsetof(FontState, bold), 64);
    CHECK_EQ(offsetof(FontState, regionOn), 68);
    CHECK_EQ(offsetof(FontState, regionX), 72);
    CHECK_EQ(offsetof(FontState, regionY), 76);
    CHECK_EQ(offsetof(FontState, regionW), 80);
    CHECK_EQ(offsetof(FontState, regionH), 84);
    CHECK_EQ(offsetof(FontState, cellU), 88);
    CHECK_EQ(offsetof(FontState, cellV), 92);
    CHECK_EQ(offsetof(FontState, gridRows), 96);
    CHECK_EQ(offsetof(FontState, gridCols), 100);
    CHECK_EQ(offsetof(FontState, texture), 104);

    /* sizeof needs a complete type, so this compiles only while the header declares the array with
       its length. */
    CHECK_EQ(sizeof tPoints, 257 * 8);
    CHECK_EQ(sizeof texFormat, 4);
    CHECK_EQ(sizeof font.texture, 4);

    /* The exported objects link from C, and the entry points have C names. */
    CHECK_EQ(font.gridRows, 16);
    CHECK_EQ(fontCheckSize(512), 1);
    {
        /* The pointer types repeat the full prototypes, so a changed parameter list is diagnosed
           at compile time, and taking the addresses makes the linker resolve both names. */
        void (*reset)(void) = fontReset;
        int (*load)(const char *, int, int) = fontLoadEx;
        CHECK_EQ(reset != NULL && load != NULL, 1);
    }
    CHECK_EQ(GRIDFONT_VERSION_MAJOR, 1);

    if (failures) fprintf(stderr, "%d layout checks failed\n", failures);
    /* The count itself would not do as exit status: only its low 8 bits reach the parent, so 256
       failures would read as 0. */
    return failures ? 1 : 0;
}
