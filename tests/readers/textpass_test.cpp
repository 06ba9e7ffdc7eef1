// The one-pass TEXT/AMSAT readers against rd_list's windows read one by one
// from the start of the file, as the window loop of UPDATE reads them: the
// same windows, byte for byte, with the same masks, and the same lines passed
// over by the end of each window.
#include "readers/textpass.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/heap.h"
#include "readers/bnotes.h"
#include "readers/rd_list.h"
#include "readers/scratch.h"
#include "readers/textfiled.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/gen_bulletins.h"
#include "support/harness.h"
#include "support/scratch_window.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

// One window as the scratch tables hold it after the read, and the notes
// of the windows up to it.
struct Window : ScratchWindow {
    bnotes notes;
};

Window taken() {
    Window w;
    take_scratch(rs, w);
    w.notes = rs.notes;
    return w;
}

void fresh_read() {
    fresh_scratch(rs);
    rs.notes = bnotes{};
}

std::vector<Window> window_loop(FILE* f) {
    std::vector<Window> wins;
    fresh_read();
    int more = 1;
    for (int off = 0; more; off += NSLOTS) {
        std::rewind(f);
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        more = rd_list(f, rs, off);
        wins.push_back(taken());
    }
    return wins;
}

// The windows of one pass, and whether the pass had to file the bulletin.
std::vector<Window> one_pass(FILE* f, bool* filed) {
    static textpass p;
    std::vector<Window> wins;
    fresh_read();
    std::rewind(f);
    textpass_start(p, f, rs.igflag, rs.elflag);
    *filed = false;
    for (int r = TEXTPASS_MORE; r == TEXTPASS_MORE;) {
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        r = textpass_next(p, rs);
        if (r == TEXTPASS_BACK) {
            *filed = true;
            break;
        }
        wins.push_back(taken());
    }
    if (!*filed) return wins;
    wins.clear();
    fresh_read();
    std::rewind(f);
    textfiled lf;
    EXPECT_EQ(textfiled_read(lf, f, rs.igflag, rs.elflag), 0);
    for (size_t w = 0; w < lf.nwins; w++) {
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        textfiled_window(lf, static_cast<int>(w), rs);
        wins.push_back(taken());
    }
    return wins;
}

class TextPass : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
    }

    // Compares both ways of reading `text`; returns whether the pass filed it.
    bool compare(const std::string& text) {
        write_file(dir.file("b.txt"), text);
        FILE* f = std::fopen(dir.file("b.txt").c_str(), "r");
        EXPECT_NE(f, nullptr);
        if (!f) return false;
        std::vector<Window> want = window_loop(f);
        bool filed;
        std::vector<Window> got = one_pass(f, &filed);
        std::fclose(f);
        EXPECT_EQ(got.size(), want.size());
        for (size_t w = 0; w < want.size() && w < got.size(); w++) {
            for (int k = 0; k < NSLOTS; k++) {
                EXPECT_EQ(std::memcmp(want[w].sn[k], got[w].sn[k], SN_RECSIZE), 0) << "window " << w << " slot " << k;
                EXPECT_EQ(std::memcmp(want[w].kp[k], got[w].kp[k], KEP_RECSIZE), 0) << "window " << w << " slot " << k;
                EXPECT_EQ(want[w].mask[k], got[w].mask[k]) << "window " << w << " slot " << k;
            }
            const bnotes &a = want[w].notes, &b = got[w].notes;
            EXPECT_TRUE(a.skipped == b.skipped && a.firstskip == b.firstskip)
                << "window " << w << ": " << b.skipped << " lines skipped from " << b.firstskip
                << ", the window loop's " << a.skipped << " from " << a.firstskip;
        }
        return filed;
    }

    TempDir dir;
};

TEST_F(TextPass, InOrderBulletinsStreamWithoutFiling) {
    std::mt19937 rng(3);
    for (int ig : {0, 1}) {
        rs.igflag = ig;
        for (size_t lines : {0u, 13u, 420u, 1400u, 1401u, 4300u}) {
            SCOPED_TRACE(std::to_string(lines) + " lines, igflag " + std::to_string(ig));
            EXPECT_FALSE(compare(join_lines(repeat_lines(sample_text("sample-amsat-30.txt"), lines))));
        }
        // Other files read as TEXT/AMSAT: entries numbered before any header line.
        EXPECT_FALSE(compare(join_lines(repeat_lines(sample_text("sample-150.tle"), 900))));
        EXPECT_FALSE(compare(join_lines(repeat_lines(sample_text("sample-2line-20.tle"), 500))));
    }
    // Before any header, a line that is not indented begins an entry: the
    // last entry of a window, incomplete, loses its " Ele Set " suffix at
    // the end of the file, though no header follows it.
    std::string bare;
    for (int e = 0; e < 250; e++)
        bare += "ALPHA-" + std::to_string(e) + "\n  Catalog number: 12345\n  Element set: 7\n";
    EXPECT_FALSE(compare(bare));
    EXPECT_FALSE(compare(bare + "Satellite: OMEGA\nInclination: 1\n"));
    // "#" numbers that only go forward, over empty windows too.
    EXPECT_FALSE(compare("Sat #5 Name: A\nInc: 1\nSat #250 Name: B\nInc: 2\nSat #250\nRaan: 3\nSat #420 Name: C\n"));
}

