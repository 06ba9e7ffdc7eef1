#include "engine/updreport.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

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

const char* sets_word(long n) { return n == 1 ? "set" : "sets"; }

void update_line(const UpdReport& rep, Line& t, bool zeros, bool long_form, bool stale) {
    if (long_form) {
        t.add("%ld %s read", rep.sets, sets_word(rep.sets));
    } else {
        t.add("%ld read", rep.sets);
    }
    // A format error: no slot was looked for.
    if (rep.end < 0) return;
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
    if (stale && rep.stale > 0) t.add("%s%d stale", sep, rep.stale);
}

// The runs of slots of the range whose outcome is `o`.
struct Runs {
    int n = 0;      // runs
    int slots = 0;  // slots in them
    int first[NSLOTS], last[NSLOTS];
};

Runs runs_of(const UpdReport& rep, SlotOutcome o) {
    Runs r;
    for (int i = rep.lo; i <= rep.hi; i++) {
        if (rep.slot[i].outcome != o) continue;
        if (r.n > 0 && r.last[r.n - 1] == i - 1) {
            r.last[r.n - 1] = i;
        } else {
            r.first[r.n] = r.last[r.n] = i;
            r.n++;
        }
        r.slots++;
    }
    return r;
}

// "slot 5", "slots 5-9", "slots 0-9, 20-99"; more than two runs as "12
// slots from 3 to 80", or as "the other 88 slots" for those that are `rest`.
void add_runs(Line& t, const Runs& r, bool rest) {
    if (r.n > 2) {
        if (rest) {
            t.add("the other %d slots", r.slots);
        } else {
            t.add("%d slots from %d to %d", r.slots, r.first[0], r.last[r.n - 1]);
        }
        return;
    }
    t.add("%s", r.slots == 1 ? "slot " : "slots ");
    for (int k = 0; k < r.n; k++) {
        if (k > 0) t.add(", ");
        if (r.first[k] == r.last[k]) {
            t.add("%d", r.first[k]);
        } else {
            t.add("%d-%d", r.first[k], r.last[k]);
        }
    }
}

// "5 sets read; 2 into slots 98-99", or "20 sets read into slots 0-19" when
// all of them went in; then the slots left with placeholders.
void reload_line(const UpdReport& rep, Line& t) {
    t.add("%ld %s read", rep.sets, sets_word(rep.sets));
    if (rep.lo > rep.hi) {
        t.add("; the range holds no slot");
        return;
    }
    const Runs given = runs_of(rep, SLOT_UPDATED);
    if (given.slots > 0) {
        if (given.slots != rep.sets) t.add("; %d", given.slots);
        t.add(" into ");
        add_runs(t, given, false);
    }
    const Runs left = runs_of(rep, SLOT_PLACEHOLDER);
    if (left.slots > 0) {
        t.add("; ");
        add_runs(t, left, given.slots > 0);
        t.add(left.slots == 1 ? " now holds a placeholder" : " now hold placeholders");
    }
}

size_t build(const UpdReport& rep, char* out, size_t size, bool zeros, bool long_form, bool stale,
             const bnotes& notes) {
    Line t{out, size};
    out[0] = '\0';
    if (rep.command == RUN_UPDATE) update_line(rep, t, zeros, long_form, stale);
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
// else with one of them, else with none; all that with the count of stale
// slots where some such line still holds it, else without. Returns its length (beyond `width` if
// nothing fits); `*kept` gets the notes that are in it.
size_t fitted(const UpdReport& rep, char* line, size_t size, int width, bnotes* kept) {
    size_t w = width > 0 ? static_cast<size_t>(width) : size;
    size_t n = 0;
    const bool choices[][2] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (bool stale : {true, false}) {
        for (const auto& c : choices) {
            *kept = part(rep.notes, c[0], c[1]);
            n = build(rep, line, size, true, true, stale, *kept);
            if (n > w) n = build(rep, line, size, false, true, stale, *kept);
            if (n > w) n = build(rep, line, size, false, false, stale, *kept);
            if (n <= w) return n;
        }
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
    if (rep.end < 0) return;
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

void report_reload(UpdReport& rep, const uint16_t* masks, long sets) {
    rep.sets = sets;
    rep.updated = 0;
    for (int i = rep.lo; i <= rep.hi; i++) {
        bool given = masks[i - rep.lo] != 0;
        rep.slot[i].outcome = given ? SLOT_UPDATED : SLOT_PLACEHOLDER;
        if (given) rep.updated++;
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
