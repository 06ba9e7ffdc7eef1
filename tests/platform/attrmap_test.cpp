#include "platform/attrmap.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/attrs.h"
#include "platform/marks.h"

namespace {

// Terminals as their descriptions have them.
constexpr TermLook COLOUR_256 = {true, 65536, true, true, true, true};   // tmux-256color, xterm-256color
constexpr TermLook COLOUR_64 = {true, 64, true, true, true, true};       // linux, ansi
constexpr TermLook NO_COLOR_256 = {false, 0, true, true, true, true};    // the same with NO_COLOR set
constexpr TermLook MONO_NO_BLINK = {false, 0, true, false, true, true};  // xterm-mono
constexpr TermLook NO_BOLD = {false, 0, false, true, true, true};
constexpr TermLook UNDERLINE_AND_BOLD = {false, 0, true, false, false, true};
constexpr TermLook ONLY_REVERSE = {false, 0, false, false, true, false};

bool same(const CellLook& a, const CellLook& b) { return a.pair == b.pair && a.video == b.video; }

// The four attributes the screens use, on every kind of terminal: the
// terminal's own colours (pair 0) and only the video attributes it has.
TEST(AttrMap, TheFourAttributesOnEachTerminal) {
    const struct {
        const char* what;
        TermLook term;
        unsigned normal, bright, inverse, conflict;
    } cases[] = {
        {"256 colours", COLOUR_256, 0, LOOK_BOLD, LOOK_REVERSE, LOOK_BOLD | LOOK_BLINK},
        {"64 pairs", COLOUR_64, 0, LOOK_BOLD, LOOK_REVERSE, LOOK_BOLD | LOOK_BLINK},
        {"NO_COLOR", NO_COLOR_256, 0, LOOK_BOLD, LOOK_REVERSE, LOOK_BOLD | LOOK_BLINK},
        {"no blink", MONO_NO_BLINK, 0, LOOK_BOLD, LOOK_REVERSE, LOOK_BOLD | LOOK_REVERSE},
        {"no bold", NO_BOLD, 0, LOOK_UNDERLINE, LOOK_REVERSE, LOOK_UNDERLINE | LOOK_BLINK},
        {"no blink, no reverse", UNDERLINE_AND_BOLD, 0, LOOK_BOLD, LOOK_UNDERLINE, LOOK_BOLD | LOOK_UNDERLINE},
        {"only reverse", ONLY_REVERSE, 0, 0, LOOK_REVERSE, LOOK_REVERSE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const struct {
            int attr;
            unsigned video;
        } four[] = {
            {ATTR_NORMAL, c.normal}, {ATTR_BRIGHT, c.bright}, {ATTR_INVERSE, c.inverse}, {ATTR_CONFLICT, c.conflict}};
        for (const auto& f : four) {
            CellLook l = cell_look(f.attr, c.term);
            EXPECT_EQ(l.pair, 0) << f.attr;
            EXPECT_EQ(l.video, f.video) << f.attr;
        }
    }
}

// On every terminal that has some attribute to spare, a conflicting slot
// looks like neither an updated nor an unchanged one, and an updated slot
// not like an unchanged one.
TEST(AttrMap, MarksStayApartOnAnyTerminal) {
    for (int bits = 0; bits < 32; bits++) {
        TermLook t = {(bits & 16) != 0, (bits & 16) ? 256 : 0, (bits & 1) != 0,
                      (bits & 2) != 0,  (bits & 4) != 0,       (bits & 8) != 0};
        SCOPED_TRACE("colour " + std::to_string(t.colour) + " bold " + std::to_string(t.bold) + " blink " +
                     std::to_string(t.blink) + " reverse " + std::to_string(t.reverse) + " underline " +
                     std::to_string(t.underline));
        CellLook normal = cell_look(ATTR_NORMAL, t);
        CellLook bright = cell_look(ATTR_BRIGHT, t);
        CellLook conflict = cell_look(ATTR_CONFLICT, t);
        if (t.bold || t.underline) {
            EXPECT_FALSE(same(bright, normal));
        }
        if (t.blink || t.reverse || (t.bold && t.underline)) {
            EXPECT_FALSE(same(conflict, bright));
        }
        if (t.blink || t.reverse || t.bold || t.underline) {
            EXPECT_FALSE(same(conflict, normal));
        }
        // Nothing the terminal lacks is ever asked of it.
        for (int a = 0; a < 256; a++) {
            unsigned v = cell_look(a, t).video;
            EXPECT_FALSE((v & LOOK_BOLD) && !t.bold) << a;
            EXPECT_FALSE((v & LOOK_BLINK) && !t.blink) << a;
            EXPECT_FALSE((v & LOOK_REVERSE) && !t.reverse) << a;
            EXPECT_FALSE((v & LOOK_UNDERLINE) && !t.underline) << a;
        }
    }
}

// Every other colour keeps the PC palette: each combination of foreground
// and background its own pair, within the pairs the terminal has; without
// colours no attribute has one.
TEST(AttrMap, OtherColoursKeepThePalette) {
    for (const TermLook& t : {COLOUR_256, COLOUR_64}) {
        SCOPED_TRACE(t.pairs);
        std::set<int> pairs;
        for (int bg = 0; bg < 8; bg++) {
            for (int fg = 0; fg < 8; fg++) {
                int a = bg << ATTR_BG_SHIFT | fg;
                int p = colour_pair(fg, bg, t.pairs);
                EXPECT_TRUE(p >= 0 && p < t.pairs) << p;
                pairs.insert(p);
                if (a == ATTR_NORMAL || a == ATTR_INVERSE) continue;
                const int extras[] = {0, ATTR_HIGH, ATTR_BLINK};
                for (int extra : extras) {
                    CellLook l = cell_look(a | extra, t);
                    EXPECT_EQ(l.pair, p) << (a | extra);
                    EXPECT_NE(l.pair, 0) << (a | extra);
                    EXPECT_EQ(l.video, (extra == ATTR_HIGH ? LOOK_BOLD : 0u) | (extra == ATTR_BLINK ? LOOK_BLINK : 0u))
                        << (a | extra);
                }
            }
        }
        EXPECT_EQ(pairs.size(), 64u);
    }
    for (int a = 0; a < 256; a++) {
        CellLook l = cell_look(a, NO_COLOR_256);
        EXPECT_EQ(l.pair, 0) << a;
        EXPECT_EQ((l.video & LOOK_REVERSE) != 0, (a & ATTR_BG) != 0) << a;
    }
}

TEST(AttrMap, LookWords) {
    const struct {
        unsigned video;
        const char* words;
    } cases[] = {
        {0, "normal"},
        {LOOK_BOLD, "bright"},
        {LOOK_BOLD | LOOK_BLINK, "bright and blinking"},
        {LOOK_BOLD | LOOK_REVERSE, "bright and reverse video"},
        {LOOK_UNDERLINE, "underlined"},
        {LOOK_BOLD | LOOK_UNDERLINE | LOOK_REVERSE, "bright, underlined and reverse video"},
    };
    for (const auto& c : cases) {
        char out[64];
        look_words(c.video, out, sizeof out);
        EXPECT_STREQ(out, c.words);
    }
    // A buffer too small keeps a terminated beginning.
    char tiny[8];
    look_words(LOOK_BOLD | LOOK_BLINK, tiny, sizeof tiny);
    EXPECT_STREQ(tiny, "bright");
}

// The texts that explain the marks follow the terminal, and are the marks'
// own looks when there is none.
TEST(Marks, TextsFollowTheTerminal) {
    EXPECT_STREQ(updated_mark_text(), "bright");
    EXPECT_STREQ(conflict_mark_text(), "bright and blinking");
    const struct {
        TermLook term;
        const char* updated;
        const char* conflict;
    } cases[] = {
        {MONO_NO_BLINK, "bright", "bright and reverse video"},
        {NO_BOLD, "underlined", "underlined and blinking"},
        {COLOUR_256, "bright", "bright and blinking"},
    };
    for (const auto& c : cases) {
        marks_set_look(&c.term);
        EXPECT_STREQ(updated_mark_text(), c.updated);
        EXPECT_STREQ(conflict_mark_text(), c.conflict);
    }
    marks_set_look(nullptr);
    EXPECT_STREQ(updated_mark_text(), "bright");
    EXPECT_STREQ(conflict_mark_text(), "bright and blinking");
}

}  // namespace