TEST_F(TextPass, NumbersJumpingBackAreFiled) {
    std::mt19937 rng(4711);
    int filed = 0;
    for (int n = 0; n < 80; n++) {
        SCOPED_TRACE("case " + std::to_string(n));
        rs.igflag = n % 7 == 0;
        rs.elflag = n % 2;
        std::vector<std::string> lines = split_lines(jumping_amsat(rng, 10 + static_cast<int>(rng() % 300), 450));
        if (n % 3 == 0) damage(lines, rng, 1 + static_cast<int>(rng() % 5));
        filed += compare(join_lines(lines));
    }
    EXPECT_GT(filed, 40);
    rs.igflag = 0;
    rs.elflag = 0;
    EXPECT_TRUE(
        compare("Sat #150 Name: LATE\nInc: 1\nSat #3 Name: EARLY\nCatalog number: 12345\nElement set: 7\n"
                "Sat #40000 Name: FAR\nSat #3\nInc: 2\n"));
}

TEST_F(TextPass, DamagedBulletins) {
    std::mt19937 rng(99);
    for (int n = 0; n < 60; n++) {
        SCOPED_TRACE("case " + std::to_string(n));
        rs.elflag = n % 2;
        std::vector<std::string> lines = repeat_lines(sample_text("sample-amsat-30.txt"), 100 + rng() % 3000);
        damage(lines, rng, static_cast<int>(rng() % 8));
        compare(join_lines(lines));
    }
}

// Blocks that are no entries next to window boundaries, where the pass must
// read a block of the next window whole before it knows whether the window
// ends there; mail headers and sign-offs; both rules of what makes an entry.
TEST_F(TextPass, BlocksThatAreNoEntries) {
    auto entries = [](int n, int first = 0) {
        std::string s;
        for (int i = first; i < first + n; i++) s += "Satellite: S" + std::to_string(i) + "\nInclination: 1\n";
        return s;
    };
    const std::string note = "Satellite: NOTE\nthe next set follows\n";
    const std::string mode = "Satellite: S1\nMode: B\n";
    const std::string mail = read_file(std::string(ORBMEND_FIXTURES) + "/amsat-mail.txt");
    ASSERT_FALSE(mail.empty());
    const std::string cases[] = {
        entries(100) + note,
        entries(100) + note + entries(1, 100),
        entries(99) + note + entries(2, 99),
        note + entries(150),
        entries(100) + mode + entries(3, 100),
        entries(100) + "Sat #150 Name: X\n" + "Sat #7\nInc: 3\n" + entries(2, 100),
        entries(100) + "Sat #150 Name: X\n" + "Sat #400\nInc: 3\n",
        entries(200) + "/EX\n" + mail + "/EX\n",
        join_lines(repeat_lines(mail, 2000)),
        read_file(std::string(ORBMEND_FIXTURES) + "/amsat-ans-collapsed.txt") + entries(120),
    };
    for (int el : {0, 1}) {
        rs.elflag = el;
        for (const std::string& text : cases) {
            SCOPED_TRACE("elflag " + std::to_string(el) + ": " + text.substr(0, 40));
            compare(text);
        }
    }
    rs.elflag = 0;
}

TEST_F(TextPass, FilingGivesUpWhenMemoryRunsOut) {
    std::mt19937 rng(5);
    write_file(dir.file("b.txt"), jumping_amsat(rng, 200, 450));
    FILE* f = std::fopen(dir.file("b.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    for (int allowed : {0, 1, 5, 30}) {
        std::rewind(f);
        heap_fail_after(allowed);
        textfiled lf;
        EXPECT_EQ(textfiled_read(lf, f, rs.igflag, rs.elflag), -1) << allowed;
        EXPECT_EQ(lf.nwins, 0u);
        EXPECT_EQ(lf.wins, nullptr);
    }
    heap_fail_after(-1);
    std::fclose(f);
}

}  // namespace
