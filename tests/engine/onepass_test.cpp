// UPDATE reads its bulletin in one pass and merges through an index; the
// window loop it replaced is kept as the reference (support/window_loop.h).
// Both run from the same state on the real samples and on generated
// bulletins, and must leave the same working set, marks, change flags,
// result and error line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "engine/updreport.h"
#include "engine/updwindows.h"
#include "platform/attrs.h"
#include "platform/heap.h"
#include "readers/bnotes.h"
#include "readers/scratch.h"
#include "store/ifile.h"
#include "store/records.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/formats.h"
#include "support/gen_bulletins.h"
#include "support/harness.h"
#include "support/scratch_window.h"
#include "support/script_console.h"
#include "support/window_loop.h"

namespace {

// The state of the bulletin reads of these tests, and the report of the run.
scratch rs;
UpdReport run_report;

// What an UPDATE leaves behind that anyone can see.
struct Outcome {
    uint8_t sn[NSLOTS][SN_RECSIZE];
    uint8_t kp[NSLOTS][KEP_RECSIZE];
    uint16_t marks[NSLOTS];
    int sflag, kflag;
    int result;
    int errline;
    SlotOutcome slot[NSLOTS];
    char summary[200];
    char notes[200];
    // The scratch tables keep the last window read.
    uint8_t tsn[NSLOTS][SN_RECSIZE];
    uint8_t tkp[NSLOTS][KEP_RECSIZE];
    uint16_t masks[NSLOTS];
};

Outcome outcome(int result) {
    Outcome o{};
    report_update(run_report);
    for (int i = 0; i < NSLOTS; i++) o.slot[i] = run_report.slot[i].outcome;
    summary_text(run_report, o.summary, sizeof o.summary, 0);
    fmtnotes(rs.notes, o.notes, sizeof o.notes);
    for (int i = 0; i < NSLOTS; i++) {
        encode_sat_name(znsn[i], o.sn[i]);
        encode_kepfile(znkep[i], o.kp[i]);
        encode_sat_name(rs.tznsn[i], o.tsn[i]);
        encode_kepfile(rs.tznkep[i], o.tkp[i]);
    }
    std::memcpy(o.masks, rs.dataflg, sizeof o.masks);
    std::memcpy(o.marks, update, sizeof o.marks);
    o.sflag = sf.chflag;
    o.kflag = kf.chflag;
    o.result = result;
    o.errline = result < 0 ? rs.errline : 0;
    return o;
}

::testing::AssertionResult same(const Outcome& want, const Outcome& got) {
    auto fail = [](const char* what, int i) { return ::testing::AssertionFailure() << what << " of slot " << i; };
    if (want.result != got.result) {
        return ::testing::AssertionFailure() << "result " << got.result << ", the window loop's " << want.result;
    }
    if (want.errline != got.errline) {
        return ::testing::AssertionFailure() << "error line " << got.errline << ", the window loop's " << want.errline;
    }
    for (int i = 0; i < NSLOTS; i++) {
        if (std::memcmp(want.sn[i], got.sn[i], SN_RECSIZE)) return fail("name record", i);
        if (std::memcmp(want.kp[i], got.kp[i], KEP_RECSIZE)) return fail("Kep record", i);
        if (want.marks[i] != got.marks[i]) {
            return fail("mark", i) << ": " << got.marks[i] << ", the window loop's " << want.marks[i];
        }
    }
    if (want.sflag != got.sflag || want.kflag != got.kflag) return ::testing::AssertionFailure() << "change flags";
    for (int i = 0; i < NSLOTS; i++) {
        if (want.slot[i] != got.slot[i]) return fail("outcome", i);
        if (std::memcmp(want.tsn[i], got.tsn[i], SN_RECSIZE)) return fail("scratch name record", i);
        if (std::memcmp(want.tkp[i], got.tkp[i], KEP_RECSIZE)) return fail("scratch Kep record", i);
        if (want.masks[i] != got.masks[i]) return fail("scratch mask", i);
    }
    if (std::strcmp(want.notes, got.notes) != 0) {
        return ::testing::AssertionFailure()
               << "notes \"" << got.notes << "\", the window loop's \"" << want.notes << "\"";
    }
    if (std::strcmp(want.summary, got.summary) != 0) {
        return ::testing::AssertionFailure()
               << "summary \"" << got.summary << "\", the window loop's \"" << want.summary << "\"";
    }
    return ::testing::AssertionSuccess();
}

// The state both runs start from.
struct Start {
    sat_name sn[NSLOTS];
    kepfile kp[NSLOTS];
    int lo, hi, seed, igflag, elflag;
};

void restore(const Start& s) {
    std::memcpy(znsn, s.sn, sizeof znsn);
    std::memcpy(znkep, s.kp, sizeof znkep);
    // Whatever an earlier command left in the scratch tables must not matter.
    std::memset(rs.tznsn, 'x', sizeof rs.tznsn);
    std::memset(rs.tznkep, 0x5a, sizeof rs.tznkep);
    std::memset(rs.dataflg, 0xff, sizeof rs.dataflg);
    for (int i = 0; i < NSLOTS; i++) update[i] = ATTR_NORMAL;
    sf.chflag = 0;
    kf.chflag = 0;
    rs.igflag = s.igflag;
    rs.elflag = s.elflag;
    rs.errline = 0;
    report_start(run_report, RUN_UPDATE, s.lo, s.hi, znkep);
}

// Entries of the bulletin as its reader gives them, for the working set to
// hold: the windows at `offs`, read one by one from the start of the file.
struct Entries {
    std::vector<sat_name> sn;
    std::vector<kepfile> kp;
};

Entries some_entries(FILE* f, const bformat* type, std::mt19937& rng) {
    static sat_name sn[NSLOTS];
    static kepfile kp[NSLOTS];
    Entries e;
    for (int off : {0, 100 * static_cast<int>(rng() % 4)}) {
        std::rewind(f);
        clrzn(sn, kp, 0, NSLOTS - 1);
        read_window_into(type->ops->read_window, f, off, rs, sn, kp);
        for (int k = 0; k < NSLOTS; k++) {
            if (rs.dataflg[k] == 0) continue;
            e.sn.push_back(sn[k]);
            e.kp.push_back(kp[k]);
        }
    }
    return e;
}

// A working set of every kind of slot: bulletin entries (some with another
// id, another name, a changed epoch, blanks after the name, the name in
// other letters, twice), slots that must be skipped, slots that pair with
// nothing, a placeholder name of another slot.
void fill_working_set(Start& s, const Entries& e, std::mt19937& rng) {
    clrzn(s.sn, s.kp, 0, NSLOTS - 1);
    for (int i = 0; i < NSLOTS; i++) {
        sat_name& sn = s.sn[i];
        kepfile& kp = s.kp[i];
        unsigned kind = static_cast<unsigned>(rng() % 20);
        if (kind < 12 && !e.sn.empty()) {
            size_t j = rng() % e.sn.size();
            sn = e.sn[j];
            kp = e.kp[j];
            switch (kind) {
            case 0: std::snprintf(sn.sid, sizeof sn.sid, "%u", 10000 + static_cast<unsigned>(rng() % 90000)); break;
            case 1: std::snprintf(sn.name, sizeof sn.name, "OTHER %u", static_cast<unsigned>(rng() % 1000)); break;
            case 2: kp.etime += static_cast<double>(static_cast<int>(rng() % 3) - 1); break;
            case 3: {
                size_t n = strnlen(sn.name, sizeof sn.name);
                if (n < sizeof sn.name - 2) std::memcpy(sn.name + n, "  ", 2);
                break;
            }
            case 4:
                for (char& c : sn.name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
                break;
            case 5:
                // No number: it pairs by name, and takes the entry's id.
                std::snprintf(sn.sid, sizeof sn.sid, "%s", rng() % 2 ? "" : "IDSAT05");
                break;
            default: break;
            }
            continue;
        }
        switch (kind) {
        case 12: break;  // its own placeholder
        case 13: std::snprintf(sn.name, sizeof sn.name, "Sat%02u", static_cast<unsigned>(rng() % NSLOTS)); break;
        case 14: sn.name[0] = '\0'; break;
        case 15: std::snprintf(sn.name, sizeof sn.name, ".%s", "AO-10"); break;
        case 16: std::snprintf(sn.sid, sizeof sn.sid, "%s", "0"); break;
        default:
            std::snprintf(sn.name, sizeof sn.name, "NONE%02d", i);
            std::snprintf(sn.sid, sizeof sn.sid, "%u", 1 + static_cast<unsigned>(rng() % 99999));
            break;
        }
    }
}

// The stop of the screens' runs: a quit asked for (SIGTERM, say).
bool quit_asked(void*) { return quitrequested(); }

// A quit (SIGTERM, say) that is asked for once the loop has looked `after` times.
struct QuitLater : ScriptConsole {
    int after = 0;
    bool quit_requested() override { return after-- <= 0; }
};

class OnePass : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
    }
    void TearDown() override {
        if (df.chan) std::fclose(df.chan);
        df.chan = nullptr;
    }

