#pragma once
#include <cstdint>

// Fixed-column number fields: read one number from the first `count`
// characters at `buf` (fewer if the text ends first). Leading white space is
// skipped and reading stops at the first character that cannot continue the
// number, so a field never runs into its neighbour. A field that holds no
// number gives 0.
// prs: parse; prsint, prslong, prsdouble: parse a 16-bit int, a 32-bit long, a double.
void prsint(const char* buf, int count, int16_t* out);
void prslong(const char* buf, int count, int32_t* out);
void prsdouble(const char* buf, int count, double* out);

// The number at the head of a text, read the same way without a column
// limit; 0 when there is none. Reals are plain decimal numbers (sign,
// digits, point, exponent). Integers keep the low bits of their width.
double headdouble(const char* str);
int32_t headlong(const char* str);
int16_t headint(const char* str);
