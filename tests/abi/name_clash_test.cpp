// Hosts with a global of their own under one of the library's names (built
// from name_clash_host.c and one of name_clash_*.c): every load returns
// GRIDFONT_ERR_NAME_CLASH, no call crashes, touches the host's object or
// calls GL, and stderr has one line that names the symbol and says to
// rename it.
#include <gtest/gtest.h>

#include <string>

#include "grid_fonts.h"
#include "process.h"
#include "temp_dir.h"

namespace {

struct Host {
    const char *name;  // the clashing symbol
    const char *program;
};

const Host kHosts[] = {
    {"font", GRIDFONT_CLASH_FONT_EXE},
    {"white", GRIDFONT_CLASH_WHITE_EXE},
    {"tPoints", GRIDFONT_CLASH_TPOINTS_EXE},
};

TEST(NameClash, TheHostsObjectIsLeftAloneAndTheClashNamed) {
    gridfont_support::TempDir dir;
    const std::string path =
        gridfont_support::gridFontTga({"grey", 8, 8, gridfont_support::GridFontLook::kGrey}).writeTo(dir, "font.tga");
    for (const Host &host : kHosts) {
        SCOPED_TRACE(host.name);
        const tooltest::Outcome o = tooltest::run(host.program, {path});
        EXPECT_EQ(o.exitCode, 0) << o.out << o.err;
        EXPECT_EQ(o.out, "");
        // One line, however many calls met the clash.
        ASSERT_FALSE(o.err.empty());
        EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << o.err;
        EXPECT_NE(o.err.find("gridfont: name clash: '" + std::string(host.name) + "'"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("rename it in your program"), std::string::npos) << o.err;
        EXPECT_NE(o.err.find("-20"), std::string::npos) << o.err;
    }
}

}  // namespace
