// KVN, the keyword form: a line "KEY = value" a field, the number's units
// in brackets after it or not ("INCLINATION = 51.6322 [deg]"), COMMENT
// lines and blank lines between them. Each message begins with its
// CCSDS_OMM_VERS line; messages follow one another.
#include <cstring>
#include <string_view>

#include "platform/heap.h"
#include "readers/blkstp.h"
#include "readers/omm/ommform.h"
#include "readers/omm/ommkeys.h"
#include "readers/omm/ommvalue.h"

namespace {

// The longest line kept; the rest of a longer one is passed over, and a
// value cut by it counts as too long.
constexpr size_t KVN_LINEMAX = 512;

constexpr std::string_view VERSION_KEY = "CCSDS_OMM_VERS";
constexpr std::string_view COMMENT_KEY = "COMMENT";

struct kvnform {
    long line;     // the lines read
    bool open;     // a message is being read into b
    bool last_lf;  // the last line read ended with a line end
    ommbuild b;
    ommrec rec;  // the record b builds
    char text[KVN_LINEMAX];
};

// One line of the bulletin.
struct kvnline {
    std::string_view text;  // without its line end
    long long offset;
    bool cut;  // longer than KVN_LINEMAX
};

// The next line; false at the end of the bulletin.
bool read_line(ommin& in, kvnform& k, kvnline& l) {
    l.offset = ommin_tell(in);
    int ch = ommin_get(in);
    if (ch < 0) return false;
    size_t n = 0;
    l.cut = false;
    for (; ch >= 0 && ch != '\n'; ch = ommin_get(in)) {
        if (n < sizeof k.text) {
            k.text[n++] = static_cast<char>(ch);
        } else {
            l.cut = true;
        }
    }
    k.line++;
    k.last_lf = ch == '\n';
    l.text = std::string_view(k.text, n);
    return true;
}

bool key_char(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// A number's value without the units after it.
std::string_view without_units(std::string_view v) {
    if (v.empty() || v.back() != ']') return v;
    size_t open = v.rfind('[');
    return open == std::string_view::npos ? v : trim_white(v.substr(0, open));
}

bool kvn_open(ommreader& r) {
    auto* k = static_cast<kvnform*>(zalloc(sizeof(kvnform)));
    if (!k) return false;
    r.form = k;
    return true;
}

// The message read ends: true with its record when it is whole.
bool finish(ommreader& r, kvnform& k, ommrec& rec, ommwhere& at) {
    k.open = false;
    if (!build_done(r, k.b)) return false;
    omm_copy(rec, k.rec);
    at = k.b.at;
    return true;
}

// The end of the bulletin inside a message that lacks a field every set
// has, or whose last line stops without its line end at a fault, is a
// download that stopped inside the message.
// Numbers kept unread are read for this, so that a fault among them counts
// as it does in a read of the whole record.
bool cut_short(const kvnform& k) {
    int why = k.b.why;
    if (why == OMMW_OK && k.rec.unread) {
        ommrec numbers;
        omm_copy(numbers, k.rec);
        int key;
        why = omm_read_numbers(numbers, &key);
    }
    if (why == OMMW_OK) return (k.rec.given & OMM_REQUIRED) != OMM_REQUIRED;
    return !k.last_lf;
}

int kvn_next(ommreader& r, ommrec& rec, ommwhere& at) {
    kvnform& k = *static_cast<kvnform*>(r.form);
    if (r.over) return r.ended;
    kvnline l;
    while (read_line(r.in, k, l)) {
        const std::string_view t = trim_white(l.text);
        if (t.empty()) continue;
        if (t.substr(0, COMMENT_KEY.size()) == COMMENT_KEY &&
            (t.size() == COMMENT_KEY.size() || is_white(t[COMMENT_KEY.size()])))
            continue;
        const size_t eq = t.find('=');
        const std::string_view key = trim_white(t.substr(0, eq == std::string_view::npos ? t.size() : eq));
        size_t bad = 0;
        while (bad < key.size() && key_char(key[bad])) bad++;
        if (eq == std::string_view::npos || key.empty() || bad < key.size()) {
            if (!k.last_lf) return omm_end(r, OMM_CUT, k.line);
            // A line without "=" is wrong from its start, a keyword at its first wrong character.
            const size_t wrong = static_cast<size_t>((eq == std::string_view::npos ? t : key).data() - l.text.data()) +
                                 (eq == std::string_view::npos ? 0 : bad);
            const long col = static_cast<long>(wrong) + 1;
            return omm_end(r, OMM_SYNTAX, k.line, col,
                           eq == std::string_view::npos ? "a line that is not KEY = value"
                                                        : "a keyword of other characters than letters, digits and _");
        }
        const bool version = key == VERSION_KEY;
        bool got = false;
        if (version && k.open) {
            got = finish(r, k, rec, at);
            if (r.one) {
                omm_end(r, OMM_END);
                return got ? OMM_GOT : OMM_END;
            }
        }
        if (!k.open) {
            build_start(r, k.b, k.rec, l.offset, k.line);
            k.open = true;
        }
        if (!version) {
            const int f = omm_key(key);
            std::string_view value = trim_white(t.substr(eq + 1));
            if (f != OMMK_NAME) value = without_units(value);
            // A value longer than the readers keep is no number, in this form as in the others.
            build_set(k.b, f, value, l.cut || value.size() > OMM_VALMAX);
        }
        if (got) return OMM_GOT;
    }
    if (r.in.failed) return omm_end(r, OMM_READERR);
    if (!k.open) return omm_end(r, OMM_END);
    if (cut_short(k)) return omm_end(r, OMM_CUT, k.line);
    if (finish(r, k, rec, at)) {
        omm_end(r, OMM_END);
        return OMM_GOT;
    }
    return omm_end(r, OMM_END);
}

void kvn_close(ommreader& r) { zfree(r.form); }

int kvn_seek(ommreader& r, long long offset) {
    if (!omm_line_start(r.chan, offset)) return omm_end(r, OMM_END);
    if (std::fseek(r.chan, static_cast<long>(offset), SEEK_SET) != 0) return omm_end(r, OMM_READERR);
    ommin_start(r.in, r.chan);
    return OMM_GOT;
}

}  // namespace

const ommops OMM_KVN_OPS = {kvn_open, kvn_next, kvn_close, kvn_seek};
