// The one-pass NASA reader against rd_nasa's windows read one by one from
// the start of the file, as the window loop of UPDATE reads them: the same
// results, windows byte for byte, masks, notes and error lines.
#include "readers/nasapass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "readers/bnotes.h"
#include "readers/rd_nasa.h"
#include "readers/scratch.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/gen_bulletins.h"
#include "support/harness.h"
#include "support/scratch_window.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

// One window as a reader left it: the slots and masks taken by take_scratch, plus the result and
// the notes that belong to this window alone. Both loops return a vector of these, which compare
// sets side by side.
struct Window : ScratchWindow {
    int result;
    int errline;
    bnotes notes;  // what the read of the window added
};

// Must run right after a read, before rs is used again. badsums and skipped are running totals
// over the file, so the counts from before the read are subtracted: 3 before and 5 after give 2
// for this window. firstbad and firstskip stay as rs holds them. A result of 0 or more stores
// errline 0, so that a leftover line number cannot make two good windows differ.
Window taken(int result, const bnotes& before) {
    Window w;
    take_scratch(rs, w);
    w.result = result;
    w.errline = result < 0 ? rs.errline : 0;
    w.notes = rs.notes;
    w.notes.badsums -= before.badsums;
    w.notes.skipped -= before.skipped;
    return w;
}

// Both loops start from this same state, since bytes that a reader leaves untouched are compared
// too.
void fresh_start() {
    fresh_scratch(rs);
    rs.notes = bnotes{};
    rs.errline = 0;
}

std::vector<Window> window_loop(FILE* f) {
    std::vector<Window> wins;
    fresh_start();
    // A result of 1 asks for the next window; 0 or a negative result ends the loop, after that
    // last window has been stored as well.
    for (int off = 0, r = 1; r == 1; off += NSLOTS) {
        std::rewind(f);
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        bnotes before = rs.notes;
        r = rd_nasa(f, rs, off);
        wins.push_back(taken(r, before));
    }
    return wins;
}

std::vector<Window> one_pass(FILE* f) {
    // Static, so one object serves bulletin after bulletin, and nasapass_start has to leave
    // nothing of the previous one in it.
    static nasapass p;
    std::vector<Window> wins;
    fresh_start();
    std::rewind(f);
    nasapass_start(p, f);
    for (int r = 1; r == 1;) {
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        bnotes before = rs.notes;
        r = nasapass_next(p, rs);
        // The slots match those of rd_nasa only once nasapass_finish has run, so it runs on all of
        // them, empty ones included, before taken copies the window.
        for (int k = 0; k < NSLOTS; k++) nasapass_finish(p, k, rs.tznkep);
        wins.push_back(taken(r, before));
    }
    return wins;
}

class NasaPass : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
    }

    void compare(const std::string& text) {
        write_file(dir.file("b.tle"), text);
        FILE* f = std::fopen(dir.file("b.tle").c_str(), "r");
        ASSERT_NE(f, nullptr);
        std::vector<Window> want = window_loop(f);
        // Saved now, because one_pass clears rs.notes through fresh_start.
        bnotes want_all = rs.notes;
        std::vector<Window> got = one_pass(f);
        std::fclose(f);
        ASSERT_EQ(got.size(), want.size());
        for (size_t w = 0; w < want.size(); w++) {
            SCOPED_TRACE("window " + std::to_string(w));
            EXPECT_EQ(got[w].result, want[w].result);
            EXPECT_EQ(got[w].errline, want[w].errline);
            EXPECT_EQ(got[w].notes.badsums, want[w].notes.badsums);
            EXPECT_EQ(got[w].notes.skipped, want[w].notes.skipped);
            for (int k = 0; k < NSLOTS; k++) {
                // Comparing bytes also catches leftovers behind the end of a name and, in the
                // elements below, 0.0 against -0.0.
                EXPECT_EQ(std::memcmp(want[w].sn[k], got[w].sn[k], SN_RECSIZE), 0) << "slot " << k;
                EXPECT_EQ(std::memcmp(want[w].kp[k], got[w].kp[k], KEP_RECSIZE), 0) << "slot " << k;
                EXPECT_EQ(want[w].mask[k], got[w].mask[k]) << "slot " << k;
            }
        }
        EXPECT_EQ(rs.notes.badsums, want_all.badsums);
        EXPECT_EQ(rs.notes.skipped, want_all.skipped);
        // The first line numbers are compared for the whole run only, as taken does not reduce
        // them to one window.
        EXPECT_EQ(rs.notes.firstbad, want_all.firstbad);
        EXPECT_EQ(rs.notes.firstskip, want_all.firstskip);
    }

    TempDir dir;
};

TEST_F(NasaPass, RealSamples) {
    for (const char* file : {"sample-150.tle", "sample-2line-20.tle", "sample-amsat-30.txt"}) {
        // With three lines to a set, 300 lines fill one window exactly, 301 add a lone name line
        // behind it, and 1500 make 500 sets.
        for (size_t lines : {0u, 1u, 2u, 3u, 300u, 301u, 450u, 1500u}) {
            SCOPED_TRACE(std::string(file) + ", " + std::to_string(lines) + " lines");
            compare(join_lines(repeat_lines(sample_text(file), lines)));
        }
    }
}

// Lines passed over just before the first set of a window, and a damaged
// set there: the window that holds the set tells them.
TEST_F(NasaPass, NotesAtWindowBoundaries) {
    for (const char* file : {"sample-150.tle", "sample-2line-20.tle"}) {
        std::vector<std::string> sample = split_lines(sample_text(file));
        size_t per = std::string(file) == "sample-150.tle" ? 3 : 2;
        // Set 99 is the last of the first window, while 100 and 200 open the second and the third.
        for (size_t set : {99u, 100u, 101u, 200u}) {
            std::vector<std::string> lines = repeat_lines(sample_text(file), 250 * per);
            lines.insert(lines.begin() + static_cast<long>(set * per), {"HEADER LINE\n", "\n", "2 stray\n"});
            // A digit of its line 1 changed: the checksum no longer fits.
            std::string& l1 = lines[set * per + 3 + (per - 2)];
            l1[10] = l1[10] == '9' ? '8' : '9';
            SCOPED_TRACE(std::string(file) + ", before set " + std::to_string(set));
            compare(join_lines(lines));
        }
    }
}

// The bulletins of the real faults, each repeated into several windows.
TEST_F(NasaPass, FaultFixtures) {
    for (const char* file : {"nasa-comments.tle", "nasa-comments-2line.tle", "nasa-collapsed.tle",
                             "nasa-name-missing.tle", "nasa-forwarded-twice.tle", "amsat-ans-collapsed.txt"}) {
        std::string text = read_file(std::string(ORBMEND_FIXTURES) + "/" + file);
        ASSERT_FALSE(text.empty()) << file;
        for (size_t lines : {1u, 400u, 1300u}) {
            SCOPED_TRACE(std::string(file) + ", " + std::to_string(lines) + " lines");
            compare(join_lines(repeat_lines(text, lines)));
        }
    }
}

TEST_F(NasaPass, DamagedBulletins) {
    // The fixed seed gives the same bulletins in each run, so a failing case number can be
    // repeated.
    std::mt19937 rng(2024);
    const char* files[] = {"sample-150.tle", "sample-2line-20.tle"};
    for (int n = 0; n < 120; n++) {
        std::vector<std::string> lines = repeat_lines(sample_text(files[n % 2]), 10 + rng() % 1500);
        damage(lines, rng, static_cast<int>(rng() % 12));
        SCOPED_TRACE("case " + std::to_string(n));
        compare(join_lines(lines));
    }
}

}  // namespace
