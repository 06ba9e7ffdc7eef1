#include "app/batchreport.h"

#include <cstring>
#include <ctime>

#include "engine/listfmt.h"
#include "engine/stale.h"
#include "engine/updreport.h"
#include "platform/clock.h"
#include "platform/cutname.h"
#include "platform/shown.h"
#include "readers/blkstp.h"
#include "readers/daynum.h"
#include "shell/header.h"
#include "store/ifile.h"
#include "store/tables.h"

namespace {

// The day part of the date text ("01Jan1988" of "01Jan1988 000000").
constexpr size_t DAY_PART = 9;
constexpr char NO_DATE[] = "bad date";

void day_text(char (&out)[DATELEN + 1], double day) {
    strdate(out, day);
    if (std::strcmp(out, BADDATE) == 0) {
        std::snprintf(out, sizeof out, "%-*s", static_cast<int>(DAY_PART), NO_DATE);
    } else {
        out[DAY_PART] = '\0';
    }
}

// The word of a slot's line, or null for a slot that gets none.
const char* outcome_word(RunCommand command, const SlotReport& st) {
    switch (st.outcome) {
    case SLOT_UPDATED: return command == RUN_RELOAD ? "reloaded" : "updated";
    case SLOT_PLACEHOLDER: return "placeholder";
    case SLOT_OLDER_KEPT: return "older kept";
    case SLOT_CONFLICTING: return "conflicting";
    case SLOT_NOT_FOUND: return "not found";
    case SLOT_UNCHANGED: return "unchanged";
    default: return nullptr;
    }
}

// RELOAD replaces every slot of its range; only those whose bytes changed
// are told. A rename is told whatever became of the slot.
bool told(RunCommand command, const SlotReport& st) {
    if (st.renamed) return true;
    return st.outcome != SLOT_UNCHANGED && outcome_word(command, st) && (command != RUN_RELOAD || st.changed);
}

// The columns of a slot's line keep their width whatever a slot holds, so
// that the lines of a log stay aligned: the id column holds a catalogue
// number or a placeholder's IDSAT07, the age at most five digits.
constexpr size_t ID_WIDTH = 7;
constexpr double AGE_MAX = 99999, AGE_MIN = -9999;

// The age of a set in days, or "?" for one too far off to be a date.
void age_text(char (&out)[8], double etime) {
    const double age = kep_age(etime);
    if (age >= AGE_MIN && age <= AGE_MAX) {
        std::snprintf(out, sizeof out, "%5.0f", age);
    } else {
        std::snprintf(out, sizeof out, "%5s", "?");
    }
}

void slot_line(FILE* out, RunCommand command, int i, const SlotReport& st) {
    slot_texts t;
    slot_texts_of(znsn[i], &znkep[i], 1, t);
    // The catalogue number is the first word of the id text; a longer word
    // is cut to the column.
    char word[sizeof t.sid] = "", id[sizeof t.sid];
    std::sscanf(t.sid, "%20s", word);
    cut_name(id, sizeof id, word, ID_WIDTH);
    char before[DATELEN + 1], after[DATELEN + 1], age[8];
    day_text(before, st.old_epoch);
    day_text(after, znkep[i].etime);
    age_text(age, znkep[i].etime);
    std::fprintf(out, "%2d  %-16s  %-*s  %s  %s  %s days  %s", i, t.name, static_cast<int>(ID_WIDTH), id, before, after,
                 age, outcome_word(command, st));
    // What was refused, beside the epoch that was kept.
    if (st.outcome == SLOT_OLDER_KEPT) {
        char refused[DATELEN + 1];
        day_text(refused, st.refused_epoch);
        std::fprintf(out, " (%s refused)", refused);
    }
    if (st.renamed) {
        char name[sizeof st.bulletin_name];
        shown_text(name, st.bulletin_name, sizeof name - 1);
        std::fprintf(out, " (bulletin name: %s)", name);
    }
    std::fputc('\n', out);
}

// "stale: 2 slots older than 14 days: 12 COSMOS 2251 DEB (57 days), ...".
void stale_line(FILE* out, const UpdReport& rep, int days) {
    if (rep.lo > rep.hi) return;
    int slots[NSLOTS];
    const int n = stale_slots(znsn, znkep, rep.lo, rep.hi, days, slots);
    if (n == 0) return;
    std::fprintf(out, "stale: %d %s older than %d %s:", n, n == 1 ? "slot" : "slots", days, days == 1 ? "day" : "days");
    for (int j = 0; j < n; j++) {
        slot_texts t;
        slot_texts_of(znsn[slots[j]], nullptr, 1, t);
        blkstp(t.name);
        char age[8];
        age_text(age, znkep[slots[j]].etime);
        const char* digits = age + std::strspn(age, " ");
        std::fprintf(out, "%s %d %s (%s days)", j > 0 ? "," : "", slots[j], t.name, digits);
    }
    std::fputc('\n', out);
}

constexpr char DRY_RUN_MARK[] = " (dry run: nothing written)";
constexpr char DRY_RUN_LINE[] = "Dry run: nothing was written";

}  // namespace

// "2026-12-20T06:15:02Z update bulletin.txt -> stnmfile kepfile".
void batch_header(FILE* out, RunCommand command, bool dry_run) {
    const time_t now = static_cast<time_t>(clock_now());
    char when[32] = "?";
    struct tm t;
    if (gmtime_r(&now, &t)) std::strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%SZ", &t);
    char bulletin[sizeof df.name], names[sizeof sf.name], keps[sizeof kf.name];
    shown_fname(bulletin, df.name);
    shown_fname(names, sf.name);
    shown_fname(keps, kf.name);
    std::fprintf(out, "%s %s %s -> %s %s%s\n", when, command == RUN_RELOAD ? "reload" : "update", bulletin, names, keps,
                 dry_run ? DRY_RUN_MARK : "");
}

void batch_report(FILE* out, const UpdReport& rep, bool dry_run, int stale_days, const std::function<void()>& lines) {
    batch_header(out, rep.command, dry_run);
    if (lines) lines();
    for (int i = rep.lo; i <= rep.hi; i++) {
        if (told(rep.command, rep.slot[i])) slot_line(out, rep.command, i, rep.slot[i]);
    }
    char text[512];
    summary_text(rep, text, sizeof text, 0);
    std::fprintf(out, "%s\n", text);
    stale_line(out, rep, stale_days);
    if (dry_run) std::fprintf(out, "%s\n", DRY_RUN_LINE);
}
