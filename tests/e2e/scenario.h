#pragma once
// Steps that every e2e scenario takes: a range given to a slot command, the
// closing pause left for the main menu, and the menu's 0 ending the program
// cleanly. Call them under ASSERT_NO_FATAL_FAILURE, so that a step that did
// not happen ends the test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/tmux.h"

namespace e2e {

inline constexpr const char* MAIN_PROMPT = "Select Action or 0 to exit";
// Row 24 of the main menu: help, undo, and how an item is chosen.
inline constexpr const char* MAIN_KEYS_ROW = "F1 Help   Z Undo   A digit or the first letter chooses";
// Row 23 of the main menu while the working directory holds no bulletin.
inline constexpr const char* NO_BULLETIN_HINT =
    "UPDATE needs a bulletin (bulletin.txt is not here); F1 tells where to get one";

// From the main menu, key `item` starts a slot command; its range prompt
// shows `prompt` on row 6 and the default 0-99 on row 7, `range` is typed
// over the default (an empty one keeps it), and Enter takes it.
inline void give_range(Tmux& t, const std::string& item, const std::string& prompt, const std::string& range = "") {
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
    t.type(item);
    ASSERT_TRUE(t.wait_for_row(6, prompt)) << t.dump();
    ASSERT_TRUE(t.wait_for_row(7, "0-99")) << t.dump();
    if (!range.empty()) {
        t.keys({"BSpace", "BSpace", "BSpace", "BSpace"});
        t.type(range);
    }
    t.key("Enter");
}

// A key ends the "Done..." pause; the main menu comes back, its prompt in row 22.
inline void end_pause(Tmux& t) {
    t.type("x");
    ASSERT_TRUE(t.wait_for_row(22, MAIN_PROMPT)) << t.dump();
}

// 0 at the main menu: the program ends with status 0.
inline void quit(Tmux& t) {
    t.type("0");
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_EQ(t.exit_status(), 0);
}

// The line the end of a run on the screen prints once the screen is restored.
inline bool exit_report(const std::string& r) {
    return r.rfind("Saved ", 0) == 0 || r == "Nothing needed saving: no slot changed";
}

// What the program leaves behind on every way out: the cursor shown, the
// normal screen back and blank but for the exit's report on its first row,
// the keypad out of application mode. Polled, since tmux may still be
// reading the program's last output.
inline bool restored(Tmux& t) {
    if (!t.cursor_visible() || t.format("#{alternate_on}#{keypad_cursor_flag}#{keypad_flag}") != "000") return false;
    const std::vector<std::string> rows = t.screen();
    for (size_t i = 0; i < rows.size(); i++) {
        if (!rows[i].empty() && !(i == 0 && exit_report(rows[i]))) return false;
    }
    return true;
}

inline void expect_restored(Tmux& t) {
    EXPECT_TRUE(t.wait_until([&] { return restored(t); }))
        << t.format("cursor #{cursor_flag} alternate #{alternate_on} keypad #{keypad_cursor_flag}#{keypad_flag}")
        << t.dump();
}

// The pause ended and the program left from the menu.
inline void finish(Tmux& t) {
    ASSERT_NO_FATAL_FAILURE(end_pause(t));
    quit(t);
}

}  // namespace e2e
