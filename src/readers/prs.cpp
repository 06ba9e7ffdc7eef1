#include "readers/prs.h"

#include <cstdlib>
#include <cstring>

#include "readers/blkstp.h"

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The field copy: at most 29 characters, terminated.
void field(const char* buf, int count, char (&copy)[30]) {
    size_t n = count > 0 ? static_cast<size_t>(count) : 0;
    if (n > sizeof copy - 1) n = sizeof copy - 1;
    n = strnlen(buf, n);
    std::memcpy(copy, buf, n);
    copy[n] = '\0';
}

// A decimal integer, saturated to the range of long long (so no text can
// overflow the conversion); callers keep the low bits they store.
long long headll(const char* str) {
    char* end = nullptr;
    long long v = std::strtoll(str, &end, 10);
    return end == str ? 0 : v;
}

}  // namespace

double headdouble(const char* str) {
    while (is_white(*str)) str++;
    bool neg = *str == '-';
    const char* m = *str == '+' || neg ? str + 1 : str;
    // Plain decimal notation only: strtod would also take hexadecimal
    // digits, "inf" and "nan" for numbers.
    if (!is_digit(m[0]) && !(m[0] == '.' && is_digit(m[1]))) return 0.0;
    if (m[0] == '0' && (m[1] == 'x' || m[1] == 'X')) return neg ? -0.0 : 0.0;
    return std::strtod(str, nullptr);
}

int32_t headlong(const char* str) { return static_cast<int32_t>(headll(str)); }

int16_t headint(const char* str) { return static_cast<int16_t>(headll(str)); }

void prsint(const char* buf, int count, int16_t* out) {
    char copy[30];
    field(buf, count, copy);
    *out = headint(copy);
}

void prslong(const char* buf, int count, int32_t* out) {
    char copy[30];
    field(buf, count, copy);
    *out = headlong(copy);
}

void prsdouble(const char* buf, int count, double* out) {
    char copy[30];
    field(buf, count, copy);
    *out = headdouble(copy);
}
