/*
 * Calls getkey a second time only when the first read gives K_EXT.
 */
#include "platform/keys.h"

#include "platform/console.h"

int readkey() {
    int c = getkey();
    if (c != K_EXT) return static_cast<unsigned char>(c);
    return ext_key(static_cast<unsigned char>(getkey()));
}

void waitkey() { readkey(); }
