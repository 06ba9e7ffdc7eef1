#include "readers/prs.h"

#include <cstdlib>
#include <cstring>

namespace {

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
    char* end = nullptr;
    double v = std::strtod(str, &end);
    return end == str ? 0.0 : v;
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
