// The library's dynamic symbol table and its run-time dependencies: exactly
// the documented functions and objects are exported, the gl* entry points
// are left for the host, and nothing but libc is needed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

#ifdef GRIDFONT_SANITIZED
// Runs nm and readelf on the built library and checks the text they print. run captures a
// command's output, lines and fields cut it into words, and the tests compare those words with
// fixed lists of names, types, sizes and libraries. kSanitized is settled at compile time and
// widens what is accepted, since a sanitized build brings symbols and libraries of its own.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The command goes through the shell, with stderr merged into the result so that a tool's own
// message shows up in the failure text. A failure here is recorded without ending the test: the
// caller still gets whatever was read, possibly an empty string.
std::string run(const std::string &command) {
    std::string out;
    if (FILE *p = popen((command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        // pclose gives a wait status, not the bare exit code: a tool that exits with 1 is reported
        // as 256.
        const int status = pclose(p);
        if (status != 0) ADD_FAILURE() << command << " exited with " << status << ":\n" << out;
    } else {
        ADD_FAILURE() << "cannot run " << command;
    }
    return out;
}

std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

// Extraction skips runs of white space, so the tools' column padding does not matter.
std::vector<std::string> fields(const std::string &line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string f; in >> f;) out.push_back(f);
    return out;
}

// rfind with start position 0 can only match at the front, so the rest of the string is not
// searched.
bool startsWith(const std::string &s, const char *prefix) { return s.rfind(prefix, 0) == 0; }

// Callers ask this only when kSanitized is set; in a plain build such a symbol is checked like any
// other.
bool sanitizerSymbol(const std::string &name) {
    for (const char *p : {"__asan", "__odr_asan", "__ubsan", "__sanitizer", "__lsan"})
        if (startsWith(name, p)) return true;
    return false;
}

// type is nm's letter for the symbol; size is in bytes, 0 when nm prints no size column.
struct Symbol {
    char type;
    unsigned long long size;
};

// name -> type letter and size, from nm -D -S --defined-only.
std::map<std::string, Symbol> definedSymbols() {
    std::map<std::string, Symbol> out;
    for (const std::string &line :
         lines(run(std::string(GRIDFONT_NM) + " -D -S --defined-only " + GRIDFONT_LIBRARY_PATH))) {
        const std::vector<std::string> f = fields(line);
        if (f.size() < 3) continue;
        const std::string &name = f.back();
        // Counted from the end, because the size column may be absent: "address size T name" has
        // four fields, "address T name" three.
        const char type = f[f.size() - 2][0];
        // nm prints sizes in hexadecimal: a column ending in 6c is 108 bytes.
        const unsigned long long size = f.size() >= 4 ? std::stoull(f[1], nullptr, 16) : 0;
        // Cuts a version suffix at the first '@'. Without one, find gives npos and substr keeps
        // the whole name.
        out[name.substr(0, name.find('@'))] = {type, size};
    }
    return out;
}

TEST(Exports, DefinedSymbolsAreExactlyTheDocumentedOnes) {
    // The comparison at the end works both ways, so adding or removing an exported function means
    // changing this list too.
    const std::set<std::string> functions = {
        "fontForeColorReset", "fontShadowColorReset", "fontGradientColorReset", "fontReset",
        "fontSize", "fontShadow", "fontGradient", "fontRegion",
        "fontColor", "fontColorA", "fontColorp", "fontColorAp",
        "fontShadowColor", "fontShadowColorA", "fontShadowColorp", "fontShadowColorAp",
        "fontGradientColor", "fontGradientColorA", "fontGradientColorp", "fontGradientColorAp",
        "fontLoad", "fontLoadEx", "fontMakeMap", "fontLoadTGA", "fontCheckSize",
        "fontGetData", "fontGetRGBA", "fontGetRGB", "fontGetGray",
        "fontDrawString", "fontDrawStringV", "fontMeasureString", "fontMeasureStringV",
        "fontWalkString", "fontGetCharHits", "fontScissorNormal", "fontScissorTextRegion",
        "fontRenderChar", "fontDrawChar", "fontSlashParser", "fontSetColorFromToken",
        "fontBoldMode", "fontItalicsMode", "fontSetModes",
        "fontSpacing", "fontGlyphAdvance", "fontBeginBatch", "fontEndBatch",
        "fontTextEncoding", "fontWrapWords", "fontAlign", "fontKerning", "fontKerningPair", "fontBaseline",
        "fontFilter", "fontFaceKeep", "fontFaceUse", "fontFaceForget",
    };
    // Objects with their sizes: the same on both ABIs.
    const std::map<std::string, unsigned long long> objects = {
        {"font", 108}, {"white", 16}, {"gray", 16}, {"tPoints", 257 * 8}, {"texFormat", 4},
    };
    // Skipped when present and not asked for when absent, so it does not matter whether the linker
    // exports them.
    const std::set<std::string> linkerMade = {"_init", "_fini", "_edata", "_end", "__bss_start"};

    const std::map<std::string, Symbol> syms = definedSymbols();
    std::set<std::string> exported;
    for (const auto &[name, sym] : syms) {
        if (linkerMade.count(name) || (kSanitized && sanitizerSymbol(name))) continue;
        exported.insert(name);
        // A name in neither list passes through here unchecked, but it is already in exported and
        // fails the set comparison below.
        if (functions.count(name)) {
            EXPECT_EQ(sym.type, 'T') << name << " should be a function";
        } else if (objects.count(name)) {
            // D is initialised data and B zero-initialised data. A read-only object (R) fails.
            EXPECT_TRUE(sym.type == 'D' || sym.type == 'B') << name << " should be a data object, is " << sym.type;
            EXPECT_EQ(sym.size, objects.at(name)) << "size of " << name;
        }
    }
    std::set<std::string> expected = functions;
    for (const auto &o : objects) expected.insert(o.first);
    // ContainerEq lists the missing and the unexpected names separately.
    EXPECT_THAT(exported, ::testing::ContainerEq(expected));
}

TEST(Exports, UndefinedSymbolsAreGLAndLibcOnly) {
    // Weak references the C start-up files leave in every shared object.
    const std::set<std::string> weakStartup = {"_ITM_deregisterTMCloneTable", "_ITM_registerTMCloneTable",
                                               "__gmon_start__", "__cxa_finalize"};
    std::vector<std::string> gl;
    for (const std::string &line :
         lines(run(std::string(GRIDFONT_NM) + " -D --undefined-only " + GRIDFONT_LIBRARY_PATH))) {
        const std::vector<std::string> f = fields(line);
        // An undefined symbol has no address, so its line is just a letter and a name. Any other
        // shape ends the test here, before f[1] is used.
        ASSERT_EQ(f.size(), 2u) << line;
        const std::string &full = f[1];
        const std::string name = full.substr(0, full.find('@'));
        const bool versioned = full.find('@') != std::string::npos;
        const std::string version = versioned ? full.substr(full.find_last_of('@') + 1) : "";
        // Both conditions must hold: a strong reference to one of these names goes on to the
        // checks below, where __cxa_finalize would be refused for its prefix.
        if (f[0] == "w" && weakStartup.count(name)) continue;
        if (kSanitized && sanitizerSymbol(name)) continue;
        if (startsWith(name, "gl")) {
            // Bound to whatever the host process provides: no version.
            EXPECT_FALSE(versioned) << full;
            gl.push_back(name);
            continue;
        }
        // The sanitizer runtime is linked first and defines malloc, fopen
        // and friends unversioned, so there the version cannot be asked for.
        if (!kSanitized) {
            EXPECT_TRUE(startsWith(version, "GLIBC_")) << "undefined symbol from outside libc: " << full;
        }
        // _Z starts every mangled C++ name. This check and the next also apply to sanitized
        // builds.
        EXPECT_FALSE(startsWith(name, "_Z")) << "C++ runtime symbol: " << full;
        // Needed besides the version check: __cxa_atexit, for one, comes from glibc with a GLIBC_
        // version and would pass that.
        EXPECT_FALSE(startsWith(name, "__cxa") || startsWith(name, "_Unwind") || startsWith(name, "__gxx"))
            << "C++ runtime symbol: " << full;
    }
    // Without this, empty nm output would pass, as the loop would have nothing to check.
    EXPECT_FALSE(gl.empty());
}

TEST(Exports, NeedsOnlyLibc) {
    std::vector<std::string> needed;
    for (const std::string &line : lines(run(std::string(GRIDFONT_READELF) + " -d " + GRIDFONT_LIBRARY_PATH))) {
        if (line.find("(NEEDED)") == std::string::npos) continue;
        const size_t open = line.find('['), close = line.find(']');
        ASSERT_NE(open, std::string::npos) << line;
        // The name stands between the brackets: for "[libc.so.6]", open is 0 and close 10 within
        // that piece, so 9 characters are taken from position 1.
        needed.push_back(line.substr(open + 1, close - open - 1));
    }
    // Also fails when no NEEDED line was found, a case the loop below would let through.
    EXPECT_THAT(needed, ::testing::Contains("libc.so.6"));
    for (const std::string &lib : needed) {
        // The sanitizer libraries are matched by prefix, so any version number after ".so" is
        // accepted.
        const bool allowed = lib == "libc.so.6" ||
                             (kSanitized && (startsWith(lib, "libasan.so") || startsWith(lib, "libubsan.so")));
        EXPECT_TRUE(allowed) << "unexpected NEEDED entry " << lib;
    }
}

}  // namespace
