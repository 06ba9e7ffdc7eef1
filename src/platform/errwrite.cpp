/*
 * Sends text to standard error, resuming after partial writes and giving up when one fails.
 */
#include "platform/errwrite.h"

#include <unistd.h>

#include <cstring>

void errwrite(const char* text) {
    size_t len = std::strlen(text);
    while (len > 0) {
        const ssize_t n = write(STDERR_FILENO, text, len);
        if (n <= 0) return;
        text += n;
        len -= static_cast<size_t>(n);
    }
}
