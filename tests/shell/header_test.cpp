// The banner names the version and release date the build was configured with.
#include <gtest/gtest.h>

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

}  // namespace