    // Runs the window loop and the one-pass UPDATE on `text` from the same
    // start and compares what they leave.
    void compare(const std::string& text, const bformat* type, const Start& s) {
        if (df.chan) std::fclose(df.chan);
        write_file(dir.file("bulletin.txt"), text);
        df.chan = std::fopen(dir.file("bulletin.txt").c_str(), "r");
        ASSERT_NE(df.chan, nullptr);
        restore(s);
        con.after = quit_after;
        Outcome want =
            outcome(ref_updwindows(runsource{df.chan, type, quit_asked}, s.lo, s.hi, s.seed, rs, run_report));
        restore(s);
        con.after = quit_after;
        std::rewind(df.chan);
        Outcome got = outcome(updwindows(runsource{df.chan, type, quit_asked}, s.lo, s.hi, s.seed, rs, run_report));
        EXPECT_TRUE(same(want, got));
        runs++;
    }

    // A start made for the bulletin: a working set from its entries (or all
    // placeholders with seeding, as when there is no name file) and a range.
    void compare_random(const std::string& text, const bformat* type, std::mt19937& rng) {
        write_file(dir.file("bulletin.txt"), text);
        FILE* f = std::fopen(dir.file("bulletin.txt").c_str(), "r");
        ASSERT_NE(f, nullptr);
        static Start s;
        s.igflag = rng() % 4 == 0;
        s.elflag = rng() % 2;
        rs.igflag = s.igflag;
        rs.elflag = s.elflag;
        Entries e = some_entries(f, type, rng);
        std::fclose(f);
        fill_working_set(s, e, rng);
        s.seed = rng() % 8 == 0;
        if (s.seed) clrzn(s.sn, s.kp, 0, NSLOTS - 1);
        s.lo = 0;
        s.hi = NSLOTS - 1;
        if (rng() % 2) {
            int a = static_cast<int>(rng() % NSLOTS), b = static_cast<int>(rng() % NSLOTS);
            s.lo = std::min(a, b);
            s.hi = std::max(a, b);
        }
        compare(text, type, s);
    }

