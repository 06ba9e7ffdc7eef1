// The banner names the version and release date the build was configured with.
#include <gtest/gtest.h>

#include <string>

#include "shell/header.h"
#include "support/harness.h"
#include "support/script_console.h"

namespace {

TEST(Header, BannerNamesTheConfiguredVersionAndDate) {
    reset_program_state();
    ScriptConsole con;
    pheader(1);
    EXPECT_EQ(screen_line(1),
              "Orbmend " ORBMEND_VERSION " - orbital element files for Zenora - " ORBMEND_RELEASE_DATE);
}

// A descriptor's name as the header and the exit report show it.
TEST(Header, NameOrNoFile) {
    const std::string longest(64, 'k');
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"", "<No File>"},
        {"kepfile", "kepfile"},
        {"dir/stnmfile", "dir/stnmfile"},
        {"a\nb\x1b" "c", "a?b?c"},  // a picked name may hold control bytes
        {longest, longest},
    };
    for (const auto& c : cases) {
        char out[sizeof ifile::name];
        shown_fname(out, c.name.c_str());
        EXPECT_EQ(std::string(out), c.shown) << c.name;
    }
}

}  // namespace
