/*
 * Queues raw keyboard reads on a ScriptConsole and checks what readkey(), is_char() and waitkey()
 * make of them. A plain key is one read, while an extended key is two, K_EXT and then a scan code,
 * and both must be taken together. The tests therefore look at the decoded Key and also at what is
 * left in the queue.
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
        Key key;
    } cases[] = {
        {"letter", {'a'}, {KeyKind::Char, 'a'}},
        {"digit", {'0'}, {KeyKind::Char, '0'}},
        {"Tab", {'\t'}, {KeyKind::Char, '\t'}},
        {"byte above ASCII", {0xE9}, {KeyKind::Char, 0xE9}},
        {"Enter", {K_ENTER}, {KeyKind::Enter}},
        {"Esc", {K_ESC}, {KeyKind::Esc}},
        {"Backspace", {K_BS}, {KeyKind::Backspace}},
        {"127, as many terminals send for Backspace", {K_DEL127}, {KeyKind::Backspace}},
        {"Ctrl-U", {K_CTRL_U}, {KeyKind::CtrlU}},
        {"Home", {K_EXT, SC_HOME}, {KeyKind::Home}},
        {"Up", {K_EXT, SC_UP}, {KeyKind::Up}},
        {"PgUp", {K_EXT, SC_PGUP}, {KeyKind::PgUp}},
        {"Left", {K_EXT, SC_LEFT}, {KeyKind::Left}},
        {"Right", {K_EXT, SC_RIGHT}, {KeyKind::Right}},
        {"End", {K_EXT, SC_END}, {KeyKind::End}},
        {"Down", {K_EXT, SC_DOWN}, {KeyKind::Down}},
        {"PgDn", {K_EXT, SC_PGDN}, {KeyKind::PgDn}},
        {"Ins", {K_EXT, SC_INS}, {KeyKind::Ins}},
        {"Del", {K_EXT, SC_DEL}, {KeyKind::Del}},
        {"F1", {K_EXT, SC_F1}, {KeyKind::F1}},
        {"F2", {K_EXT, SC_F1 + 1}, {KeyKind::F2}},
        {"F10", {K_EXT, SC_F10}, {KeyKind::F10}},
        {"the scan code after F10", {K_EXT, SC_F10 + 1}, {KeyKind::Other}},
        {"a scan code of an Enter", {K_EXT, K_ENTER}, {KeyKind::Other}},
        {"unknown key", {K_EXT, SC_UNKNOWN}, {KeyKind::Other}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new console for each case keeps a read left behind by one case from being decoded in
        // the next.
        ScriptConsole con;
        for (int r : c.reads) con.key(r);
        const Key k = readkey();
        EXPECT_EQ(static_cast<int>(k.kind), static_cast<int>(c.key.kind));
        EXPECT_EQ(k.ch, c.key.ch);
        EXPECT_FALSE(kbhit()) << "a read left behind";
    }
}

TEST(Keys, IsCharTellsOneCharacterKey) {
    EXPECT_TRUE(is_char(Key{KeyKind::Char, '?'}, '?'));
    EXPECT_FALSE(is_char(Key{KeyKind::Char, '/'}, '?'));
    // The F1 key holds no character, so its ch equals '\0' here; the kind has to be compared as
    // well as the character.
    EXPECT_FALSE(is_char(Key{KeyKind::F1}, '\0'));
    // Where char is signed, '\xE9' is -23 while the key holds 233, so the two match only when
    // compared as unsigned bytes.
    EXPECT_TRUE(is_char(Key{KeyKind::Char, 0xE9}, '\xE9'));
}

TEST(Keys, WaitkeyTakesOneWholeKey) {
    ScriptConsole con;
    con.ext(SC_PGDN).type("x").key(K_ESC);
    waitkey();
    EXPECT_TRUE(readkey() == (Key{KeyKind::Char, 'x'})) << "the scan code was left as a key";
    waitkey();
    EXPECT_FALSE(kbhit());
    // PgDn takes two reads, 'x' and Esc one each.
    EXPECT_EQ(con.reads, 4);
}

}  // namespace
