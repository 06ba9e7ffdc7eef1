#pragma once
#include <cstddef>
#include <cstring>

#include "platform/shown.h"

// A name as it is drawn in `Width` cells: control bytes as '?', and a name
// longer than the cells shows its first Width - 1 characters and '~'.
template <size_t Width, size_t N>
void shown_crop(char (&out)[N], const char* name) {
    static_assert(Width >= 1 && N >= Width + 2, "room for one character more than the cells, to see a longer name");
    shown_text(out, name, Width + 1);
    if (std::strlen(out) > Width) {
        out[Width - 1] = '~';
        out[Width] = '\0';
    }
}
