// The pixel readers on plain streams, and opening the font file read-only.
// No GL context: the tracer answers, forwarding is off.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "gl_fixture.h"
#include "malloc_counter.h"
#include "gltrace.h"
#include "gridfont.h"
#include "tga_writer.h"

namespace {

using gridfont_support::Bytes;
using gridfont_support::TempDir;
using gridfont_support::MallocCount;
using gridfont_support::mallocCountingWorks;

using TgaReaderTest = gridfont_support::LibraryTest;

// A stream holding `bytes`, positioned at the start.
struct Stream {
    // The write is skipped for no bytes, as data() may then be null. The rewind does more than go
    // back to the start: C demands a positioning call between writing to an update stream and
    // reading from it. If tmpfile() fails, file stays null and the later steps, the destructor's
    // too, are skipped.
    explicit Stream(const Bytes &bytes) : file(std::tmpfile()) {
        if (file && !bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
        if (file) std::rewind(file);
    }
    ~Stream() {
        if (file) std::fclose(file);
    }
    // A copy would hold the same FILE, and the second destructor would close it again.
    Stream(const Stream &) = delete;
    Stream &operator=(const Stream &) = delete;
    FILE *file;
};

// The first three call a reader directly, the last three reach one through fontGetData with a
// depth in bits. Failure messages print the position in this list, so "reader 4" is DataAt24.
enum Reader { RGBA, RGB, Gray, DataAt32, DataAt24, DataAt8 };

// The caller owns the buffer and releases it with std::free.
unsigned char *read(Reader r, FILE *f, int pixels) {
    switch (r) {
        case RGBA: return fontGetRGBA(f, pixels);
        case RGB: return fontGetRGB(f, pixels);
        case Gray: return fontGetGray(f, pixels);
        case DataAt32: return fontGetData(f, pixels, 32);
        case DataAt24: return fontGetData(f, pixels, 24);
        case DataAt8: return fontGetData(f, pixels, 8);
    }
    return nullptr;
}

TEST_F(TgaReaderTest, ReadersConvertToGLOrderAndNameTheFormat) {
    // Thirteen bytes, one more than the largest case takes (3 x 4 or 4 x 3 = 12), so a reader that
    // goes too far shows in the stream position.
    const Bytes file = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0, 0xB0, 0xC0, 0xD0};
    struct Case {
        Reader reader;
        int pixels;
        Bytes want;
        GLint format;
    };
    const Case cases[] = {
        {RGBA, 3, {0x30, 0x20, 0x10, 0x40, 0x70, 0x60, 0x50, 0x80, 0xB0, 0xA0, 0x90, 0xC0}, GL_RGBA},
        {DataAt32, 3, {0x30, 0x20, 0x10, 0x40, 0x70, 0x60, 0x50, 0x80, 0xB0, 0xA0, 0x90, 0xC0}, GL_RGBA},
        {RGB, 4, {0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0x90, 0x80, 0x70, 0xC0, 0xB0, 0xA0}, GL_RGB},
        {DataAt24, 4, {0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0x90, 0x80, 0x70, 0xC0, 0xB0, 0xA0}, GL_RGB},
        {Gray, 5, {0x10, 0x20, 0x30, 0x40, 0x50}, GL_ALPHA},
        {DataAt8, 5, {0x10, 0x20, 0x30, 0x40, 0x50}, GL_ALPHA},
    };
    for (const Case &c : cases) {
        Stream s(file);
        // A value that is none of the expected formats, so a match afterwards proves that this
        // reader set it.
        texFormat = 0x1234;
        unsigned char *got = read(c.reader, s.file, c.pixels);
        ASSERT_NE(got, nullptr) << "reader " << c.reader;
        EXPECT_EQ(Bytes(got, got + c.want.size()), c.want) << "reader " << c.reader;
        std::free(got);
        EXPECT_EQ(texFormat, c.format) << "reader " << c.reader;
        EXPECT_EQ(std::ftell(s.file), static_cast<long>(c.want.size())) << "reader " << c.reader;
    }
}

// The exchange works on whole blocks of pixels with a plain loop for the
// rest; every count around the block sizes must come out as the byte-wise
// exchange does, with distinct bytes so a misplaced one shows.
TEST_F(TgaReaderTest, ConversionMatchesTheBytewiseExchangeForEveryCount) {
    for (int bpp : {3, 4}) {
        for (int pixels = 1; pixels <= 100; ++pixels) {
            Bytes file(static_cast<size_t>(pixels * bpp));
            // As 7 is odd, a value comes back only after 256 bytes. The longest input, 100 pixels
            // of 4 bytes, does repeat values, but never closer than that.
            for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 7 + 1);
            Bytes want = file;
            // Swaps the first and third byte of each pixel and leaves the second and any fourth:
            // 1, 8, 15, 22 becomes 15, 8, 1, 22.
            for (size_t i = 0; i + 2 < want.size(); i += static_cast<size_t>(bpp)) std::swap(want[i], want[i + 2]);
            Stream s(file);
            unsigned char *got = bpp == 4 ? fontGetRGBA(s.file, pixels) : fontGetRGB(s.file, pixels);
            ASSERT_NE(got, nullptr);
            EXPECT_EQ(Bytes(got, got + want.size()), want) << bpp << " bytes per pixel, " << pixels << " pixels";
            std::free(got);
        }
    }
}

