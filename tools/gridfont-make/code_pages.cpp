/*
 * Resolves a code page's name to its enum value, and that value to the library's character table
 * or to one canonical name. Several aliases may lead to the same page, so a parsed name need not
 * come back unchanged.
 */
#include "code_pages.h"

#include "text/code_pages.h"

#include <cctype>
#include <cstddef>

namespace gridfont_make {
namespace {

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower needs a value in unsigned char's range; a negative char would be undefined
        // behaviour.
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return false;
    }
    return true;
}

}  // namespace

const CodePageTable &codePageTable(CodePage page) {
    switch (page) {
    case CodePage::Cp437: return gridfont::codepage::kCp437;
    case CodePage::Cp1252: return gridfont::codepage::kCp1252;
    // Latin1 leaves the switch for the final return, which also serves any value outside the enum.
    case CodePage::Latin1: break;
    }
    return gridfont::codepage::kLatin1;
}

bool parseCodePage(std::string_view name, CodePage &page) {
    struct Alias {
        const char *name;
        CodePage page;
    };
    static constexpr Alias kAliases[] = {
        {"iso-8859-1", CodePage::Latin1}, {"iso8859-1", CodePage::Latin1},
        {"latin1", CodePage::Latin1},     {"cp437", CodePage::Cp437},
        {"ibm437", CodePage::Cp437},      {"cp1252", CodePage::Cp1252},
        {"windows-1252", CodePage::Cp1252},
    };
    for (const Alias &a : kAliases) {
        if (equalsIgnoreCase(name, a.name)) {
            page = a.page;
            return true;
        }
    }
    // No alias matched, so `page` keeps the caller's value.
    return false;
}

const char *codePageName(CodePage page) {
    switch (page) {
    case CodePage::Cp437: return "cp437";
    case CodePage::Cp1252: return "cp1252";
    case CodePage::Latin1: break;
    }
    return "iso-8859-1";
}

}  // namespace gridfont_make
