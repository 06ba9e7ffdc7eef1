#include "shell/msgline.h"

#include <cstdarg>
#include <cstdio>

#include "platform/console.h"

void msgline(int row, const char* fmt, ...) {
    char text[1024];
    va_list ap;
    va_start(ap, fmt);
    int n = std::vsnprintf(text, sizeof text, fmt, ap);
    va_end(ap);
    gotoxy(1, row);
    clreol();
    if (n >= 0) cputs(text);
    cputs("\r\n");
}
