/*
 * Checks the one-row summary of an UPDATE or RELOAD run, and the slot outcomes and counts it is
 * made from. The two builders need no real run: each clears a set of slots, calls report_start for
 * a range, writes in by hand what a run would have recorded, and ends with report_update or
 * report_reload, which settle the outcome of the slots. That order matters, since the closing call
 * works on what was filled in before it. The tests then compare summary_text and notes_text with
 * literal rows, both at the width of the screen and with width 0, which asks for the full wording.
 */
#include "engine/updreport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store/slots.h"
#include "store/tables.h"
#include "support/harness.h"

namespace {

// The report of an UPDATE of slots lo..hi whose slots ended as `outcomes`
// says, one letter a slot from lo on: u updated, s unchanged (same), o older
// kept, c conflicting, n not found, k skipped.
UpdReport update_report(long sets, int lo, int hi, const std::string& outcomes) {
    kepfile k[NSLOTS];
    clrzn(nullptr, k, 0, NSLOTS - 1);
    UpdReport rep;
    report_start(rep, RUN_UPDATE, lo, hi, k);
    rep.sets = sets;
    // Letter n belongs to slot lo + n, so "unn" from lo 10 marks slot 10 as updated and leaves 11
    // and 12 untouched. There is no bounds check: lo plus the length of the string must stay
    // within NSLOTS.
    for (size_t n = 0; n < outcomes.size(); n++) {
        SlotReport& st = rep.slot[lo + static_cast<int>(n)];
        switch (outcomes[n]) {
        case 'u': st.pairings = 1, st.changed = true; break;
        case 's': st.pairings = 1; break;
        case 'o': st.older = true; break;
        // A conflict is recorded together with two pairings and a change, the same state as the
        // row "two pairings that gave different bytes" in the tally test.
        case 'c': st.pairings = 2, st.changed = st.conflict = true; break;
        case 'k': st.skipped = true; break;
        // 'n' needs no case of its own: a slot left as report_start set it, with no pairing and no
        // flag, is what report_update counts as not found.
        default: break;
        }
    }
    report_update(rep);
    return rep;
}

// The report of a RELOAD of slots lo..hi that received `given` entries.
UpdReport reload_report(int lo, int hi, int given) {
    uint16_t masks[NSLOTS];
    // masks is indexed by scratch entry, not by slot: the first `given` entries are marked as
    // received and the rest get 0. With lo 0 and given 19, slots 0-18 are filled and 19-99 become
    // placeholders.
    for (int k = 0; k < NSLOTS; k++) masks[k] = k < given ? 0x07FF : 0;
    kepfile k[NSLOTS];
    clrzn(nullptr, k, 0, NSLOTS - 1);
    UpdReport rep;
    report_start(rep, RUN_RELOAD, lo, hi, k);
    report_reload(rep, masks, given);
    return rep;
}

// Also checks that the returned length is that of the text written. The buffer holds one row and
// its terminator, so a test that wants the full wording, which can be longer, has to bring its own
// buffer.
std::string summary(const UpdReport& rep, int width = SCR_COLS) {
    char text[SCR_COLS + 1];
    size_t n = summary_text(rep, text, sizeof text, width);
    EXPECT_EQ(n, std::string(text).size());
    return text;
}

std::string times(char c, int n) { return std::string(static_cast<size_t>(n), c); }

// The rows go from the full wording to the shortest. The full line for 979 sets is exactly 80
// characters and stays whole. With 1979 sets it would take 82, so the zero counts go. With 9999
// sets and no zero to drop it would take 85, and losing " sets" brings it to 80. Skipped slots
// appear in none of the five counts, and a range with lo above hi still reports the sets read.
TEST(UpdReport, UpdateSummary) {
    const struct {
        const char* what;
        long sets;
        int lo, hi;
        std::string outcomes;
        const char* line;
    } cases[] = {
        {"the example", 979, 0, 99, times('u', 97) + "soc",
         "979 sets read: 97 updated, 1 unchanged, 1 older kept, 1 conflicting, 0 not found"},
        {"skipped slots are in no count", 150, 0, 99, times('u', 40) + times('k', 60),
         "150 sets read: 40 updated, 0 unchanged, 0 older kept, 0 conflicting, 0 not found"},
        {"unpaired slots are not found", 1, 10, 12, "unn",
         "1 set read: 1 updated, 0 unchanged, 0 older kept, 0 conflicting, 2 not found"},
        {"a range of no slot", 12, 150, 99, "",
         "12 sets read: 0 updated, 0 unchanged, 0 older kept, 0 conflicting, 0 not found"},
        {"too wide: zeros left out", 1979, 0, 99, times('u', 90) + times('o', 10),
         "1979 sets read: 90 updated, 10 older kept"},
        {"still too wide: sets read becomes read", 9999, 0, 99,
         times('u', 20) + times('s', 20) + times('o', 20) + times('c', 20) + times('n', 20),
         "9999 read: 20 updated, 20 unchanged, 20 older kept, 20 conflicting, 20 not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UpdReport rep = update_report(c.sets, c.lo, c.hi, c.outcomes);
        EXPECT_EQ(summary(rep), c.line);
        EXPECT_LE(summary(rep).size(), static_cast<size_t>(SCR_COLS));
    }
}

TEST(UpdReport, FullLineWhenNoWidthIsGiven) {
    // Five counts of 20 leave no zero to drop. The full line is 86 characters; without " sets",
    // the five characters that replace() takes out below, it is 81, so the row loses its last
    // letter.
    UpdReport rep =
        update_report(99999, 0, 99, times('u', 20) + times('s', 20) + times('o', 20) + times('c', 20) + times('n', 20));
    char text[200];
    summary_text(rep, text, sizeof text, 0);
    EXPECT_STREQ(text, "99999 sets read: 20 updated, 20 unchanged, 20 older kept, 20 conflicting, 20 not found");
    // Cut to the row as a last resort, and always to the buffer.
    EXPECT_EQ(summary(rep), std::string(text).replace(5, 5, "").substr(0, SCR_COLS));
    // Ten bytes hold nine characters and the terminator. The return value is the length written,
    // not the length wanted as with snprintf.
    char small[10];
    EXPECT_EQ(summary_text(rep, small, sizeof small, 0), 9u);
    EXPECT_STREQ(small, "99999 set");
}

// The table fixes which fact wins. A conflict comes before everything else, then a change or a
// seeding makes the slot updated, even when its name is skipped. Without these, a pairing means
// unchanged, older entries alone mean older kept, and nothing at all means not found. The mark is
// 15 for updated, 143 (15 with the 0x80 bit) for conflicting and 7 for the other outcomes tested.
TEST(UpdReport, OutcomesAndMarksFollowTheTally) {
    const struct {
        const char* what;
        int pairings;
        bool changed, conflict, older, seeded, skipped;
        SlotOutcome outcome;
        int mark;
    } cases[] = {
        {"nothing paired", 0, false, false, false, false, false, SLOT_NOT_FOUND, 7},
        {"only older entries", 0, false, false, true, false, false, SLOT_OLDER_KEPT, 7},
        {"paired, nothing new", 1, false, false, false, false, false, SLOT_UNCHANGED, 7},
        {"paired and changed", 1, true, false, true, false, false, SLOT_UPDATED, 15},
        {"two pairings, nothing new", 2, false, false, false, false, false, SLOT_UNCHANGED, 7},
        {"changed, then the same set again", 2, true, false, false, false, false, SLOT_UPDATED, 15},
        {"two pairings that gave different bytes", 2, true, true, false, false, false, SLOT_CONFLICTING, 143},
        {"seeded", 0, false, false, false, true, false, SLOT_UPDATED, 15},
        {"seeded, then paired with its own entry", 1, false, false, false, true, false, SLOT_UPDATED, 15},
        {"seeded, then a second pairing changed it", 2, true, true, false, true, false, SLOT_CONFLICTING, 143},
        {"seeded though its name is skipped", 0, false, false, false, true, true, SLOT_UPDATED, 15},
        {"skipped", 0, false, false, false, false, true, SLOT_SKIPPED, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kepfile k[NSLOTS];
        clrzn(nullptr, k, 0, NSLOTS - 1);
        UpdReport rep;
        // A range of one slot makes the counts exact, and leaves slots 3 and 5 as neighbours that
        // must stay outside.
        report_start(rep, RUN_UPDATE, 4, 4, k);
        SlotReport& st = rep.slot[4];
        st.pairings = c.pairings;
        st.changed = c.changed;
        st.conflict = c.conflict;
        st.older = c.older;
        st.seeded = c.seeded;
        st.skipped = c.skipped;
        report_update(rep);
        EXPECT_EQ(st.outcome, c.outcome);
        EXPECT_EQ(slot_mark(st), c.mark);
        // Each slot falls into exactly one of the six counts. Skipped has a counter too, though
        // the summary line leaves it out.
        EXPECT_EQ(rep.updated + rep.unchanged + rep.older_kept + rep.conflicting + rep.not_found + rep.skipped, 1);
        EXPECT_EQ(rep.slot[3].outcome, SLOT_OUTSIDE);
        EXPECT_EQ(rep.slot[5].outcome, SLOT_OUTSIDE);
        EXPECT_EQ(st.old_epoch, 11323.0);  // the placeholder's epoch
    }
}

// The sets of the bulletin, and the slots that received one of them.
TEST(UpdReport, ReloadSummary) {
    // `given` is indexed by scratch entry and entry k goes to slot lo + k, so 100 entries for
    // slots 10-20 fill just 11. `sets` counts the whole bulletin and may exceed what the range
    // takes. Filled slots in one run are named as a range, with up to two ranges of placeholders
    // around them. Scattered ones are counted instead: "...x...x.xxxx" fills slots 3, 7, 9, 10, 11
    // and 12, which gives 6 slots from 3 to 12 and 94 others.
    const struct {
        const char* what;
        int lo, hi;
        std::string given;  // 'x' where scratch entry k came from the bulletin
        long sets;          // in the whole bulletin
        const char* line;
    } cases[] = {
        {"the bulletin ran out", 0, 99, times('x', 20), 20,
         "20 sets read into slots 0-19; slots 20-99 now hold placeholders"},
        {"the range ran out", 0, 99, times('x', 100), 150, "150 sets read; 100 into slots 0-99"},
        {"a range of a few", 10, 20, times('x', 100), 100, "100 sets read; 11 into slots 10-20"},
        {"the two slots of the range", 98, 99, times('x', 5), 5, "5 sets read; 2 into slots 98-99"},
        {"one set", 5, 5, "x", 1, "1 set read into slot 5"},
        {"one slot left", 10, 15, times('x', 5), 5, "5 sets read into slots 10-14; slot 15 now holds a placeholder"},
        {"an empty bulletin", 0, 99, "", 0, "0 sets read; slots 0-99 now hold placeholders"},
        {"a range of no slot", 150, 99, times('x', 100), 100, "100 sets read; the range holds no slot"},
        {"a listing read back by its numbers", 0, 99, times('.', 10) + times('x', 10), 10,
         "10 sets read into slots 10-19; slots 0-9, 20-99 now hold placeholders"},
        {"numbers here and there", 0, 99, "...x...x.xxxx", 6,
         "6 sets read into 6 slots from 3 to 12; the other 94 slots now hold placeholders"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_program_state();
        uint16_t masks[NSLOTS];
        // The length is tested first so that the string is not read past its end; entries beyond
        // it count as not received.
        for (int k = 0; k < NSLOTS; k++)
            masks[k] = static_cast<size_t>(k) < c.given.size() && c.given[k] == 'x' ? 0x07FF : 0;
        kepfile kep[NSLOTS];
        clrzn(nullptr, kep, 0, NSLOTS - 1);
        UpdReport rep;
        report_start(rep, RUN_RELOAD, c.lo, c.hi, kep);
        report_reload(rep, masks, c.sets);
        EXPECT_EQ(summary(rep), c.line);
        // Slot i took entry i - lo. For the range 150 to 99 the loop does not run, so no slot
        // beyond the array is touched.
        for (int i = c.lo; i <= c.hi; i++) {
            EXPECT_EQ(rep.slot[i].outcome, masks[i - c.lo] ? SLOT_UPDATED : SLOT_PLACEHOLDER) << i;
        }
    }
}

// A format error: nothing was read, and no slot was looked for.
TEST(UpdReport, NoSlotIsNotFoundAfterAFormatError) {
    // Both runs read no set. An end of 0 is an ordinary end, after which all 100 slots are not
    // found; a negative one is the format error, after which the counts are left out of the line
    // altogether.
    for (int end : {0, -1}) {
        SCOPED_TRACE(end);
        kepfile k[NSLOTS];
        clrzn(nullptr, k, 0, NSLOTS - 1);
        UpdReport rep;
        report_start(rep, RUN_UPDATE, 0, 99, k);
        // Has to be set before report_update, which decides by it whether unpaired slots count as
        // not found.
        rep.end = end;
        report_update(rep);
        EXPECT_EQ(rep.not_found, end < 0 ? 0 : 100);
        // Compares in both directions: after an ordinary end every slot must be not found, after
        // an error none may be.
        for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(rep.slot[i].outcome == SLOT_NOT_FOUND, end == 0) << i;
        EXPECT_EQ(summary(rep),
                  end < 0 ? "0 sets read"
                          : "0 sets read: 0 updated, 0 unchanged, 0 older kept, 0 conflicting, 100 not found");
    }
}

// The row shrinks in steps to keep the notes. For 20 sets, "20 sets read: 20 updated" with the
// checksum clause takes 81 characters, so " sets" goes as well as the zeros, which gives 76. The
// clause on skipped lines no longer fits and moves to the row of notes_text. When both clauses
// have to move they take a shorter wording, and if even that is too wide it is cut at the row's
// end.
TEST(UpdReport, ReaderNotesFollowTheCounts) {
    // The four numbers are the count of bad checksums, the bulletin line of the first, the count
    // of skipped lines and the line of the first. A clause whose count is 0 is left out, and a
    // count of one reads "at" instead of "first at".
    const bnotes bad{3, 1234, 0, 0}, skipped{0, 0, 2, 5}, both{3, 1234, 12, 1}, one_each{1, 15, 5, 1},
        huge{99999, 999999, 99999, 999999};
    // With no zero count to leave out, the 9999-set line fills all 80 columns by itself, so
    // neither clause can stay beside it.
    const std::string all_five = times('u', 20) + times('s', 20) + times('o', 20) + times('c', 20) + times('n', 20);
    const struct {
        const char* what;
        UpdReport rep;
        bnotes notes;
        const char* line;   // on the row
        const char* apart;  // what goes on a row of its own
        const char* whole;  // with no width
    } cases[] = {
        {"no notes", update_report(20, 0, 19, times('u', 20)), bnotes{},
         "20 sets read: 20 updated, 0 unchanged, 0 older kept, 0 conflicting, 0 not found", "",
         "20 sets read: 20 updated, 0 unchanged, 0 older kept, 0 conflicting, 0 not found"},
        {"zeros left out to fit", update_report(2, 0, 1, "uu"), bad,
         "2 sets read: 2 updated; 3 sets with bad checksums (first at bulletin line 1234)", "",
         "2 sets read: 2 updated, 0 unchanged, 0 older kept, 0 conflicting, 0 not found; 3 sets with bad checksums "
         "(first at bulletin line 1234)"},
        {"and read for sets read", update_report(1979, 0, 99, times('u', 90) + times('o', 10)), skipped,
         "1979 read: 90 updated, 10 older kept; 2 lines skipped (first at bulletin line 5)", "",
         "1979 sets read: 90 updated, 0 unchanged, 10 older kept, 0 conflicting, 0 not found; 2 lines skipped (first "
         "at bulletin line 5)"},
        {"too wide: a clause apart", update_report(20, 0, 19, times('u', 20)), both,
         "20 read: 20 updated; 3 sets with bad checksums (first at bulletin line 1234)",
         "12 lines skipped (first at bulletin line 1)",
         "20 sets read: 20 updated, 0 unchanged, 0 older kept, 0 conflicting, 0 not found; 3 sets with bad checksums "
         "(first at bulletin line 1234), 12 lines skipped (first at bulletin line 1)"},
        {"no room at all: the clauses apart, in brief", update_report(9999, 0, 99, all_five), both,
         "9999 read: 20 updated, 20 unchanged, 20 older kept, 20 conflicting, 20 not found",
         "3 bad checksums (first at line 1234), 12 lines skipped (first at line 1)",
         "9999 sets read: 20 updated, 20 unchanged, 20 older kept, 20 conflicting, 20 not found; 3 sets with bad "
         "checksums (first at bulletin line 1234), 12 lines skipped (first at bulletin line 1)"},
        {"a RELOAD with both clauses apart, in brief", reload_report(0, 99, 19), one_each,
         "19 sets read into slots 0-18; slots 19-99 now hold placeholders",
         "1 bad checksum (at line 15), 5 lines skipped (first at line 1)",
         "19 sets read into slots 0-18; slots 19-99 now hold placeholders; 1 set with a bad checksum (at bulletin "
         "line 15), 5 lines skipped (first at bulletin line 1)"},
        {"even the brief clauses too wide: cut", update_report(9999, 0, 99, all_five), huge,
         "9999 read: 20 updated, 20 unchanged, 20 older kept, 20 conflicting, 20 not found",
         "99999 bad checksums (first at line 999999), 99999 lines skipped (first at line 9",
         "9999 sets read: 20 updated, 20 unchanged, 20 older kept, 20 conflicting, 20 not found; 99999 sets with bad "
         "checksums (first at bulletin line 999999), 99999 lines skipped (first at bulletin line 999999)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is const, so the notes go into a copy. They can be added after report_update
        // because the text is made only when summary_text or notes_text is called.
        UpdReport rep = c.rep;
        rep.notes = c.notes;
        EXPECT_EQ(summary(rep), c.line);
        char text[SCR_COLS + 1];
        EXPECT_EQ(notes_text(rep, text, sizeof text, SCR_COLS), std::strlen(c.apart));
        EXPECT_STREQ(text, c.apart);
        // The full text with the huge notes runs to about 200 characters, so this buffer must be
        // well above that or the comparison would see a cut line.
        char whole[300];
        summary_text(rep, whole, sizeof whole, 0);
        EXPECT_STREQ(whole, c.whole);
        // Without a width the summary already carries both clauses, so nothing may be left for a
        // row apart.
        EXPECT_EQ(notes_text(rep, whole, sizeof whole, 0), 0u);
    }
}

}  // namespace
