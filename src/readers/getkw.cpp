#include "readers/getkw.h"

#include <cstdint>
#include <cstring>

#include "platform/ascii.h"
#include "readers/blkstp.h"

namespace {

// Classifies the word [w, end) by its first three letters; may change *type.
// Returns true for a filler word, which leaves the decision to the word before.
bool classify(const char* w, const char* end, int* type) {
    char c0 = w < end ? ascii_lower(w[0]) : '\0';
    char c1 = w + 1 < end ? ascii_lower(w[1]) : '\0';
    char c2 = w + 2 < end ? ascii_lower(w[2]) : '\0';
    switch (c0) {
    case 'a':
        if (c1 == 'n') {
            *type = KW_MA;
            return true;
        }
        if (c1 == 'p') *type = KW_AP;
        return false;
    case 'b':
        if (c1 == 'e') *type = KW_BEACON;
        if (c1 == 'l' && c2 == 'a') *type = KW_BLAT;
        if (c1 == 'l' && c2 == 'o') *type = KW_BLON;
        return false;
    case 'c':
        // "Checksum" ends every entry of an AMSAT bulletin; it must not be
        // taken for the catalogue number.
        *type = c1 == 'h' ? KW_UNKNOWN : KW_CATNO;
        return false;
    case 'd': *type = KW_DECAY; return false;
    case 'e':
        if (c1 == 'c') *type = KW_ECC;
        if (c1 == 'l') *type = KW_ELSET;
        if (c1 == 'p' && *type == KW_UNKNOWN) *type = KW_EPOCH;
        if (c1 == 'r') *type = KW_EREV;
        return false;
    case 'f': *type = KW_FREQ; return false;
    case 'i':
        if (c1 == 'd') *type = KW_ID;
        if (c1 == 'n') *type = KW_INC;
        return false;
    case 'm':
        if (c1 == 'a') *type = KW_MA;
        if (c1 == 'm') *type = KW_MM;
        if (c1 == 't') *type = KW_MTYPE;
        if (c1 == 'o' && c2 == 'd') *type = KW_MODE;
        if (c1 == 'o' && c2 == 't') {
            *type = KW_MM;
            return true;
        }
        return false;
    case 'n':
        if (c1 == 'o' || c1 == 'u') return true;
        *type = c1 == 'a' ? KW_NAME : KW_UNKNOWN;
        return false;
    case 'o': return true;
    case 'p': *type = KW_AP; return true;
    case 'r':
        if (c1 == 'a' && c2 == 't') return true;
        if (c1 == 'a') *type = KW_RAAN;
        if (c1 == 'e') {
            *type = KW_EREV;
            return true;
        }
        return false;
    case 's':
        if (c1 == 'a') *type = KW_NAME;
        if (c1 == 'e') return true;
        if (c1 == 't') *type = KW_STYPE;
        return false;
    case 't': *type = KW_EPOCH; return true;
    default: *type = KW_UNKNOWN; return false;
    }
}

// Where the word that ends at `end` begins: after the white space before it,
// or at `str`. Most characters of a word are above the blank, and are passed
// with one comparison each.
char* word_start(char* str, char* end) {
    char* w = end;
    for (;;) {
        // Eight characters at a time while none of them is a blank or below.
        constexpr uint64_t ONES = 0x0101010101010101ULL, HIGHS = 0x8080808080808080ULL;
        for (uint64_t x; w - str >= 8; w -= 8) {
            std::memcpy(&x, w - 8, 8);
            if (((x - ONES * 0x21) & ~x & HIGHS) != 0) break;
        }
        while (w > str && static_cast<unsigned char>(w[-1]) > ' ') w--;
        if (w == str || is_white(w[-1])) return w;
        w--;
    }
}

}  // namespace

char* getkw(char* str, int* type, char** vstr) {
    *type = KW_NONE;
    char* colon = std::strchr(str, ':');
    *vstr = colon;
    if (!colon) return nullptr;
    *type = KW_UNKNOWN;
    char* v = colon + 1;
    v = skip_white(v);
    *vstr = v;

    // Words are examined from the colon backwards until one is not a filler.
    char* end = colon;
    for (;;) {
        char* w = end;
        w = word_start(str, w);
        if (!classify(w, end, type)) return w;
        if (w == str) {
            *type = KW_UNKNOWN;
            return w;
        }
        end = w;
        while (end > str && is_white(end[-1])) end--;
        if (end == str) {
            *type = KW_UNKNOWN;
            return str;
        }
    }
}
