#include "readers/textline.h"

#include <cstdio>
#include <cstring>

#include "platform/ascii.h"
#include "readers/blkstp.h"
#include "readers/daynum.h"
#include "readers/fieldtext.h"
#include "readers/getkw.h"
#include "readers/prs.h"
#include "store/fieldbits.h"

namespace {

bool is_header(const char* line) {
    return ascii_lower(line[0]) == 's' && ascii_lower(line[1]) == 'a' && ascii_lower(line[2]) == 't';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// "/EX", which ends a message on a packet bulletin board: what follows it
// (another message's header, say) is no part of the entry before it.
bool is_end_of_message(const char* line) {
    return line[0] == '/' && ascii_lower(line[1]) == 'e' && ascii_lower(line[2]) == 'x' && line[3] == '\0';
}

// The number after a "#", clamped to 0..MAXENTRY so that no window offset
// derived from it can overflow and the caller's window loop ends.
int hashnum(const char* s) {
    while (is_white(*s)) s++;
    bool neg = *s == '-';
    if (*s == '+' || *s == '-') s++;
    int v = 0;
    for (; is_digit(*s); s++) {
        if (v <= MAXENTRY) v = v * 10 + (*s - '0');
    }
    if (neg) return 0;
    return v > MAXENTRY ? MAXENTRY : v;
}

// The epoch and the elements.
constexpr uint16_t ELEMENT_BITS = DF_ETIME | DF_INC | DF_RAAN | DF_ECC | DF_AP | DF_MA | DF_MM | DF_DECAY | DF_EREV;

// Where the text of the value being read goes, and how much of it fits.
struct Pending {
    char* dest;
    int width;
};

// Text that ends at the next keyword: its first characters, terminated
// right after them.
void store_upto(const Pending& pd, const char* from, const char* to) {
    if (to <= from || pd.width <= 0) return;
    size_t n = static_cast<size_t>(to - from);
    if (n > static_cast<size_t>(pd.width)) n = static_cast<size_t>(pd.width);
    std::memmove(pd.dest, from, n);
    pd.dest[n] = '\0';
    blkstp(pd.dest);
}

// Text that runs to the end of the line fills the field up to its width.
void store_rest(const Pending& pd, const char* from) {
    if (pd.width <= 0) return;
    putfield(pd.dest, pd.width, from, static_cast<size_t>(pd.width));
    blkstp(pd.dest);
}

// The element set number follows the catalogue number as " Ele Set N",
// replacing an earlier suffix; sid never exceeds 19 characters.
Pending elset(sat_name& sn) {
    char* sid = sn.sid;
    size_t len = strnlen(sid, sizeof sn.sid);
    int p;
    if (const char* b = static_cast<const char*>(std::memchr(sid, ' ', len))) {
        p = static_cast<int>(b - sid);
    } else {
        if (len < sizeof sn.sid) blkstp(sid);
        p = static_cast<int>(strnlen(sid, sizeof sn.sid));
    }
    Pending pd{sid + p, 10 - p};
    if (pd.width > 0) {
        std::memcpy(pd.dest, " Ele Set ", 10);
        pd.dest += 9;
    }
    return pd;
}

// Where the value of each keyword goes, and the mask bit it gives.
enum Into : unsigned char { INTO_TEXT, INTO_REAL, INTO_WHOLE, INTO_SMALL, INTO_EPOCH, INTO_BEACON, INTO_ELSET };

// The beacon latitude and longitude count only when one line gives both.
enum : int { LATLON_LAT = 1, LATLON_LON = 2, LATLON_BOTH = 3 };

Pending name_of(sat_name& sn, kepfile&) { return {sn.name, sizeof sn.name - 1}; }
Pending sid_of(sat_name& sn, kepfile&) { return {sn.sid, sizeof sn.sid - 1}; }
Pending mode_of(sat_name&, kepfile& kp) { return {kp.mode, sizeof kp.mode - 1}; }
Pending freq_of(sat_name&, kepfile& kp) { return {kp.freq, sizeof kp.freq - 1}; }

struct kwrule {
    int type;
    Into into;
    uint16_t bit = 0;                                // 0: none of its own
    Pending (*text)(sat_name&, kepfile&) = nullptr;  // INTO_TEXT: the field the text goes into
    double kepfile::*real = nullptr;                 // INTO_REAL
    int32_t kepfile::*whole = nullptr;               // INTO_WHOLE
    int16_t kepfile::*small = nullptr;               // INTO_SMALL
    int latlon = 0;                                  // LATLON_LAT or LATLON_LON
};

constexpr kwrule KW_RULES[] = {
    {.type = KW_NAME, .into = INTO_TEXT, .bit = DF_NAME, .text = name_of},
    {.type = KW_ID, .into = INTO_TEXT, .bit = DF_SID, .text = sid_of},
    {.type = KW_CATNO, .into = INTO_TEXT, .bit = DF_SID, .text = sid_of},
    {.type = KW_EPOCH, .into = INTO_EPOCH, .bit = DF_ETIME},
    {.type = KW_INC, .into = INTO_REAL, .bit = DF_INC, .real = &kepfile::inc},
    {.type = KW_RAAN, .into = INTO_REAL, .bit = DF_RAAN, .real = &kepfile::raan},
    {.type = KW_ECC, .into = INTO_REAL, .bit = DF_ECC, .real = &kepfile::ecc},
    {.type = KW_AP, .into = INTO_REAL, .bit = DF_AP, .real = &kepfile::ap},
    {.type = KW_MA, .into = INTO_REAL, .bit = DF_MA, .real = &kepfile::ma},
    {.type = KW_MM, .into = INTO_REAL, .bit = DF_MM, .real = &kepfile::mm},
    {.type = KW_DECAY, .into = INTO_REAL, .bit = DF_DECAY, .real = &kepfile::decay},
    {.type = KW_EREV, .into = INTO_WHOLE, .bit = DF_EREV, .whole = &kepfile::erev},
    {.type = KW_BLAT, .into = INTO_REAL, .real = &kepfile::blat, .latlon = LATLON_LAT},
    {.type = KW_BLON, .into = INTO_REAL, .real = &kepfile::blon, .latlon = LATLON_LON},
    {.type = KW_MODE, .into = INTO_TEXT, .bit = DF_MODE, .text = mode_of},
    {.type = KW_FREQ, .into = INTO_TEXT, .bit = DF_FREQ, .text = freq_of},
    {.type = KW_STYPE, .into = INTO_SMALL, .bit = DF_STYPE, .small = &kepfile::stype},
    {.type = KW_MTYPE, .into = INTO_SMALL, .bit = DF_MTYPE, .small = &kepfile::mtype},
    {.type = KW_BEACON, .into = INTO_BEACON, .bit = DF_FREQ},
    {.type = KW_ELSET, .into = INTO_ELSET},
};

// The rule of a keyword; null for one whose value goes nowhere.
const kwrule* rule_of(int type) {
    for (const kwrule& r : KW_RULES) {
        if (r.type == type) return &r;
    }
    return nullptr;
}

// "146.123 MHz" is kept as "146.123Z", and marks the mode.
void beacon(char* val, kepfile& kp, uint16_t& mask) {
    char* b = std::strchr(val, ' ');
    if (!b) return;
    b[0] = 'Z';
    b[1] = '\0';
    kp.mtype = 1;
    std::snprintf(kp.mode, sizeof kp.mode, "%s", "ZZZZZZZ");
    mask |= DF_MTYPE | DF_MODE;
}

}  // namespace

void textcount_start(textcount& c, int igflag, int elflag) {
    c.elflag = elflag;
    c.entry = -1;
    c.last = -1;
    c.header_seen = false;
    c.igflag = igflag;
    c.lineno = 0;
    c.midline = false;
    c.open = false;
}

namespace {

void close_block(textcount& c, textend* end) {
    if (!c.open) return;
    c.open = false;
    end->entry = c.entry;
    const bool fields = c.headed && !c.elflag && (c.gave & ~DF_NAME);
    if ((c.gave & ELEMENT_BITS) || fields) {
        end->what = BLOCK_ENTRY;
        c.last = c.entry;
        return;
    }
    end->what = BLOCK_SKIPPED;
    end->skipped.skipped = c.lines;
    end->skipped.firstskip = c.firstline;
    c.entry = c.last;
}

// Opens the block that `line` begins; returns where its text begins.
char* open_block(textcount& c, char* line, bool header) {
    c.open = true;
    c.headed = header;
    c.gave = 0;
    c.lines = 0;
    c.firstline = 0;
    c.entry = c.last + 1;
    if (!header) return line;
    c.header_seen = true;
    char* hash = std::strchr(line, '#');
    if (!hash) {
        char* p = line + 3;
        while (*p && !is_white(*p)) p++;
        return p;
    }
    if (c.igflag) return hash;
    c.entry = hashnum(hash + 1);
    char* p = hash + 1;
    while (is_white(*p)) p++;
    while (is_digit(*p)) p++;
    return p;
}

}  // namespace

bool text_number(textcount& c, char* line, bool* header, char** text, textend* end) {
    *end = textend{BLOCK_NONE, -1, false, bnotes{}};
    size_t len = std::strlen(line);
    // The rest of a longer line is read as the next line, but is the same bulletin line.
    const bool first_part = !c.midline;
    if (first_part) c.lineno++;
    c.midline = len > 0 && line[len - 1] != '\n';
    // A line read holds at most one line feed, at its end, which the strip
    // removes with the other trailing white space.
    if (!blkstpn(line, len)) return false;
    char* p = line;
    *header = is_header(line);
    if (*header || is_end_of_message(line) || (!c.header_seen && !is_white(line[0]))) {
        close_block(c, end);
        end->begins = true;
        p = open_block(c, line, *header);
    }
    *text = skip_white(p);
    if (!first_part) return true;
    if (!c.open) {
        note_skipped(end->skipped, c.lineno);
    } else if (c.lines++ == 0) {
        c.firstline = c.lineno;
    }
    return true;
}

void text_finish(textcount& c, textend* end) {
    *end = textend{BLOCK_NONE, -1, false, bnotes{}};
    close_block(c, end);
}

void text_gave(textcount& c, uint16_t bits) { c.gave |= bits; }

int text_owner(const textcount& c) { return c.last < 0 ? 0 : c.last; }

void text_cut(sat_name& sn, uint16_t mask) {
    if ((mask & DF_ELEMENTS) == DF_ELEMENTS) return;
    if (char* b = static_cast<char*>(std::memchr(sn.sid, ' ', strnlen(sn.sid, sizeof sn.sid)))) *b = '\0';
}

uint16_t text_parse(char* line, char* p, sat_name& sn, kepfile& kp) {
    uint16_t mask = 0;
    int type;
    char* val;
    char* kw = getkw(line, &type, &val);
    if (!kw) {
        if (*p) {
            putfield(sn.name, sizeof sn.name - 1, p, sizeof sn.name - 1);
            blkstp(sn.name);
            mask |= DF_NAME;
        }
        return mask;
    }
    Pending pd{sn.name, sizeof sn.name - 1};
    int latlon = 0;
    while (kw) {
        store_upto(pd, p, kw);
        pd.width = 0;
        p = val;
        if (const kwrule* r = rule_of(type)) {
            mask |= r->bit;
            latlon |= r->latlon;
            switch (r->into) {
            case INTO_TEXT: pd = r->text(sn, kp); break;
            case INTO_REAL: kp.*r->real = headdouble(val); break;
            case INTO_WHOLE: kp.*r->whole = headlong(val); break;
            case INTO_SMALL: kp.*r->small = headint(val); break;
            case INTO_EPOCH:
                if (char* paren = std::strchr(val, '(')) {
                    kp.etime = headdouble(paren + 1);
                    p = paren + 1;
                    break;
                }
                // A bare epoch text takes the rest of the line.
                epochdate(val, &kp.etime);
                if (latlon == LATLON_BOTH) mask |= DF_BLATLON;
                return mask;
            case INTO_BEACON:
                beacon(val, kp, mask);
                pd = freq_of(sn, kp);
                break;
            case INTO_ELSET: pd = elset(sn); break;
            }
        }
        kw = getkw(p, &type, &val);
        if (!kw) store_rest(pd, p);
    }
    if (latlon == LATLON_BOTH) mask |= DF_BLATLON;
    return mask;
}

void text_take(textcount& c, char* line, char* text, bool begins, scratch& s, int k, int& last, slotsave& saved) {
    if (begins) saved = slotsave{s.tznsn[k], s.tznkep[k], s.dataflg[k], last};
    last = k;
    const uint16_t bits = text_parse(line, text, s.tznsn[k], s.tznkep[k]);
    s.dataflg[k] |= bits;
    text_gave(c, bits);
}

void text_undo(scratch& s, int k, int& last, const slotsave& saved) {
    s.tznsn[k] = saved.sn;
    s.tznkep[k] = saved.kep;
    s.dataflg[k] = saved.mask;
    last = saved.last;
}
