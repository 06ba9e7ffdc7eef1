#pragma once
// Steps that end every e2e scenario: the closing pause left for the main
// menu, and the menu's 0 ending the program cleanly. Call them under
// ASSERT_NO_FATAL_FAILURE, so that a step that did not happen ends the test.
#include <gtest/gtest.h>

#include "e2e/tmux.h"

namespace e2e {

inline constexpr const char* MAIN_PROMPT = "Select Action or 0 to exit";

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

// The pause ended and the program left from the menu.
inline void finish(Tmux& t) {
    ASSERT_NO_FATAL_FAILURE(end_pause(t));
    quit(t);
}

}  // namespace e2e
