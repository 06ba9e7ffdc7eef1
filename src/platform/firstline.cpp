/*
 * Carries len and done from one feed to the next, so a line may arrive split across calls;
 * firstline_reset must come first.
 */
#include "platform/firstline.h"

#include "platform/shown.h"

void firstline_reset(firstline* fl) {
    fl->len = 0;
    fl->done = false;
    fl->text[0] = '\0';
}

void firstline_feed(firstline* fl, const char* data, size_t n) {
    for (size_t i = 0; i < n && !fl->done; i++) {
        char c = data[i];
        if (c == '\n' || c == '\r') {
            // Line ends before any text find len at 0 and are skipped.
            fl->done = fl->len > 0;
            continue;
        }
        if (fl->len < FIRSTLINE_KEEP) fl->text[fl->len++] = shown_char(c);
    }
    fl->text[fl->len] = '\0';
}
