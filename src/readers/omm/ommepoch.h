#pragma once
#include <string_view>

// An OMM EPOCH, ISO 8601 in UTC: 2026-08-22T12:30:24.433632 or the
// day-of-year form 2026-234T12:30:24, with or without a fraction of the
// second (any number of digits, rounded to the microsecond), with or without
// a closing Z. The date must be a day of the calendar in the years the day
// numbers cover, 1957 to 2056. Into `day` as a day number (daynum.h), exact
// to the microsecond; false, and `day` untouched, when the text is no such
// date.
bool omm_epoch(std::string_view text, double* day);
