#pragma once
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console.h"

// The test console: keys come from a script, bells are counted, and the
// screen is kept as it stood at every key read and at every present, so a
// test can look at each step of a dialogue. Reading past the end of the
// script throws, so a test that forgot a key fails instead of hanging.
//
// Scripted keys are typed as the program asks for them, so dropping the keys
// typed so far leaves them alone. Keys typed while the program works go to
// `busy_keys` (from `on_present`, say): they are read before the script, and
// they are what dropkeys() throws away.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

struct ScriptConsole : ConsoleBackend {
    std::deque<int> keys;
    std::deque<int> busy_keys;
    int dropped = 0;    // busy keys thrown away
    bool quit = false;  // what quitrequested() reports
    int bells = 0;
    int reads = 0;                   // keys read so far
    std::vector<ScreenModel> snaps;  // the screen at each read, the failed last one included
    // Runs just before each read that gets a key, with that key; it may look
    // at the screen, draw on it, or change files under the program.
    std::function<void(int key)> before_read;
    std::vector<ScreenModel> presented;  // the screen at each present, reads included
    // Runs after each present, with the screen presented.
    std::function<void(const ScreenModel&)> on_present;

    // Blanks the screen and becomes the backend; on the way out it puts
    // back the backend that was there before.
    ScriptConsole();
    ~ScriptConsole() override;
    ScriptConsole(const ScriptConsole&) = delete;
    ScriptConsole& operator=(const ScriptConsole&) = delete;

    ScriptConsole& type(const std::string& text);  // character keys
    ScriptConsole& key(int code);                  // one character code
    ScriptConsole& ext(int scan);                  // an extended key: 0, then the scan code

    int read_key() override;
    bool key_waiting() override;
    void bell() override;
    void present(const ScreenModel& m) override;
    void drop_keys() override;
    bool quit_requested() override { return quit; }
    int rows() override { return term_rows; }

    int term_rows = SCR_ROWS;  // the rows of the terminal it stands for
    // The rows drawn below the model at each read, trailing blanks removed.
    std::vector<std::vector<std::string>> belows;

private:
    ConsoleBackend* before_ = nullptr;
};

// Text of `len` cells from column `col` of `row` (1-based), of a kept screen
// or of the screen now.
std::string snap_text(const ScreenModel& m, int col, int row, int len);
std::string screen_text(int col, int row, int len);
// The whole row with trailing blanks removed.
std::string snap_line(const ScreenModel& m, int row);
std::string screen_line(int row);
