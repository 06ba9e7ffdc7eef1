/*
 * Builds one-line messages and writes them through put_line, which clears the row first so that no
 * tail of a longer message remains.
 */
#include "shell/msgline.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/cutname.h"

namespace {
void put_line(int row, const char* text) {
    gotoxy(1, row);
    clreol();
    cputs_cut(text);
    cputs_cut("\r\n");
}
}  // namespace

void msgline(int row, const char* fmt, ...) {
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    // A negative count means formatting failed and text cannot be relied on, so the row is just
    // cleared.
    put_line(row, n >= 0 ? text : "");
}

void msgname(int row, const char* before, const char* name, const char* after) {
    size_t fixed = std::strlen(before) + std::strlen(after);
    char shown[SCR_COLS + 1];
    cut_name(shown, sizeof shown, name, fixed < SCR_COLS ? SCR_COLS - fixed : 0);
    char text[3 * SCR_COLS];
    std::snprintf(text, sizeof text, "%s%s%s", before, shown, after);
    put_line(row, text);
}
