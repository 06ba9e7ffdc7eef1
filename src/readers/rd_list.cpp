#include "readers/rd_list.h"

#include <cstring>

#include "platform/ascii.h"
#include "readers/blkstp.h"
#include "readers/daynum.h"
#include "readers/fieldtext.h"
#include "readers/getkw.h"
#include "readers/listline.h"
#include "readers/prs.h"
#include "store/fieldbits.h"
#include "store/tables.h"

int igflag = 0;

namespace {

bool is_header(const char* line) {
    return ascii_lower(line[0]) == 's' && ascii_lower(line[1]) == 'a' && ascii_lower(line[2]) == 't';
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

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

}  // namespace

void listcount_start(listcount& c) {
    c.entry = -1;
    c.header_seen = false;
}

bool list_number(listcount& c, char* line, bool* header, char** text) {
    // A line read holds at most one line feed, at its end, which the strip
    // removes with the other trailing white space.
    if (!blkstpn(line, std::strlen(line))) return false;
    char* p = line;
    *header = is_header(line);
    if (*header) {
        c.header_seen = true;
        c.entry++;
        if (char* hash = std::strchr(line, '#')) {
            p = hash;
            if (!igflag) {
                c.entry = hashnum(hash + 1);
                p = hash + 1;
                while (is_white(*p)) p++;
                while (is_digit(*p)) p++;
            }
        } else {
            p = line + 3;
            while (*p && !is_white(*p)) p++;
        }
    } else if (!c.header_seen && !is_white(line[0])) {
        c.entry++;
    }
    *text = skip_white(p);
    return true;
}

void list_cut(sat_name& sn, uint16_t mask) {
    if ((mask & DF_ELEMENTS) == DF_ELEMENTS) return;
    if (char* b = static_cast<char*>(std::memchr(sn.sid, ' ', strnlen(sn.sid, sizeof sn.sid)))) *b = '\0';
}

void list_parse(char* line, char* p, sat_name& sn, kepfile& kp, uint16_t& mask) {
    int type;
    char* val;
    char* kw = getkw(line, &type, &val);
    if (!kw) {
        if (*p) {
            putfield(sn.name, sizeof sn.name - 1, p, sizeof sn.name - 1);
            blkstp(sn.name);
            mask |= DF_NAME;
        }
        return;
    }
    Pending pd{sn.name, sizeof sn.name - 1};
    bool blat = false, blon = false;
    while (kw) {
        store_upto(pd, p, kw);
        pd.width = 0;
        p = val;
        switch (type) {
        case KW_NAME:
            pd = {sn.name, sizeof sn.name - 1};
            mask |= DF_NAME;
            break;
        case KW_ID:
        case KW_CATNO:
            pd = {sn.sid, sizeof sn.sid - 1};
            mask |= DF_SID;
            break;
        case KW_EPOCH:
            mask |= DF_ETIME;
            if (char* paren = std::strchr(val, '(')) {
                kp.etime = headdouble(paren + 1);
                p = paren + 1;
                break;
            }
            // A bare epoch text takes the rest of the line.
            epochdate(val, &kp.etime);
            if (blat && blon) mask |= DF_BLATLON;
            return;
        case KW_INC:
            kp.inc = headdouble(val);
            mask |= DF_INC;
            break;
        case KW_RAAN:
            kp.raan = headdouble(val);
            mask |= DF_RAAN;
            break;
        case KW_ECC:
            kp.ecc = headdouble(val);
            mask |= DF_ECC;
            break;
        case KW_AP:
            kp.ap = headdouble(val);
            mask |= DF_AP;
            break;
        case KW_MA:
            kp.ma = headdouble(val);
            mask |= DF_MA;
            break;
        case KW_MM:
            kp.mm = headdouble(val);
            mask |= DF_MM;
            break;
        case KW_DECAY:
            kp.decay = headdouble(val);
            mask |= DF_DECAY;
            break;
        case KW_EREV:
            kp.erev = headlong(val);
            mask |= DF_EREV;
            break;
        case KW_BLAT:
            kp.blat = headdouble(val);
            blat = true;
            break;
        case KW_BLON:
            kp.blon = headdouble(val);
            blon = true;
            break;
        case KW_MODE:
            pd = {kp.mode, sizeof kp.mode - 1};
            mask |= DF_MODE;
            break;
        case KW_FREQ:
            pd = {kp.freq, sizeof kp.freq - 1};
            mask |= DF_FREQ;
            break;
        case KW_STYPE:
            kp.stype = headint(val);
            mask |= DF_STYPE;
            break;
        case KW_MTYPE:
            kp.mtype = headint(val);
            mask |= DF_MTYPE;
            break;
        case KW_BEACON:
            // "146.123 MHz" is kept as "146.123Z", and marks the mode.
            if (char* b = std::strchr(val, ' ')) {
                b[0] = 'Z';
                b[1] = '\0';
                kp.mtype = 1;
                mask |= DF_MTYPE;
                std::snprintf(kp.mode, sizeof kp.mode, "%s", "ZZZZZZZ");
                mask |= DF_MODE;
            }
            pd = {kp.freq, sizeof kp.freq - 1};
            mask |= DF_FREQ;
            break;
        case KW_ELSET: pd = elset(sn); break;
        default: break;
        }
        kw = getkw(p, &type, &val);
        if (!kw) store_rest(pd, p);
    }
    if (blat && blon) mask |= DF_BLATLON;
}

int rd_list(FILE* chan, sat_name* sat, kepfile* kep, int off) {
    std::memset(dataflg, 0, sizeof dataflg);
    char line[81];
    listcount count;
    listcount_start(count);
    int result = 0;
    int last = -1;
    while (std::fgets(line, sizeof line, chan)) {
        bool header;
        char* p;
        if (!list_number(count, line, &header, &p)) continue;
        if (header && last >= 0) list_cut(sat[last], dataflg[last]);
        long long k = static_cast<long long>(count.entry) - off;
        if (k < 0) continue;
        if (k >= NSLOTS) {
            result = 1;
            // Numbered in file order, no later line can come back into the
            // window.
            if (igflag) break;
            continue;
        }
        last = static_cast<int>(k);
        list_parse(line, p, sat[k], kep[k], dataflg[k]);
    }
    // The last entry is treated as if another header followed it.
    if (last >= 0) list_cut(sat[last], dataflg[last]);
    return result;
}
