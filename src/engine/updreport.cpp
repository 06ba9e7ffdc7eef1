#include "engine/updreport.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/attrs.h"

namespace {

// A bounded text being built; what does not fit is dropped.
struct Line {
    char* out;
    size_t size;
    size_t len = 0;

    void add(const char* fmt, ...) __attribute__((format(printf, 2, 3))) {
        if (len + 1 >= size) return;
        va_list ap;
        va_start(ap, fmt);
        int n = std::vsnprintf(out + len, size - len, fmt, ap);
        va_end(ap);
        if (n > 0) len += static_cast<size_t>(n) < size - len ? static_cast<size_t>(n) : size - len - 1;
    }
};

// "slot 5" or "slots 5-9".
void add_slots(Line& t, int a, int b) {
    if (a == b) {
        t.add("slot %d", a);
    } else {
        t.add("slots %d-%d", a, b);
    }
}

const char* sets_word(long n) { return n == 1 ? "set" : "sets"; }

void update_line(const UpdReport& rep, Line& t, bool zeros, bool long_form) {
    if (long_form) {
        t.add("%ld %s read", rep.sets, sets_word(rep.sets));
    } else {
        t.add("%ld read", rep.sets);
    }
    const struct {
        int n;
        const char* what;
    } counts[] = {{rep.updated, "updated"},
                  {rep.unchanged, "unchanged"},
                  {rep.older_kept, "older kept"},
                  {rep.conflicting, "conflicting"},
                  {rep.not_found, "not found"}};
    const char* sep = ": ";
    for (const auto& c : counts) {
        if (!zeros && c.n == 0) continue;
        t.add("%s%d %s", sep, c.n, c.what);
        sep = ", ";
    }
}

void reload_line(const UpdReport& rep, Line& t) {
    if (rep.lo > rep.hi) {
        t.add("0 sets read: the range holds no slot");
        return;
    }
    int last = -1;  // the last slot that received a bulletin entry
    for (int i = rep.lo; i <= rep.hi; i++) {
        if (rep.slot[i].outcome == SLOT_UPDATED) last = i;
    }
    t.add("%ld %s read", rep.sets, sets_word(rep.sets));
    if (last >= 0) {
        t.add(" into ");
        add_slots(t, rep.lo, last);
    }
    if (last < rep.hi) {
        int from = last >= 0 ? last + 1 : rep.lo;
        t.add("; ");
        add_slots(t, from, rep.hi);
        t.add(from == rep.hi ? " now holds a placeholder" : " now hold placeholders");
    }
}

size_t build(const UpdReport& rep, char* out, size_t size, bool zeros, bool long_form, const bnotes& notes) {
    Line t{out, size};
    out[0] = '\0';
    if (rep.command == RUN_UPDATE) update_line(rep, t, zeros, long_form);
    if (rep.command == RUN_RELOAD) reload_line(rep, t);
    char clauses[160];
    if (fmtnotes(notes, clauses, sizeof clauses) > 0) t.add("; %s", clauses);
    return t.len;
}

// The clauses of the reader's notes that `bad` and `skipped` keep.
bnotes part(const bnotes& n, bool bad, bool skipped) {
    bnotes p{};
    if (bad) p.badsums = n.badsums, p.firstbad = n.firstbad;
    if (skipped) p.skipped = n.skipped, p.firstskip = n.firstskip;
    return p;
}

// The line at its longest that fits `width` (0: no limit): counts of 0 and
// the long "sets read" given up in turn, with every clause of the notes,
// else with one of them, else with none. Returns its length (beyond `width`
// if nothing fits); `*kept` gets the notes that are in it.
size_t fitted(const UpdReport& rep, char* line, size_t size, int width, bnotes* kept) {
    size_t w = width > 0 ? static_cast<size_t>(width) : size;
    size_t n = 0;
    const bool choices[][2] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const auto& c : choices) {
        *kept = part(rep.notes, c[0], c[1]);
        n = build(rep, line, size, true, true, *kept);
        if (n > w) n = build(rep, line, size, false, true, *kept);
        if (n > w) n = build(rep, line, size, false, false, *kept);
        if (n <= w) break;
    }
    return n;
}

}  // namespace

void report_start(UpdReport& rep, RunCommand command, int lo, int hi, const kepfile* k) {
    std::memset(&rep, 0, sizeof rep);
    rep.command = command;
    rep.lo = lo;
    rep.hi = hi;
    for (int i = 0; i < NSLOTS; i++) {
        rep.slot[i].outcome = SLOT_OUTSIDE;
        rep.slot[i].old_epoch = k[i].etime;
        rep.slot[i].id = -1;
    }
}

int slot_mark(const SlotReport& st) {
    if (st.conflict) return ATTR_CONFLICT;
    if (st.changed || st.seeded) return ATTR_BRIGHT;
    return ATTR_NORMAL;
}

void report_update(UpdReport& rep) {
    rep.updated = rep.unchanged = rep.older_kept = rep.conflicting = rep.not_found = rep.skipped = 0;
    for (int i = rep.lo; i <= rep.hi; i++) {
        SlotReport& st = rep.slot[i];
        if (st.conflict) {
            st.outcome = SLOT_CONFLICTING;
            rep.conflicting++;
        } else if (st.changed || st.seeded) {
            st.outcome = SLOT_UPDATED;
            rep.updated++;
        } else if (st.skipped) {
            st.outcome = SLOT_SKIPPED;
            rep.skipped++;
        } else if (st.pairings > 0) {
            st.outcome = SLOT_UNCHANGED;
            rep.unchanged++;
        } else if (st.older) {
            st.outcome = SLOT_OLDER_KEPT;
            rep.older_kept++;
        } else {
            st.outcome = SLOT_NOT_FOUND;
            rep.not_found++;
        }
    }
}

void report_reload(UpdReport& rep, const uint16_t* masks) {
    rep.sets = 0;
    for (int i = rep.lo; i <= rep.hi; i++) {
        bool given = masks[i - rep.lo] != 0;
        rep.slot[i].outcome = given ? SLOT_UPDATED : SLOT_PLACEHOLDER;
        if (given) rep.sets++;
    }
}

size_t summary_text(const UpdReport& rep, char* out, size_t size, int width) {
    if (size == 0) return 0;
    // Built whole first, so that a line too wide for `width` is told apart
    // from one cut short by `out`.
    char line[256];
    bnotes kept;
    size_t n = fitted(rep, line, sizeof line, width, &kept);
    if (width > 0 && n > static_cast<size_t>(width)) n = static_cast<size_t>(width);
    if (n >= size) n = size - 1;
    std::memcpy(out, line, n);
    out[n] = '\0';
    return n;
}

size_t notes_text(const UpdReport& rep, char* out, size_t size, int width) {
    if (size == 0) return 0;
    out[0] = '\0';
    char line[256];
    bnotes kept;
    fitted(rep, line, sizeof line, width, &kept);
    const bnotes apart = part(rep.notes, kept.badsums == 0, kept.skipped == 0);
    size_t n = fmtnotes(apart, line, sizeof line);
    // Cut only when even the brief wording does not fit: a cut text loses
    // the line numbers.
    if (width > 0 && n > static_cast<size_t>(width)) n = fmtnotes(apart, line, sizeof line, NOTES_BRIEF);
    if (width > 0 && n > static_cast<size_t>(width)) n = static_cast<size_t>(width);
    if (n >= size) n = size - 1;
    std::memcpy(out, line, n);
    out[n] = '\0';
    return n;
}
