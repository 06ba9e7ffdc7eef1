#include "readers/blkstp.h"

#include <cstring>

void blkstp(char* str) {
    for (size_t n = std::strlen(str); n > 0 && is_white(str[n - 1]); n--) str[n - 1] = '\0';
}
