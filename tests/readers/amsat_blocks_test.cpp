// TEXT/AMSAT bulletins as they are mailed: header lines before the first
// entry, a sign-off after the last, blocks that give nothing to store. The
// fixtures are cut from the real sample; each entry must read exactly as the
// sample's own.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "readers/bnotes.h"
#include "readers/rd_list.h"
#include "readers/scratch.h"
#include "readers/textfile.h"
#include "store/slots.h"
#include "support/harness.h"
#include "support/scratch_window.h"
#include "support/slotdata.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

using Window = ReadWindow;

void read(const std::string& text, Window& w) {
    TextFile f(text);
    rs.notes = bnotes{};
    std::memset(&w, 0, sizeof w);
    clrzn(w.sn, w.kp, 0, NSLOTS - 1);
    w.result = read_window_into(rd_list, f.chan(), 0, rs, w.sn, w.kp, w.mask);
}

std::string fixture(const char* name) { return read_file(std::string(ORBMEND_FIXTURES) + "/" + name); }

int filled(const Window& w) {
    int n = 0;
    for (uint16_t m : w.mask) n += m != 0;
    return n;
}

class AmsatBlocks : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        std::string sample = read_file(std::string(ORBMEND_DATA_DIR) + "/sample-amsat-30.txt");
        ASSERT_FALSE(sample.empty());
        read(sample, clean);
        ASSERT_EQ(filled(clean), 30);
    }
    // Slot k of w holds entry `e` of the sample, byte for byte.
    ::testing::AssertionResult holds(int k, int e) const {
        if (w.mask[k] != clean.mask[e]) return ::testing::AssertionFailure() << "mask " << w.mask[k];
        if (sn_bytes(w.sn[k]) != sn_bytes(clean.sn[e])) return ::testing::AssertionFailure() << "name " << w.sn[k].name;
        if (kep_bytes(w.kp[k]) != kep_bytes(clean.kp[e])) return ::testing::AssertionFailure() << "elements";
        return ::testing::AssertionSuccess();
    }
    Window w, clean;
};

TEST_F(AmsatBlocks, MailHeadersAndTheSignOffAreNoEntries) {
    const struct {
        const char* file;
        int entries, skipped, first;
    } cases[] = {
        // Six header lines before the first entry, "/EX" after the last.
        {"amsat-mail.txt", 3, 7, 1},
        // A news bulletin: its title, a prose line, and a set whose columns collapsed, in the NASA form.
        {"amsat-ans-collapsed.txt", 1, 6, 1},
    };
    for (int el : {0, 1}) {
        rs.elflag = el;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.file) + ", elflag " + std::to_string(el));
            read(fixture(c.file), w);
            EXPECT_EQ(w.result, 0);
            ASSERT_EQ(filled(w), c.entries);
            for (int k = 0; k < c.entries; k++) EXPECT_TRUE(holds(k, k)) << k;
            EXPECT_EQ(rs.notes.skipped, c.skipped);
            EXPECT_EQ(rs.notes.firstskip, c.first);
        }
    }
}

// A block is an entry when it gives an epoch or an element, or when it
// begins with a header and gives another field to store, but for RELOAD
// (elflag): otherwise it takes no number and its lines are passed over.
TEST_F(AmsatBlocks, WhatMakesAnEntry) {
    const std::string sample = read_file(std::string(ORBMEND_DATA_DIR) + "/sample-amsat-30.txt");
    const std::string first = sample.substr(0, sample.find("\n\n") + 2);
    const struct {
        const char* block;
        int lines;
        bool entry, entry_for_reload;
    } cases[] = {
        {"Satellite: X\n", 1, false, false},
        {"BID: $ORB18020.O\n", 1, false, false},
        {"Satellite: X\nthe elements follow\n", 2, false, false},
        {"Satellite: X\nMode: B\nFreq: 435.100 MHz\n", 3, true, false},
        {"Satellite: X\nCatalog number: 12345\n", 2, true, false},
        {"Satellite: X\nBeacon: 145.9 MHz\n", 2, true, false},
        {"Satellite: X\nDecay rate: 1.0e-06\n", 2, true, true},
        {"Satellite: X\nEpoch time: 18020.5\n", 2, true, true},
        {"Satellite: X\nEpoch rev: 12\n", 2, true, true},
        // Before the first header: prose with a colon, which may read as a keyword.
        {"The elements, in both forms:\n", 1, false, false},
        {"ALPHA\n  Mode: B\n", 2, false, false},
        {"ALPHA\n  Inclination: 57.1\n", 2, true, true},
    };
    for (int el : {0, 1}) {
        rs.elflag = el;
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.block) + "elflag " + std::to_string(el));
            read(c.block + first, w);
            bool entry = el ? c.entry_for_reload : c.entry;
            ASSERT_EQ(filled(w), entry ? 2 : 1);
            EXPECT_TRUE(holds(entry ? 1 : 0, 0));
            if (entry) {
                EXPECT_EQ(w.sn[0].name[0], c.block[0] == 'S' ? 'X' : 'A');
            }
            EXPECT_EQ(rs.notes.skipped, entry ? 0 : c.lines);
            EXPECT_EQ(rs.notes.firstskip, entry ? 0 : 1);
        }
    }
}

TEST_F(AmsatBlocks, ABlockThatIsNoEntryLeavesItsSlotAsItWas) {
    // The second block of number 5 gives only a name; the entry keeps its own.
    read("Sat #5 Name: FIVE\nInc: 1\nSat #5 Name: NOTE\nSat #6 Name: SIX\nRaan: 2\n", w);
    EXPECT_STREQ(w.sn[5].name, "FIVE");
    EXPECT_EQ(w.mask[5], 0x0009);
    EXPECT_STREQ(w.sn[6].name, "SIX");
    EXPECT_EQ(filled(w), 2);
    EXPECT_EQ(rs.notes.skipped, 1);
    EXPECT_EQ(rs.notes.firstskip, 3);
    // Numbered in file order, the next entry takes the number it would have taken.
    read("Satellite: A\nInc: 1\nSatellite: NOTE\nSatellite: B\nInc: 2\n", w);
    EXPECT_STREQ(w.sn[1].name, "B");
    EXPECT_EQ(filled(w), 2);
}

}  // namespace
