#pragma once
#include <cstddef>

// Day numbers count days since 1956-12-31 00:00 UTC (1957-01-01 00:00 is 1.0,
// 1970-01-01 00:00 is 4749.0); the fraction is the time of day.

struct month {
    int day[2];       // day of the year on which the next month begins: [0] common, [1] leap year
    const char* mon;  // three-letter name
};
extern const month months[12];

// Length of the text strdate writes, without its terminator.
constexpr int DATELEN = 16;

// curtime: current time, the present moment as a day number.
double curtime();

// An epoch text YYDDD.dddddddd (two-digit year 57..99 = 1957..1999,
// 00..56 = 2000..2056) as a day number.
void epochdate(const char* str, double* day);

// The same for the first n characters of a text (fewer if it ends first;
// n at most 31), as read where they stand in a bulletin line.
void epochdate_n(const char* str, size_t n, double* day);

// strdate: string of a date, the date text of a day number, e.g.
// "01Jan1988 000000": exactly DATELEN characters and a terminator. A day
// number outside the years the scale covers (or not a number at all) gives
// BADDATE.
void strdate(char* str, double day);
extern const char BADDATE[DATELEN + 1];
