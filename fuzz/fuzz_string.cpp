// The string path on arbitrary text, size, pen, region and viewport (layout
// in string_input.h): fontWalkString in normal and region mode, the four
// markup parsers at every position they could be handed, fontDrawString and
// fontMeasureString. The text lives in a heap block of exactly its length
// plus the NUL, so AddressSanitizer catches any read past the terminator.
#include <sys/mman.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "fuzz_util.h"
#include "gridfont.h"
#include "recording_gl.h"
#include "string_input.h"

namespace {

using stringinput::Params;

// Calls at most this many times per parser and input, so that a long run of
// candidate letters does not make one input quadratic.
constexpr int kParserCalls = 128;
constexpr std::size_t kDrawLimit = 1022;  // bytes fontDrawString keeps

int wrapSub(int a, int b) {
    return static_cast<int>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameColor(const Color4f &a, const Color4f &b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool sameFont(const FontState &a, const FontState &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A font of 16 x 16 cells of 4 x 4 texels whose glyphs have ink of every
// width, loaded once through the recording GL, so that the spacing modes
// have ink to set text by.
void loadInkFont() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    std::vector<std::uint8_t> file(18 + 64 * 64, 0);
    file[2] = 3;  // grey
    file[12] = 64;
    file[14] = 64;
    file[16] = 8;
    for (int code = 0; code < 256; ++code) {
        const int width = code % 5, first = code / 5 % 4;  // width 0: an empty cell
        for (int y = 0; y < 4; ++y)
            for (int x = first; x < first + width && x < 4; ++x)
                file[18 + static_cast<std::size_t>((15 - code / 16) * 4 + y) * 64 + static_cast<std::size_t>(code % 16 * 4 + x)] = 200;
    }
    const int fd = memfd_create("gridfont-fuzz-font.tga", MFD_CLOEXEC);
    FUZZ_CHECK(fd >= 0 && write(fd, file.data(), file.size()) == static_cast<ssize_t>(file.size()), "font file");
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    recgl::reset();
    FUZZ_CHECK(fontLoad(path) == GRIDFONT_OK, "the ink font did not load");
    close(fd);
}

// The settings come from the input as much as the style: set each call.
void applySettings(const Params &p) {
    loadInkFont();
    fontTextEncoding(stringinput::encoding(p));
    fontSpacing(GRIDFONT_SPACING_CELL);
    fontSpacing(stringinput::spacing(p));
}

void applyStyle(const Params &p) {
    fontReset();
    applySettings(p);
    if (stringinput::wrapWords(p)) fontWrapWords();
    fontAlign(GRIDFONT_ALIGN_LEFT);
    fontAlign(stringinput::align(p));
    fontSize(p.size);
    if (p.flags & stringinput::kShadow) fontShadow();
    if (p.flags & stringinput::kGradient) fontGradient();
    if (p.flags & stringinput::kBold) font.bold = 1;
    if (p.flags & stringinput::kItalics) font.italics = 8;
    if (p.flags & stringinput::kRegion) fontRegion(p.regionX, p.regionTop, p.regionW, p.regionH);
}

// Quads one cell can take: shadow, glyph and bold copy; markup can switch
// bold on in the middle of a string.
int passes() { return 1 + (font.shadow != 0) + (font.bold != 0); }
int mostPasses() { return 2 + (font.shadow != 0); }

void checkQuadsClosed(const char *what) {
    const recgl::Books &b = recgl::books();
    FUZZ_CHECK(!b.inBegin && b.begins == b.ends, "%s: %lld glBegin, %lld glEnd", what, b.begins, b.ends);
}

// True when every number of the input is far from the int limits, so that
// no pen position in a walk of at most a few thousand bytes wraps.
bool small(const Params &p) {
    const std::int32_t values[] = {p.size, p.x, p.y, p.regionX, p.regionTop, p.regionW, p.regionH,
                                   p.viewport[0], p.viewport[1], p.viewport[2], p.viewport[3]};
    for (std::int32_t v : values)
        if (v < -(1 << 16) || v > (1 << 16)) return false;
    return true;
}

void checkWalk(const Params &p, const char *text, std::size_t len) {
    applyStyle(p);
    const FontState before = font;
    const int cellPasses = mostPasses();
    recgl::reset();
    fontWalkString(text, p.x, p.y, (p.flags & stringinput::kNoViewport) ? nullptr : p.viewport);
    const recgl::Books &b = recgl::books();

    checkQuadsClosed("fontWalkString");
    FUZZ_CHECK(b.scissors == 1 && b.firstScissorAt == 1, "%lld glScissor calls, the first at call %lld",
               b.scissors, b.firstScissorAt);
    FUZZ_CHECK(b.calls == b.scissors + b.colors + b.begins + b.ends + b.vertices + b.texCoords,
               "the walk made calls other than the scissor box and glyph quads");
    // At most one cell per byte: a backslash drawn as a glyph and the byte
    // after it are two bytes.
    FUZZ_CHECK(b.begins <= static_cast<long long>(len) * cellPasses, "%lld quads for %zu bytes", b.begins, len);
    if (!font.regionOn && font.size >= 0) {
        FUZZ_CHECK(b.scissor[2] >= 0 && b.scissor[3] >= 0, "scissor box %d x %d for %zu bytes of size %d",
                   b.scissor[2], b.scissor[3], len, font.size);
    }

    // Where no coordinate can wrap, the layout limits hold for every quad:
    // none starts right of the right limit (the shadow and bold copies sit
    // at most 2 px further), and in region mode none reaches below the
    // region's bottom.
    if (small(p) && font.size > 0 && b.anyVertex) {
        // In the spacing modes a quad may start up to a cell (and a gap) off
        // its pen.
        const int slack = 2 + (stringinput::spacing(p) == GRIDFONT_SPACING_CELL ? 0 : font.size + 1);
        if (!(p.flags & stringinput::kNoViewport)) {
            FUZZ_CHECK(b.maxFirstX <= p.viewport[2] + slack, "a quad at x %d beyond the right limit %d",
                       b.maxFirstX, p.viewport[2]);
        }
        if (font.regionOn) {
            FUZZ_CHECK(b.minY >= font.regionY, "a corner at y %d below the region's bottom %d", b.minY,
                       font.regionY);
        }
    }

    // Markup may change the colour, bold and italics; nothing else moves.
    FontState expected = before;
    expected.foreColor = font.foreColor;
    expected.bold = font.bold;
    expected.italics = font.italics;
    FUZZ_CHECK(sameFont(font, expected), "the walk changed a field of font besides colour, bold, italics");
    FUZZ_CHECK(font.bold == before.bold || font.bold == 0 || font.bold == 1, "bold %d", font.bold);
    FUZZ_CHECK(font.italics == before.italics || font.italics == 0 || font.italics == 8, "italics %d",
               font.italics);
}

// Length of the longest run of digits in s: sscanf's %d is only defined
// for numbers that fit an int, so the parser is compared with it only where
// every digit run is short.
std::vector<int> digitRunsFrom(const char *s, std::size_t len) {
    std::vector<int> longest(len + 1, 0);
    int run = 0;
    for (std::size_t i = len; i-- > 0;) {
        run = (s[i] >= '0' && s[i] <= '9') ? run + 1 : 0;
        longest[i] = run > longest[i + 1] ? run : longest[i + 1];
    }
    return longest;
}

void checkColorToken(const char *token, std::size_t remaining, int maxDigitRun) {
    fontReset();
    const Color4f before = font.foreColor;
    const int used = fontSetColorFromToken(token);
    const bool isColorLetter = token[0] == 'c' || token[0] == 'a';

    FUZZ_CHECK(used == -1 || (used >= 1 && static_cast<std::size_t>(used) <= remaining),
               "fontSetColorFromToken used %d of %zu characters", used, remaining);
    if (used == -1 || !isColorLetter) {
        FUZZ_CHECK(used == -1, "fontSetColorFromToken accepted the letter '%c'", token[0]);
        FUZZ_CHECK(sameColor(font.foreColor, before), "a malformed colour token changed the colour");
    }
    if (!isColorLetter || maxDigitRun > 9) return;

    int n[4] = {0, 0, 0, 0};
    const bool alpha = token[0] == 'a';
    const int want = alpha ? 4 : 3;
    const int got = alpha ? std::sscanf(token + 1, "(%d %d %d %d)", &n[0], &n[1], &n[2], &n[3])
                          : std::sscanf(token + 1, "(%d %d %d)", &n[0], &n[1], &n[2]);
    if (got != want) {
        FUZZ_CHECK(used == -1, "token '%.40s' accepted, sscanf read %d numbers", token, got);
        return;
    }
    FUZZ_CHECK(used != -1, "token '%.40s' rejected, sscanf read all numbers", token);
    const char *close = std::strchr(token + 1, ')');
    const std::size_t end = close ? static_cast<std::size_t>(close - token) + 1 : remaining;
    FUZZ_CHECK(static_cast<std::size_t>(used) == end, "token '%.40s' used %d, ends after %zu", token, used, end);
    const float scale = static_cast<float>(std::pow(255.0, -1.0));
    const float c[4] = {static_cast<float>(n[0]) * scale, static_cast<float>(n[1]) * scale,
                        static_cast<float>(n[2]) * scale, alpha ? static_cast<float>(n[3]) * scale : 1.0f};
    FUZZ_CHECK(sameBits(font.foreColor.r, c[0]) && sameBits(font.foreColor.g, c[1]) &&
                   sameBits(font.foreColor.b, c[2]) && sameBits(font.foreColor.a, c[3]),
               "token '%.40s' gave %g %g %g %g, want %g %g %g %g", token, font.foreColor.r,
               font.foreColor.g, font.foreColor.b, font.foreColor.a, c[0], c[1], c[2], c[3]);
}

void checkSwitchToken(const char *token, bool italics) {
    fontReset();
    font.bold = 5;  // neither value a token stores
    font.italics = 5;
    const int used = italics ? fontItalicsMode(token) : fontBoldMode(token);
    const char sign = token[1];
    const int32_t field = italics ? font.italics : font.bold;
    const int32_t other = italics ? font.bold : font.italics;
    FUZZ_CHECK(other == 5, "a switch token changed the other switch");
    if (sign == '+' || sign == '-') {
        FUZZ_CHECK(used == 2, "'%c%c' used %d", token[0], sign, used);
        FUZZ_CHECK(field == (sign == '-' ? 0 : italics ? 8 : 1), "'%c%c' stored %d", token[0], sign, field);
    } else {
        FUZZ_CHECK(used == -1 && field == 5, "'%c' + byte %d used %d, stored %d", token[0], sign, used, field);
    }
}

void checkSlash(const Params &p, const char *text, std::size_t remaining) {
    applyStyle(p);
    int penX = p.x;
    int penY = p.y;
    recgl::reset();
    const int used = fontSlashParser(text, &penX, &penY);
    const char letter = text[1];
    const bool token = letter == 'a' || letter == 'b' || letter == 'c' || letter == 'i';
    checkQuadsClosed("fontSlashParser");
    FUZZ_CHECK(penY == p.y, "fontSlashParser moved pen y");
    FUZZ_CHECK(penX == (token ? wrapSub(p.x, font.size) : p.x), "fontSlashParser pen x %d from %d", penX, p.x);
    FUZZ_CHECK(used == -1 || (used >= 0 && static_cast<std::size_t>(used) <= remaining),
               "fontSlashParser used %d of %zu characters", used, remaining);
    if (!token) {
        FUZZ_CHECK(used == 0, "backslash + byte %d used %d", letter, used);
        FUZZ_CHECK(recgl::books().begins == (letter == '\0' ? 0 : passes()),
                   "backslash + byte %d drew %lld quads", letter, recgl::books().begins);
    } else {
        FUZZ_CHECK(recgl::books().begins == 0, "a token drew a glyph");
    }
}

void checkParsers(const Params &p, const char *text, std::size_t len) {
    const std::vector<int> runs = digitRunsFrom(text, len);
    int slashes = 0, colors = 0, switches = 0;
    for (std::size_t i = 0; i < len; ++i) {
        const std::size_t remaining = len - i;  // from text + i to the NUL
        if (text[i] == '\\' && slashes++ < kParserCalls) checkSlash(p, text + i, remaining - 1);
        if ((text[i] == 'c' || text[i] == 'a' || i == 0) && colors++ < kParserCalls)
            checkColorToken(text + i, remaining, runs[i]);
        if (switches++ < kParserCalls) {
            checkSwitchToken(text + i, false);
            checkSwitchToken(text + i, true);
        }
    }
}

// The host's context for fontDrawString: the two flag bits the walk does
// not use pick a state far from the text state.
recgl::HostState hostState(const Params &p) {
    recgl::HostState s;
    for (int i = 0; i < 4; ++i) s.viewport[i] = p.viewport[i];
    // GL never reports a negative viewport size.
    s.viewport[2] = p.viewport[2] == INT_MIN ? 0 : std::abs(p.viewport[2]);
    s.viewport[3] = p.viewport[3] == INT_MIN ? 0 : std::abs(p.viewport[3]);
    if (p.flags & 64) {
        s.depthTest = s.lighting = s.cullFace = true;
        s.polygonFront = GL_LINE;
        s.polygonBack = GL_POINT;
        s.blendSrc = GL_ONE;
        s.blendDst = GL_ONE;
    }
    if (p.flags & 128) {
        s.texture2D = s.scissorTest = s.blend = true;
        s.matrixMode = GL_PROJECTION;
        s.blendSrc = GL_SRC_ALPHA_SATURATE;
        s.blendDst = GL_DST_COLOR;
    }
    return s;
}

void checkDraw(const Params &p, const char *text, std::size_t len) {
    fontReset();
    const FontState defaults = font;
    applyStyle(p);
    const int cellPasses = mostPasses();
    const recgl::HostState host = hostState(p);
    recgl::reset(host);
    const bool batch = stringinput::batched(p);
    if (batch) {
        // The string twice in one batch: the second after a full reset.
        fontBeginBatch();
        fontDrawString(p.x, p.y, "%s", text);
        applyStyle(p);
        fontDrawString(p.x, p.y, "%s", text);
        fontEndBatch();
    } else {
        fontDrawString(p.x, p.y, "%s", text);
    }
    const recgl::Books &b = recgl::books();

    checkQuadsClosed("fontDrawString");
    FUZZ_CHECK(b.state == host, "fontDrawString left the host's GL state changed");
    FUZZ_CHECK(b.modelviewDepth == 0 && b.projectionDepth == 0 && b.textureDepth == 0,
               "matrix stacks off by %d / %d / %d", b.modelviewDepth, b.projectionDepth, b.textureDepth);
    FUZZ_CHECK(b.clientDepth == 0, "client attribute stack off by %d", b.clientDepth);
    const std::size_t drawn = (len < kDrawLimit ? len : kDrawLimit) * (batch ? 2 : 1);
    const long long quads = b.begins + b.arrayVertices / 4;
    FUZZ_CHECK(quads <= static_cast<long long>(drawn) * cellPasses, "%lld quads for %zu bytes", quads, drawn);
    // A batch leaves out a glScissor that would set the box GL has already.
    FUZZ_CHECK(batch || b.scissors == 1, "%lld glScissor calls", b.scissors);
    FUZZ_CHECK(sameFont(font, defaults), "the style was not reset after fontDrawString");
}

void checkMeasure(const Params &p, const char *text) {
    applyStyle(p);
    const FontState before = font;
    recgl::reset();
    int w = -1, h = -1;
    fontMeasureString(&w, &h, "%s", text);
    FUZZ_CHECK(recgl::books().calls == 0, "fontMeasureString made GL calls");
    FUZZ_CHECK(sameFont(font, before), "fontMeasureString changed font");
    FUZZ_CHECK(w >= 0 && h >= 0, "measured %d x %d", w, h);
    fontMeasureString(nullptr, nullptr, "%s", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size < stringinput::kHeader) return 0;
    const Params p = stringinput::parse(data);
    std::size_t len = 0;
    char *text = fuzzutil::exactString(data + stringinput::kHeader, size - stringinput::kHeader, &len);

    checkWalk(p, text, len);
    checkParsers(p, text, len);
    checkDraw(p, text, len);
    checkMeasure(p, text);

    std::free(text);
    fontReset();
    return 0;
}
