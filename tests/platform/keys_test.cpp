/*
 * Checks that readkey turns one or two raw reads into a single key value. A special key arrives as
 * K_EXT followed by a scan code; ext_key builds its value, and is_ext and scan_of take it apart
 * again.
 */
#include "platform/keys.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/script_console.h"

namespace {

TEST(Keys, ReadkeyDecodesBothKindsOfKey) {
    const struct {
        const char* what;
        std::vector<int> reads;  // what the keyboard sends
        int key;
        bool ext;
        int scan;
    } cases[] = {
        {"letter", {'a'}, 'a', false, 0},
        {"Enter", {K_ENTER}, K_ENTER, false, 0},
        {"byte above ASCII", {0xE9}, 0xE9, false, 0},
        {"Up", {K_EXT, SC_UP}, ext_key(SC_UP), true, SC_UP},
        {"Del", {K_EXT, SC_DEL}, ext_key(SC_DEL), true, SC_DEL},
        {"unknown key", {K_EXT, SC_UNKNOWN}, ext_key(SC_UNKNOWN), true, SC_UNKNOWN},
    };
    for (const auto& c : cases) {
        ScriptConsole con;
        for (int r : c.reads) con.key(r);
        int k = readkey();
        EXPECT_EQ(k, c.key) << c.what;
        EXPECT_EQ(is_ext(k), c.ext) << c.what;
        if (c.ext) {
            EXPECT_EQ(scan_of(k), c.scan) << c.what;
        }
        // If the scan code stayed in the queue, the next read would take it for a key of its own.
        EXPECT_FALSE(kbhit()) << c.what << ": a read left behind";
    }
}

TEST(Keys, WaitkeyTakesOneWholeKey) {
    ScriptConsole con;
    con.ext(SC_PGDN).type("x").key(K_ESC);
    waitkey();
    EXPECT_EQ(readkey(), 'x') << "the scan code was left as a key";
    waitkey();
    EXPECT_FALSE(kbhit());
    // PgDn takes two reads, x and Esc one each.
    EXPECT_EQ(con.reads, 4);
}

}  // namespace
