#pragma once
// Checks for the help screens: whether a kept screen shows a given help, and
// whether a screen is, cell for cell, the one it was before help was shown.
// Header only.
#include <gtest/gtest.h>

#include <string>

#include "shell/help.h"
#include "support/script_console.h"

// Row 1 of a help screen names it.
inline bool shows_help(const ScreenModel& m, const helpscreen& h) {
    return snap_line(m, 1).rfind(std::string("Help: ") + h.title, 0) == 0;
}

// Every cell (character and attribute), the cursor, its shape, the current
// attribute and the rows a short terminal shows.
inline ::testing::AssertionResult same_screen(const ScreenModel& a, const ScreenModel& b) {
    for (int r = 1; r <= SCR_ROWS; r++) {
        for (int c = 1; c <= SCR_COLS; c++) {
            const Cell& x = a.cells[r - 1][c - 1];
            const Cell& y = b.cells[r - 1][c - 1];
            if (x.ch != y.ch || x.attr != y.attr) {
                return ::testing::AssertionFailure()
                       << "cell " << c << "," << r << ": '" << static_cast<char>(x.ch) << "' in "
                       << static_cast<int>(x.attr) << " against '" << static_cast<char>(y.ch) << "' in "
                       << static_cast<int>(y.attr) << "; row " << r << " is |" << snap_line(b, r) << "|";
            }
        }
    }
    if (a.cx != b.cx || a.cy != b.cy) {
        return ::testing::AssertionFailure()
               << "cursor at " << a.cx << "," << a.cy << " against " << b.cx << "," << b.cy;
    }
    if (a.attr != b.attr || a.cursor != b.cursor || a.short_top != b.short_top) {
        return ::testing::AssertionFailure()
               << "attribute " << int{a.attr} << "/" << int{b.attr} << ", cursor shape " << a.cursor << "/" << b.cursor
               << ", first row " << a.short_top << "/" << b.short_top;
    }
    return ::testing::AssertionSuccess();
}