    TempDir dir;
    QuitLater con;
    int quit_after = 1 << 30;  // never
    int runs = 0;
};

TEST_F(OnePass, RealSamplesInBothFormats) {
    std::mt19937 rng(18);
    struct Case {
        const char* file;
        const bformat* type;
        size_t lines;
    };
    const Case cases[] = {
        {"sample-150.tle", nasa_format(), 450},      {"sample-150.tle", nasa_format(), 1500},
        {"sample-2line-20.tle", nasa_format(), 40},  {"sample-2line-20.tle", nasa_format(), 600},
        {"sample-amsat-30.txt", text_format(), 420}, {"sample-amsat-30.txt", text_format(), 5000},
        {"sample-150.tle", text_format(), 450},      {"sample-amsat-30.txt", nasa_format(), 420},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " as format " + c.type->name + ", lines " + std::to_string(c.lines));
        std::string text = join_lines(repeat_lines(sample_text(c.file), c.lines));
        ASSERT_FALSE(text.empty()) << "no sample " << c.file << " in " ORBMEND_DATA_DIR;
        for (int n = 0; n < 6; n++) compare_random(text, c.type, rng);
    }
    EXPECT_EQ(runs, 48);
}

// A quit between windows leaves what the windows before it merged, and the
// same counts, in both formats.
TEST_F(OnePass, QuitBetweenWindows) {
    std::mt19937 rng(15);
    struct Case {
        const char* file;
        const bformat* type;
        size_t lines;
    };
    const Case cases[] = {{"sample-150.tle", nasa_format(), 1500}, {"sample-amsat-30.txt", text_format(), 5000}};
    for (const Case& c : cases) {
        std::string text = join_lines(repeat_lines(sample_text(c.file), c.lines));
        for (quit_after = 0; quit_after < 5; quit_after++) {
            SCOPED_TRACE(std::string(c.file) + ", quit after " + std::to_string(quit_after));
            compare_random(text, c.type, rng);
        }
    }
}

