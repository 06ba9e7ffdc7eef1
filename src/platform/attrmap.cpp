#include "platform/attrmap.h"

#include "platform/attrs.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int PC_COLOURS = 8;
// The two colour combinations that are the terminal's own colours.
constexpr int GREY_ON_BLACK = ATTR_NORMAL;
constexpr int BLACK_ON_GREY = ATTR_INVERSE;

// Bold the terminal cannot show becomes underline.
unsigned without_bold(unsigned v, const TermLook& term) {
    if (!(v & LOOK_BOLD) || term.bold) return v;
    v &= ~LOOK_BOLD;
    if (term.underline) v |= LOOK_UNDERLINE;
    return v;
}

// Reverse video the terminal cannot show becomes underline.
unsigned without_reverse(unsigned v, const TermLook& term) {
    if (!(v & LOOK_REVERSE) || term.reverse) return v;
    v &= ~LOOK_REVERSE;
    if (term.underline) v |= LOOK_UNDERLINE;
    return v;
}

// Blinking the terminal cannot show becomes the first of reverse video and
// underline that it has and the cell does not show yet.
unsigned without_blink(unsigned v, const TermLook& term) {
    if (!(v & LOOK_BLINK) || term.blink) return v;
    v &= ~LOOK_BLINK;
    if (term.reverse && !(v & LOOK_REVERSE)) return v | LOOK_REVERSE;
    if (term.underline && !(v & LOOK_UNDERLINE)) return v | LOOK_UNDERLINE;
    return v;
}

}  // namespace

int colour_pair(int fg, int bg, int pairs) {
    int combination = bg * PC_COLOURS + fg;
    if (pairs > PC_COLOURS * PC_COLOURS) return combination + 1;
    return combination ^ GREY_ON_BLACK;
}

CellLook cell_look(int attr, const TermLook& term) {
    CellLook look = {0, 0};
    int colours = attr & (ATTR_FG | ATTR_BG);
    if (term.colour) {
        if (colours == BLACK_ON_GREY) {
            look.video |= LOOK_REVERSE;
        } else if (colours != GREY_ON_BLACK) {
            look.pair = colour_pair(attr & ATTR_FG, (attr & ATTR_BG) >> ATTR_BG_SHIFT, term.pairs);
        }
    } else if (attr & ATTR_BG) {
        look.video |= LOOK_REVERSE;
    }
    if (attr & ATTR_HIGH) look.video |= LOOK_BOLD;
    if (attr & ATTR_BLINK) look.video |= LOOK_BLINK;
    look.video = without_blink(without_reverse(without_bold(look.video, term), term), term);
    return look;
}

void look_words(unsigned video, char* out, size_t outsize) {
    const struct {
        unsigned bit;
        const char* word;
    } words[] = {
        {LOOK_BOLD, "bright"},
        {LOOK_UNDERLINE, "underlined"},
        {LOOK_REVERSE, "reverse video"},
        {LOOK_BLINK, "blinking"},
    };
    if (outsize == 0) return;
    int left = 0;
    for (const auto& w : words) left += (video & w.bit) != 0;
    if (left == 0) {
        std::snprintf(out, outsize, "normal");
        return;
    }
    out[0] = '\0';
    size_t used = 0;
    for (const auto& w : words) {
        if (!(video & w.bit)) continue;
        // "a", "a and b", "a, b and c".
        const char* sep = used == 0 ? "" : left == 1 ? " and " : ", ";
        int n = std::snprintf(out + used, outsize - used, "%s%s", sep, w.word);
        if (n < 0 || static_cast<size_t>(n) >= outsize - used) {
            out[used] = '\0';  // only whole words
            return;
        }
        used += static_cast<size_t>(n);
        left--;
    }
}
