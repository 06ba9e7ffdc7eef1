#pragma once
// Whole-screen tests: a screen of the model compared with an expected file,
// tests/fixtures/screens/NAME.screen, for the screens where the whole
// picture says more than probes of single rows. Header only.
//
// The file (51 lines, each ended by a line feed):
//   lines 1-25   the text of rows 1 to 25, each with its trailing blanks
//                removed (an empty line is a blank row). A byte that is not
//                printable ASCII is written \xNN, a backslash \\, so that
//                every other character stands in the column of its cell.
//                The banner's version and date stand as {VERSION} and
//                {RELEASE_DATE} (see banner_vars), so that a new release
//                needs no new files.
//   line 26      the separator SCREEN_ATTR_SEPARATOR below.
//   lines 27-51  the attributes of rows 1 to 25, one character per cell, all
//                80 of them: '.' 7 normal, 'B' 15 bright, 'C' 143 conflict
//                (bright, blinking), 'I' 112 inverse, '?' any other value.
// Trailing blanks of the lines read from a file are ignored too, so an
// editor that strips or keeps them changes nothing.
//
// Writing the files anew: run the test executables with
// ORBMEND_WRITE_SCREENS=1 in the environment, for example
//     ORBMEND_WRITE_SCREENS=1 build/test/test_commands --gtest_filter='*Screen*'
// Each comparison then writes its file (from the screen as it stands)
// instead of comparing, and passes. Check every file so written by hand
// against what the screen must show before committing it: a file that
// records a wrong screen is worthless.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/attrs.h"
#include "platform/console.h"

inline const char* const SCREEN_ATTR_SEPARATOR = "==== attributes: . 7, B 15, C 143, I 112, ? other ====";

// A text that the file holds in place of a value that the build decides,
// on one row (1..25) of the screen.
struct ScreenVar {
    int row;
    std::string token;
    std::string value;
};

// The program's banner on row 1: version and release date of the build.
inline std::vector<ScreenVar> banner_vars() {
    return {{1, "{VERSION}", ORBMEND_VERSION}, {1, "{RELEASE_DATE}", ORBMEND_RELEASE_DATE}};
}

inline char screen_attr_char(int attr) {
    switch (attr) {
    case ATTR_NORMAL: return '.';
    case ATTR_BRIGHT: return 'B';
    case ATTR_CONFLICT: return 'C';
    case ATTR_INVERSE: return 'I';
    default: return '?';
    }
}

inline std::string screen_trimmed(std::string s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\r')) s.pop_back();
    return s;
}

// Row `row` (1..25) of `m` as the file writes it, with the values of `vars`
// put back as their tokens.
inline std::string screen_file_row(const ScreenModel& m, int row, const std::vector<ScreenVar>& vars = {}) {
    std::string s;
    for (int c = 0; c < SCR_COLS; c++) {
        unsigned char ch = m.cells[row - 1][c].ch;
        if (ch == '\\') {
            s += "\\\\";
        } else if (ch < 0x20 || ch > 0x7E) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", ch);
            s += esc;
        } else {
            s += static_cast<char>(ch);
        }
    }
    s = screen_trimmed(s);
    for (const ScreenVar& v : vars) {
        if (v.row != row || v.value.empty()) continue;
        size_t at = s.find(v.value);
        if (at != std::string::npos) s.replace(at, v.value.size(), v.token);
    }
    return s;
}

inline std::string screen_attr_row(const ScreenModel& m, int row) {
    std::string s;
    for (int c = 0; c < SCR_COLS; c++) s += screen_attr_char(m.cells[row - 1][c].attr);
    return s;
}

// The 51 lines of the file form of `m`.
inline std::vector<std::string> screen_file_lines(const ScreenModel& m, const std::vector<ScreenVar>& vars = {}) {
    std::vector<std::string> lines;
    for (int r = 1; r <= SCR_ROWS; r++) lines.push_back(screen_file_row(m, r, vars));
    lines.push_back(SCREEN_ATTR_SEPARATOR);
    for (int r = 1; r <= SCR_ROWS; r++) lines.push_back(screen_attr_row(m, r));
    return lines;
}

inline std::string screen_file_text(const ScreenModel& m, const std::vector<ScreenVar>& vars = {}) {
    std::string t;
    for (const std::string& l : screen_file_lines(m, vars)) t += l + "\n";
    return t;
}

inline std::string screen_file_path(const std::string& name) {
    return std::string(ORBMEND_FIXTURES) + "/screens/" + name + ".screen";
}