TEST_F(OnePass, EmptyBulletin) {
    std::mt19937 rng(0);
    for (const bformat* type : {nasa_format(), text_format()}) compare_random("", type, rng);
}

TEST_F(OnePass, DamagedBulletins) {
    std::mt19937 rng(1815);
    const char* files[] = {"sample-150.tle", "sample-2line-20.tle", "sample-amsat-30.txt"};
    for (int n = 0; n < 150; n++) {
        const char* file = files[n % 3];
        const bformat* type = n % 3 == 2 ? text_format() : nasa_format();
        std::vector<std::string> lines = repeat_lines(sample_text(file), 30 + rng() % 1500);
        // Faults are rare enough that a NASA bulletin often reads a few windows before its first.
        damage(lines, rng, static_cast<int>(rng() % 4));
        SCOPED_TRACE(std::string(file) + " case " + std::to_string(n));
        compare_random(join_lines(lines), type, rng);
    }
}

TEST_F(OnePass, AmsatNumbersJumpingAcrossWindows) {
    std::mt19937 rng(4711);
    for (int n = 0; n < 60; n++) {
        int entries = 20 + static_cast<int>(rng() % 300);
        int maxnum = 50 + static_cast<int>(rng() % 600);
        SCOPED_TRACE("case " + std::to_string(n));
        compare_random(jumping_amsat(rng, entries, maxnum), text_format(), rng);
    }
}

// The bulletins of the real faults around the sets, each repeated into
// several windows: comments, collapsed sets, missing names, mail headers,
// sign-offs, sets listed twice.
TEST_F(OnePass, FaultFixtures) {
    std::mt19937 rng(23);
    const struct {
        const char* file;
        const bformat* type;
    } cases[] = {
        {"nasa-comments.tle", nasa_format()},        {"nasa-comments-2line.tle", nasa_format()},
        {"nasa-collapsed.tle", nasa_format()},       {"nasa-name-missing.tle", nasa_format()},
        {"nasa-forwarded-twice.tle", nasa_format()}, {"amsat-mail.txt", text_format()},
        {"amsat-ans-collapsed.txt", text_format()},  {"amsat-ans-collapsed.txt", nasa_format()},
    };
    for (const auto& c : cases) {
        std::string text = read_file(std::string(ORBMEND_FIXTURES) + "/" + c.file);
        ASSERT_FALSE(text.empty()) << c.file;
        for (size_t lines : {1u, 700u, 2500u}) {
            SCOPED_TRACE(std::string(c.file) + ", " + std::to_string(lines) + " lines");
            for (int n = 0; n < 3; n++) compare_random(join_lines(repeat_lines(text, lines)), c.type, rng);
        }
    }
}

