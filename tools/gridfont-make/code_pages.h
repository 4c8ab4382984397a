// Code pages: which Unicode character each byte value of a font's 256 cells
// shows. A zero entry means "no character": the cell stays empty.
#ifndef GRIDFONT_MAKE_CODE_PAGES_H
#define GRIDFONT_MAKE_CODE_PAGES_H

#include <array>
#include <string_view>

namespace gridfont_make {

enum class CodePage { Latin1, Cp437, Cp1252 };

using CodePageTable = std::array<char32_t, 256>;  // the library's table type (src/text/code_pages.h)

// The table of a code page; every entry is a code point or 0.
const CodePageTable &codePageTable(CodePage page);

// Parses a code page name, case-insensitively ("iso-8859-1", "latin1",
// "cp437", "ibm437", "cp1252", "windows-1252"). False for any other name.
bool parseCodePage(std::string_view name, CodePage &page);

// The canonical name, as --help lists it.
const char *codePageName(CodePage page);

}  // namespace gridfont_make

#endif