inline bool screen_write_mode() {
    const char* w = std::getenv("ORBMEND_WRITE_SCREENS");
    return w && std::string(w) == "1";
}

// Whether screen `m` is the one that tests/fixtures/screens/NAME.screen
// holds. On a difference the message names the first row whose text
// differs and the first row whose attributes differ, expected above actual
// with a caret under the first differing column, and then shows the whole
// actual screen in file form. With ORBMEND_WRITE_SCREENS=1 the file is
// written from `m` instead, and the result is a success.
inline ::testing::AssertionResult screen_matches(const ScreenModel& m, const std::string& name,
                                                 const std::vector<ScreenVar>& vars = {}) {
    const std::string path = screen_file_path(name);
    const std::vector<std::string> actual = screen_file_lines(m, vars);
    const std::string actual_text = screen_file_text(m, vars);
    if (screen_write_mode()) {
        mkdir((std::string(ORBMEND_FIXTURES) + "/screens").c_str(), 0777);
        std::ofstream out(path, std::ios::binary);
        out << actual_text;
        out.close();
        if (!out) return ::testing::AssertionFailure() << "cannot write " << path;
        std::printf("[ screens  ] wrote %s\n", path.c_str());
        return ::testing::AssertionSuccess();
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return ::testing::AssertionFailure()
               << "no expected screen " << path << " (ORBMEND_WRITE_SCREENS=1 writes it); the screen is:\n"
               << actual_text;
    }
    std::vector<std::string> expected;
    for (std::string l; std::getline(in, l);) expected.push_back(l);
    if (expected.size() != actual.size() || screen_trimmed(expected[SCR_ROWS]) != SCREEN_ATTR_SEPARATOR) {
        return ::testing::AssertionFailure()
               << path << " is not a screen file: it must hold " << SCR_ROWS << " rows of text, the line \""
               << SCREEN_ATTR_SEPARATOR << "\" and " << SCR_ROWS << " rows of attributes (" << expected.size()
               << " lines found)";
    }
    // Both sides with the build's values as their tokens, and without trailing blanks.
    for (std::string& l : expected) l = screen_trimmed(l);
    const std::vector<std::string>& shown = actual;
    int text_diffs = 0, attr_diffs = 0, first_text = 0, first_attr = 0;
    for (int r = 1; r <= SCR_ROWS; r++) {
        if (expected[r - 1] != shown[r - 1]) {
            text_diffs++;
            if (!first_text) first_text = r;
        }
        if (expected[SCR_ROWS + r] != shown[SCR_ROWS + r]) {
            attr_diffs++;
            if (!first_attr) first_attr = r;
        }
    }
    if (!text_diffs && !attr_diffs) return ::testing::AssertionSuccess();

    auto caret = [](const std::string& a, const std::string& b) {
        size_t c = 0;
        while (c < a.size() && c < b.size() && a[c] == b[c]) c++;
        return std::make_pair(std::string(c, ' ') + "^", c + 1);
    };
    std::ostringstream msg;
    msg << "screen differs from " << path << ": " << text_diffs << " row(s) of text, " << attr_diffs
        << " row(s) of attributes\n";
    if (first_text) {
        const std::string& e = expected[first_text - 1];
        const std::string& a = shown[first_text - 1];
        auto [mark, col] = caret(e, a);
        msg << "first text difference, row " << first_text << ", column " << col << ":\n"
            << "  expected |" << e << "|\n"
            << "  actual   |" << a << "|\n"
            << "            " << mark << "\n";
    }
    if (first_attr) {
        const std::string& e = expected[SCR_ROWS + first_attr];
        const std::string& a = shown[SCR_ROWS + first_attr];
        auto [mark, col] = caret(e, a);
        msg << "first attribute difference, row " << first_attr << ", column " << col;
        if (col <= static_cast<size_t>(SCR_COLS)) {
            const Cell& cell = m.cells[first_attr - 1][col - 1];
            msg << " (actual attribute " << static_cast<int>(cell.attr) << " on '" << static_cast<char>(cell.ch)
                << "')";
        }
        msg << ":\n"
            << "  text     |" << shown[first_attr - 1] << "|\n"
            << "  expected |" << e << "|\n"
            << "  actual   |" << a << "|\n"
            << "            " << mark << "\n";
    }
    msg << "actual screen (ORBMEND_WRITE_SCREENS=1 writes it as the expected file):\n" << actual_text;
    return ::testing::AssertionFailure() << msg.str();
}