TEST_F(OnePass, AmsatNumberBeyondTheLastWindow) {
    std::mt19937 rng(7);
    compare_random("Sat #40000 Name: FAR\nInclination: 1\nSat #3 Name: NEAR\nInclination: 2\n", text_format(), rng);
}

// The stop is asked between windows, with the context its caller gave, and
// the run ends after the window it was asked after.
TEST_F(OnePass, StopIsAskedWithItsContext) {
    const struct {
        const char* file;
        const bformat* type;
        size_t lines;
    } cases[] = {{"sample-150.tle", nasa_format(), 1500}, {"sample-amsat-30.txt", text_format(), 5000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        write_file(dir.file("bulletin.txt"), join_lines(repeat_lines(sample_text(c.file), c.lines)));
        FILE* f = std::fopen(dir.file("bulletin.txt").c_str(), "r");
        ASSERT_NE(f, nullptr);
        struct Asks {
            int asked = 0;
            int stop_at = 2;
        } asks;
        auto ask = [](void* ctx) {
            Asks& a = *static_cast<Asks*>(ctx);
            return ++a.asked >= a.stop_at;
        };
        report_start(run_report, RUN_UPDATE, 0, NSLOTS - 1, znkep);
        EXPECT_EQ(updwindows(runsource{f, c.type, ask, &asks}, 0, NSLOTS - 1, 0, rs, run_report), WINDOWS_QUIT);
        EXPECT_EQ(asks.asked, 2);
        EXPECT_EQ(run_report.sets, 2 * NSLOTS);
        std::fclose(f);
    }
}

// A bulletin whose "#" numbers jump back after a window has been merged is
// filed from its start; when memory runs out for that, nothing the run did
// stays: the seeded slots, their marks, the change flags and the report are
// as they were.
TEST_F(OnePass, FilingWithoutMemoryChangesNothing) {
    std::string text;
    for (int n = 0; n < 150; n++) {
        text += "Sat #" + std::to_string(n) + " Name: S" + std::to_string(n) + "\nInclination: 1\n";
    }
    text += "Sat #5 Name: BACK\nInclination: 2\n";
    write_file(dir.file("bulletin.txt"), text);
    FILE* f = std::fopen(dir.file("bulletin.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    clrzn(znsn, znkep, 0, NSLOTS - 1);
    for (int i = 0; i < NSLOTS; i++) update[i] = ATTR_NORMAL;
    sf.chflag = 0;
    kf.chflag = 0;
    fresh_scratch(rs);
    // What the run may change, as bytes.
    auto state = [] {
        std::string b(reinterpret_cast<const char*>(znsn), sizeof znsn);
        b.append(reinterpret_cast<const char*>(znkep), sizeof znkep);
        b.append(reinterpret_cast<const char*>(update), sizeof update);
        b.append(reinterpret_cast<const char*>(rs.tznsn), sizeof rs.tznsn);
        b.append(reinterpret_cast<const char*>(rs.tznkep), sizeof rs.tznkep);
        return b + std::to_string(sf.chflag) + std::to_string(kf.chflag);
    };
    const std::string before = state();
    report_start(run_report, RUN_UPDATE, 0, NSLOTS - 1, znkep);
    heap_fail_after(0);
    const int r = updwindows(runsource{f, text_format()}, 0, NSLOTS - 1, 1, rs, run_report);
    heap_fail_after(-1);
    EXPECT_EQ(r, WINDOWS_NOMEM);
    EXPECT_EQ(run_report.sets, 0);
    EXPECT_EQ(run_report.slot[5].seeded, false);
    EXPECT_TRUE(state() == before);
    // With memory, the same run seeds the range.
    std::rewind(f);
    report_start(run_report, RUN_UPDATE, 0, NSLOTS - 1, znkep);
    EXPECT_EQ(updwindows(runsource{f, text_format()}, 0, NSLOTS - 1, 1, rs, run_report), WINDOWS_DONE);
    EXPECT_EQ(std::string(znsn[5].name), "BACK");
    EXPECT_EQ(sf.chflag, 1);
    std::fclose(f);
}

}  // namespace
