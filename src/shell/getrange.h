#pragma once
#include <cstddef>

struct helpscreen;

// The range prompt of the slot commands: shows "Range to <tstr>. ..." under
// the header, edits the range text in `text` (edit size len) and reads one or
// two numbers from it. Returns 0 with *rmin and *rmax set (both the first
// number when the text holds one), or -1 after Esc or when the text does not
// begin with a number; then neither is written. The numbers are neither
// ordered nor clamped to the slots; one above 32767 counts as 32767. F1
// shows `help`, the command's help on its range.
// Edit size of the range text of every slot command: up to 16 characters, so
// a range and its option letters fit with blanks between ("10-20 fp").
constexpr int RANGE_LEN = 17;

int getrange(const char* tstr, const char* estr, char* text, int len, int* rmin, int* rmax, const helpscreen& help);

// The range prompt as every slot command opens with it: getrange on the
// shared line buffer buf, which starts as "0-99" and holds the text typed
// after, for the option letters that follow the numbers.
int askrange(const char* tstr, const char* estr, int* rmin, int* rmax, const helpscreen& help);

// Reads the one or two numbers of a range text (at most len characters) as
// the range prompt does, for those who take the text elsewhere (the command
// line). Returns 0 with *rmin and *rmax set, or -1 when the text does not
// begin with a number.
int rangenums(const char* text, size_t len, int* rmin, int* rmax);

// Turns a range text into lower case in place (ASCII letters only), for the
// commands that look for option letters after the numbers.
void rangelower(char* text);
