// The format menu and its help come from the format table: an item and a
// help line for each format, in its order; the highlight starts on the
// format that the bulletin shows, and the row chosen is the one returned.
#include "shell/formatmenu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/keys.h"
#include "shell/help.h"
#include "shell/menu.h"
#include "support/harness.h"
#include "support/script_console.h"

namespace {

class FormatMenu : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    ScriptConsole con;
};

// A bulletin text in an unnamed temporary file, closed at the end of the scope.
struct Bulletin {
    FILE* f = std::tmpfile();
    explicit Bulletin(const std::string& text) {
        if (!f) return;
        std::fputs(text.c_str(), f);
        std::rewind(f);
    }
    ~Bulletin() {
        if (f) std::fclose(f);
    }
};

TEST_F(FormatMenu, ItemsAndHelpLinesAreTheTablesRows) {
    ASSERT_EQ(static_cast<size_t>(dtmenu.num_items), NFORMATS);
    for (size_t i = 0; i < NFORMATS; i++) {
        EXPECT_STREQ(dtmenu.name[i + 1], FORMATS[i].label);
        EXPECT_STREQ(help_format_menu.keys[i].key, FORMATS[i].key);
        EXPECT_STREQ(help_format_menu.keys[i].what, FORMATS[i].help);
    }
    EXPECT_STREQ(help_format_menu.keys[NFORMATS].key, "0");
    EXPECT_EQ(help_format_menu.keys[NFORMATS + 1].key, nullptr);
    EXPECT_EQ(dtmenu.help, &help_format_menu);
}

TEST_F(FormatMenu, StartsOnTheFormatTheBulletinShowsAndGivesTheRowChosen) {
    const struct {
        const char* what;
        std::string text;
        const char* shown;  // the format highlighted first
    } cases[] = {
        {"keywords", "Satellite: AO-10\nInclination: 57\n", "amsat"},
        {"neither", "hello\n", "nasa"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bulletin b(c.text);
        ASSERT_NE(b.f, nullptr);
        con.key(K_ENTER);
        const bformat* got = askformat(b.f);
        ASSERT_NE(got, nullptr);
        EXPECT_STREQ(got->name, c.shown);
        EXPECT_EQ(std::ftell(b.f), 0);
        // A digit takes its item whatever the highlight.
        con.key('1');
        EXPECT_EQ(askformat(b.f), &FORMATS[0]);
        con.key('0');
        EXPECT_EQ(askformat(b.f), nullptr);
    }
}

}  // namespace
