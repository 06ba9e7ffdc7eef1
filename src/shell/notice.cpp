/*
 * Builds one-line messages and shows each of them once. notice_names measures the fixed text of
 * the format, lets share_room split the rest of the row among the names, then copies the format
 * with the cut names in place. The result is handed back by value, and notice_show empties it
 * after drawing, so a second call draws nothing.
 */
#include "shell/notice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/console.h"
#include "platform/cutname.h"
#include "shell/msgline.h"

namespace {

constexpr char NAME_SLOT[] = "%s";
constexpr size_t MAX_NAMES = 4;

// Gives each name the cells it needs while they all fit in `room`; else the
// shorter names keep theirs and the longer ones share what is left evenly.
void share_room(const size_t* lens, size_t n, size_t room, size_t* widths) {
    size_t order[MAX_NAMES];
    for (size_t i = 0; i < n; i++) order[i] = i;
    // Shortest first, so that the cells a short name leaves go to the longer ones: lengths 5, 40
    // and 30 in a room of 60 get 5, 28 and 27 cells, the 30 being served before the 40 with 55 / 2
    // = 27.
    std::sort(order, order + n, [&](size_t a, size_t b) { return lens[a] < lens[b]; });
    for (size_t k = 0; k < n; k++) {
        size_t i = order[k];
        widths[i] = std::min(lens[i], room / (n - k));
        room -= widths[i];
    }
}

}  // namespace

notice notice_text(const char* text) {
    notice n;
    std::snprintf(n.text, sizeof n.text, "%s", text);
    return n;
}

notice notice_names(const char* fmt, const char* const* names, size_t n) {
    notice told;
    // The arrays below hold four names; a slot left without a name shows as nothing.
    n = std::min(n, MAX_NAMES);
    size_t slots = 0;
    for (const char* p = std::strstr(fmt, NAME_SLOT); p; p = std::strstr(p + 2, NAME_SLOT)) slots++;
    // Each "%s" counts two characters that do not show: "Copied %s to %s" has 15 - 4 = 11 fixed
    // ones.
    size_t fixed = std::strlen(fmt) - 2 * slots;
    size_t room = fixed < SCR_COLS ? SCR_COLS - fixed : 0;
    size_t lens[MAX_NAMES], widths[MAX_NAMES];
    for (size_t i = 0; i < n; i++) lens[i] = std::strlen(names[i]);
    share_room(lens, n, room, widths);

    size_t at = 0, next = 0;
    auto put = [&](const char* s) {
        for (; *s && at + 1 < sizeof told.text; s++) told.text[at++] = *s;
    };
    for (const char* p = fmt; *p;) {
        if (std::strncmp(p, NAME_SLOT, 2) == 0) {
            char shown[SCR_COLS + 1] = "";
            if (next < n) {
                cut_name(shown, sizeof shown, names[next], widths[next]);
                next++;
            }
            put(shown);
            p += 2;
        } else {
            const char one[2] = {*p++, '\0'};
            put(one);
        }
    }
    told.text[at] = '\0';
    return told;
}

notice notice_names(const char* fmt, std::initializer_list<const char*> names) {
    return notice_names(fmt, names.begin(), names.size());
}

void notice_show(notice& n) {
    if (!n.text[0]) return;
    lowvideo();
    msgline(NOTICE_ROW, "%s", n.text);
    n.text[0] = '\0';
}
