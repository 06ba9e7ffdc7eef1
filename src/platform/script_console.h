#pragma once
#include <deque>
#include <stdexcept>
#include <string>

#include "platform/console.h"

// The test backend: keys come from a script, bells are counted. Reading past
// the end of the script throws, so a test that forgot a key fails instead of
// hanging.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

struct ScriptConsole : ConsoleBackend {
    std::deque<int> keys;
    int bells = 0;
    int reads = 0;

    ScriptConsole();
    ~ScriptConsole() override;

    ScriptConsole& type(const std::string& text);  // character keys
    ScriptConsole& key(int code);                  // one character code
    ScriptConsole& ext(int scan);                  // an extended key: 0, then the scan code

    int read_key() override;
    bool key_waiting() override;
    void bell() override;
};

// Text of `len` cells from column `col` of `row` (1-based).
std::string screen_text(int col, int row, int len);
// The whole row with trailing blanks removed.
std::string screen_line(int row);