TEST_F(TgaReaderTest, ReadersStartAtTheStreamPosition) {
    Stream s({0xEE, 0xEE, 1, 2, 3});
    // Skips both 0xEE bytes. A reader that went back to the start would give 1, 0xEE, 0xEE instead
    // of 3, 2, 1.
    std::fseek(s.file, 2, SEEK_SET);
    unsigned char *got = fontGetRGB(s.file, 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(Bytes(got, got + 3), (Bytes{3, 2, 1}));
    std::free(got);
}

TEST_F(TgaReaderTest, ShortDataGivesNullAndKeepsTheFormat) {
    for (Reader r : {RGBA, RGB, Gray, DataAt32, DataAt24, DataAt8}) {
        const int bpp = (r == RGBA || r == DataAt32) ? 4 : (r == RGB || r == DataAt24) ? 3 : 1;
        // That is 15, 11 or 3 bytes: enough for three whole pixels, so a partly successful read
        // must still give null.
        Stream s(Bytes(static_cast<size_t>(4 * bpp - 1), 0x55));  // four pixels less one byte
        texFormat = 0x1234;
        EXPECT_EQ(read(r, s.file, 4), nullptr) << "reader " << r;
        EXPECT_EQ(texFormat, 0x1234) << "reader " << r;
        Stream empty(Bytes{});
        EXPECT_EQ(read(r, empty.file, 1), nullptr) << "reader " << r;
        EXPECT_EQ(texFormat, 0x1234) << "reader " << r;
    }
}

TEST_F(TgaReaderTest, RejectedCountsReadAndAllocateNothing) {
    struct Case {
        Reader reader;
        int pixels;
    };
    // The smallest counts over the limit are INT_MAX / 4 + 1 = 536870912, which needs 2147483648
    // bytes, one above INT_MAX, and INT_MAX / 3 + 1 = 715827883, which needs 2147483649.
    const Case cases[] = {
        {RGBA, 0}, {RGB, 0}, {Gray, 0}, {DataAt32, 0}, {DataAt8, 0},
        {RGBA, -1}, {RGB, -1}, {Gray, -1}, {DataAt24, -4}, {Gray, INT_MIN}, {RGBA, INT_MIN},
        // pixels x bytes per pixel beyond INT_MAX
        {RGBA, INT_MAX / 2}, {RGBA, INT_MAX / 4 + 1}, {RGBA, INT_MAX}, {DataAt32, INT_MAX / 2},
        {RGB, INT_MAX / 3 + 1}, {RGB, INT_MAX}, {DataAt24, INT_MAX / 2},
    };
    for (const Case &c : cases) {
        Stream s(Bytes(64, 0x55));
        // Starting at 5 rather than 0 also catches a reader that reads and then rewinds.
        std::fseek(s.file, 5, SEEK_SET);
        texFormat = 0x1234;
        unsigned char *got;
        long mallocs;
        {
            // The counter lives only around the call, so allocations by the stream and by the
            // test's messages stay out of the number.
            MallocCount count;
            got = read(c.reader, s.file, c.pixels);
            mallocs = count.count();
        }
        EXPECT_EQ(got, nullptr) << "reader " << c.reader << " pixels " << c.pixels;
        // Does nothing for the expected null, and avoids a leak if the check above failed.
        std::free(got);
        EXPECT_EQ(std::ftell(s.file), 5) << "reader " << c.reader << " pixels " << c.pixels << " read";
        if (mallocCountingWorks()) {
            EXPECT_EQ(mallocs, 0) << "reader " << c.reader << " pixels " << c.pixels << " allocated";
        }
        EXPECT_EQ(texFormat, 0x1234);
    }
}

TEST_F(TgaReaderTest, GetDataWithAnotherDepthReadsNothing) {
    // Near misses of 32, the byte counts 1 and 4 in place of bits, negated depths and the
    // extremes. The stream holds 64 bytes and four pixels need at most 16 at a supported depth, so
    // short data cannot be the reason for a null.
    for (int bpp : {16, 15, 0, 1, 4, 31, 33, 64, -8, -32, INT_MIN, INT_MAX}) {
        Stream s(Bytes(64, 0x55));
        texFormat = 0x1234;
        unsigned char *got;
        long mallocs;
        {
            MallocCount count;
            got = fontGetData(s.file, 4, bpp);
            mallocs = count.count();
        }
        EXPECT_EQ(got, nullptr) << bpp;
        std::free(got);
        EXPECT_EQ(std::ftell(s.file), 0) << bpp;
        if (mallocCountingWorks()) {
            EXPECT_EQ(mallocs, 0) << bpp;
        }
        EXPECT_EQ(texFormat, 0x1234) << bpp;
    }
}

// The control for the tests that expect zero allocations: a successful read must count exactly
// one, or their zeros would mean nothing.
TEST_F(TgaReaderTest, MallocCounterSeesTheReadersBuffer) {
    if (!mallocCountingWorks()) GTEST_SKIP() << "another malloc is in place (sanitizer or valgrind)";
    Stream s(Bytes(16, 1));
    unsigned char *got;
    long mallocs;
    {
        MallocCount count;
        got = fontGetRGBA(s.file, 4);
        mallocs = count.count();
    }
    EXPECT_NE(got, nullptr);
    std::free(got);
    EXPECT_EQ(mallocs, 1);
}

// The loader opens the file for reading only, so a font the process may
// read but not write loads. Root may write anything, so the load runs in a
// child that has dropped to an unprivileged user.
TEST_F(TgaReaderTest, ReadOnlyFileLoads) {
    TempDir dir;
    // The other user needs search permission on the directory to reach the file at all.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    const std::string path = gridfont_support::plainTga(4, 4, 32).writeTo(dir, "readonly.tga");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);

    EXPECT_EQ(fontLoadTGA(path.c_str(), 1), GRIDFONT_OK);  // as we are
    if (geteuid() != 0) {
        SUCCEED() << "not root: the load above already ran without write permission";
        return;
    }
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The group goes first: once the user is no longer root, the process may not change it.
        // The child leaves through _exit, so it neither runs the parent's clean-up, such as
        // removing the directory, nor goes on with the tests.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        // The setup must really deny writing, or the check below proves nothing.
        if (FILE *f = std::fopen(path.c_str(), "r+b")) {
            // Mode "r+b" needs write permission but neither creates nor truncates, so getting here
            // means the file is writable.
            std::fclose(f);
            _exit(3);
        }
        _exit(fontLoadTGA(path.c_str(), 1) == GRIDFONT_OK ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child killed by a signal has no exit code for the checks below to read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 2) << "could not drop to uid 65534";
    EXPECT_NE(WEXITSTATUS(status), 3) << "uid 65534 may write the file: no proof";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "fontLoadTGA failed for a user who may only read the file";
}

TEST_F(TgaReaderTest, MissingFileIsNotCreated) {
    TempDir dir;
    const std::string path = dir.file("absent.tga");
    EXPECT_EQ(fontLoadTGA(path.c_str(), 1), GRIDFONT_ERR_OPEN);
    struct stat st;
    // stat must fail: an open mode that creates files would have left one here.
    EXPECT_NE(stat(path.c_str(), &st), 0);
}

}  // namespace
