#pragma once
// Reading the chooser's screens as the test console kept them.
#include <vector>

#include "platform/console.h"
#include "support/script_console.h"

inline int snap_attr(const ScreenModel& m, int col, int row) { return m.cells[row - 1][col - 1].attr; }

inline bool snap_blank(const ScreenModel& m) {
    for (int r = 1; r <= SCR_ROWS; r++) {
        for (int c = 1; c <= SCR_COLS; c++) {
            if (m.cells[r - 1][c - 1].ch != ' ') return false;
        }
    }
    return true;
}

// Column and row of the cell of page position p.
inline int cell_col(int p) { return (p % 6) * 13 + 2; }
inline int cell_row(int p) { return p / 6 + 3; }

// Page positions whose cell starts with a bright character.
inline std::vector<int> bright_cells(const ScreenModel& m) {
    std::vector<int> v;
    for (int p = 0; p < 132; p++) {
        const Cell& c = m.cells[cell_row(p) - 1][cell_col(p) - 1];
        if (c.ch != ' ' && (c.attr & 0x08)) v.push_back(p);
    }
    return v;
}
