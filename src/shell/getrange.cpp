/*
 * Prompts for a range of slots and turns the typed text into two numbers. askrange seeds the
 * shared buffer and calls getrange, which draws the prompt, has editline change the text in place
 * and passes it to rangenums.
 */
#include "shell/getrange.h"

#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/ascii.h"
#include "platform/console.h"
#include "shell/editline.h"
#include "shell/header.h"
#include "store/ifile.h"

namespace {

constexpr int NUM_MAX = 32767;  // range numbers are 16-bit ints

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads the run of digits at the front of s, taking it off s.
int take_number(std::string_view& s) {
    int n = 0;
    while (!s.empty() && is_digit(s.front())) {
        n = n * 10 + (s.front() - '0');
        // Clamping at each digit keeps n * 10 + 9 at 327679 or less, so a long run of digits
        // cannot overflow.
        if (n > NUM_MAX) n = NUM_MAX;
        s.remove_prefix(1);
    }
    return n;
}

}  // namespace

int getrange(const char* tstr, const char* estr, char* text, int len, int* rmin, int* rmax, const helpscreen& help) {
    pheader(1);
    gotoxy(1, 6);
    cprintf("Range to %s. Enter a <esc> to cancel. %s\r\n", tstr, estr);
    clreol();
    if (editline(text, len, help)) return -1;
    return rangenums(text, static_cast<size_t>(len), rmin, rmax);
}

int askrange(const char* tstr, const char* estr, int* rmin, int* rmax, const helpscreen& help) {
    std::snprintf(buf, sizeof buf, "%s", "0-99");
    return getrange(tstr, estr, buf, RANGE_LEN, rmin, rmax, help);
}

int rangenums(const char* text, size_t len, int* rmin, int* rmax) {
    // The view ends before the first zero byte; strchr would match a zero as its own terminator.
    std::string_view s(text, strnlen(text, len));
    while (!s.empty() && std::strchr(" \t\n\v\f\r", s.front())) s.remove_prefix(1);
    if (s.empty() || !is_digit(s.front())) return -1;
    int first = take_number(s);
    // "5" gives 5 and 5, "10-20 fp" gives 10 and 20; a minus sign only separates.
    int second = first;
    while (!s.empty() && !is_digit(s.front())) s.remove_prefix(1);
    if (!s.empty()) second = take_number(s);
    *rmin = first;
    *rmax = second;
    return 0;
}

void rangelower(char* text) {
    for (; *text; text++) *text = ascii_lower(*text);
}
