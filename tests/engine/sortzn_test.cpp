#include "engine/sortzn.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "readers/scratch.h"
#include "store/tables.h"
#include "support/harness.h"
#include "support/sort_support.h"

namespace {

// The state of the bulletin reads of these tests.
scratch rs;

struct In {
    std::string name, sid;
    int seed;
};

class SortZn : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        sort_fill(rs.tznsn, rs.tznkep);
        for (auto& m : update) m = 7;
    }
    // Puts the records into slots from `first` on.
    static void place(int first, const std::vector<In>& in) {
        for (size_t k = 0; k < in.size(); k++)
            sort_slot(rs.tznsn, rs.tznkep, first + static_cast<int>(k), in[k].name, in[k].sid, in[k].seed);
    }
    // Slot i holds the record of `seed` with this (stripped) name and its own id.
    static ::testing::AssertionResult holds(int i, const std::string& name, const std::string& sid, int seed) {
        if (sn_name(rs.tznsn[i]) != name || sn_sid(rs.tznsn[i]) != sid ||
            kep_bytes(rs.tznkep[i]) != kep_bytes(seeded_kep(seed)))
            return ::testing::AssertionFailure()
                   << "slot " << i << ": " << sn_name(rs.tznsn[i]) << " / " << sn_sid(rs.tznsn[i]) << " erev "
                   << rs.tznkep[i].erev << ", expected " << name << " / " << sid << " of seed " << seed;
        return ::testing::AssertionSuccess();
    }
    // Slots outside lo..hi still hold the filler, trailing blanks included, and mark 7.
    static void outside_untouched(int lo, int hi) {
        sat_name sn[NSLOTS];
        kepfile k[NSLOTS];
        sort_fill(sn, k);
        for (int i = 0; i < NSLOTS; i++) {
            if (i >= lo && i <= hi) continue;
            EXPECT_EQ(sn_bytes(rs.tznsn[i]), sn_bytes(sn[i])) << i;
            EXPECT_EQ(kep_bytes(rs.tznkep[i]), kep_bytes(k[i])) << i;
            EXPECT_EQ(update[i], 7) << i;
        }
    }
};

TEST_F(SortZn, EachNameTakesItsOwnElements) {
    const struct {
        int rflag;
        int order[3];  // the record (index into `in`) that lands in slots 0, 1, 2
    } cases[] = {{0, {0, 2, 1}}, {1, {1, 2, 0}}};
    const std::vector<In> in = {{"ao-10 \t ", "14129", 1}, {"UO-11", "14781", 2}, {"AO-13", "19216 Ele Set 3", 3}};
    const char* stripped[] = {"ao-10", "UO-11", "AO-13"};
    for (auto& c : cases) {
        SCOPED_TRACE(c.rflag);
        SetUp();
        place(0, in);
        EXPECT_EQ(sortzn(rs.tznsn, rs.tznkep, 0, 2, SORT_NAME, c.rflag), 3);
        for (int i = 0; i < 3; i++) {
            const In& r = in[c.order[i]];
            EXPECT_TRUE(holds(i, stripped[c.order[i]], r.sid, r.seed));
        }
        EXPECT_EQ(markzn(rs.tznsn, 0, 2), 3);
        for (int i = 0; i < 3; i++) EXPECT_EQ(update[i], 15) << i;
        outside_untouched(0, 2);
    }
}

TEST_F(SortZn, IdsSortAsText) {
    place(10, {{"SAT A", "14129", 1},
               {"Sat05", "IDSAT05", 2},
               {"SAT C", "900", 3},
               {"SAT D", "00900", 4},
               {"SAT E", "25544 Ele Set 9", 5}});
    EXPECT_EQ(sortzn(rs.tznsn, rs.tznkep, 14, 10, SORT_ID, 0), 5);
    EXPECT_TRUE(holds(10, "SAT D", "00900", 4));
    EXPECT_TRUE(holds(11, "SAT A", "14129", 1));
    EXPECT_TRUE(holds(12, "SAT E", "25544 Ele Set 9", 5));
    EXPECT_TRUE(holds(13, "SAT C", "900", 3));
    EXPECT_TRUE(holds(14, "Sat05", "IDSAT05", 2));
    EXPECT_EQ(markzn(rs.tznsn, 10, 14), 5);
    // 00900 and 900 are one catalogue number; Sat05 away from slot 5 is a name like any other.
    const int want[] = {143, 15, 15, 143, 15};
    for (int k = 0; k < 5; k++) EXPECT_EQ(update[10 + k], want[k]) << 10 + k;
    outside_untouched(10, 14);
}

TEST_F(SortZn, EqualNamesKeepTheirOrderAndTheirElements) {
    const struct {
        int rflag;
        int seeds[4];
    } cases[] = {{0, {1, 3, 4, 2}}, {1, {2, 4, 3, 1}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.rflag);
        SetUp();
        place(0, {{"AO-10", "14129", 1}, {"UO-11", "14781", 2}, {"ao-10", "14130", 3}, {"AO-10 ", "14131", 4}});
        sortzn(rs.tznsn, rs.tznkep, 0, 3, SORT_NAME, c.rflag);
        const char* names[] = {"", "AO-10", "UO-11", "ao-10", "AO-10"};
        const char* sids[] = {"", "14129", "14781", "14130", "14131"};
        for (int i = 0; i < 4; i++) EXPECT_TRUE(holds(i, names[c.seeds[i]], sids[c.seeds[i]], c.seeds[i]));
        EXPECT_EQ(markzn(rs.tznsn, 0, 3), 4);
        for (int i = 0; i < 4; i++) EXPECT_EQ(update[i], c.seeds[i] == 2 ? 15 : 143) << i;
        outside_untouched(0, 3);
    }
}

// Over a range long enough that an unstable sort would show: slots of equal
// names keep their order, and the reversal reverses it.
TEST_F(SortZn, WholeTableSortIsStable) {
    for (int rflag : {0, 1}) {
        SCOPED_TRACE(rflag);
        SetUp();
        const char* keys[] = {"b", "A", "B", "a"};  // two keys, each in two cases
        for (int i = 0; i < NSLOTS; i++) sort_slot(rs.tznsn, rs.tznkep, i, keys[(i * 7) % 4], "", i);
        sortzn(rs.tznsn, rs.tznkep, 0, 99, SORT_NAME, rflag);
        for (int i = 0; i < NSLOTS; i++) {
            int k = rflag ? 99 - i : i;
            EXPECT_EQ(std::toupper(static_cast<unsigned char>(rs.tznsn[i].name[0])), k < 50 ? 'A' : 'B') << i;
            int seed = rs.tznkep[i].erev / 1000;
            EXPECT_EQ(rs.tznsn[i].name[0], keys[(seed * 7) % 4][0]) << i;  // each name with its own elements
            if (k > 0 && k != 50) {
                int prev = rs.tznkep[rflag ? i + 1 : i - 1].erev / 1000;
                EXPECT_LT(prev, seed) << i;
            }
        }
    }
}

// The marks, on tables already in order: which slots the merge would pair,
// and which of them share a name or a catalogue number within the range.
TEST_F(SortZn, MarksFollowWhatTheMergeWouldPair) {
    const struct {
        const char* what;
        int first;
        std::vector<In> in;
        std::vector<int> marks;
    } cases[] = {
        {"distinct", 0, {{"A", "1", 1}, {"B", "2", 2}}, {15, 15}},
        {"empty name", 0, {{"", "1", 1}, {"B", "2", 2}}, {7, 15}},
        {"dot name", 0, {{".AO-10", "14129", 1}, {"B", "2", 2}}, {7, 15}},
        {"own placeholder", 2, {{"Sat02", "IDSAT02", 1}, {"Sat03", "IDSAT03", 2}}, {7, 7}},
        {"other slot's placeholder", 2, {{"Sat05", "IDSAT05", 1}, {"Sat03", "IDSAT03", 2}}, {15, 7}},
        {"placeholder compare is exact", 2, {{"sat02", "IDSAT02", 1}}, {15}},
        {"name shared with a skipped slot", 0, {{"Sat00", "1", 1}, {"SAT00", "2", 2}}, {7, 143}},
        {"names differ in case only", 0, {{"ao-10", "1", 1}, {"AO-10", "2", 2}}, {143, 143}},
        {"id shared, names differ", 0, {{"AO-10", "14129", 1}, {"OSCAR 10", " 14129 Ele Set 3", 2}}, {143, 143}},
        {"id shared with a skipped slot", 0, {{"", "14129", 1}, {"AO-10", "14129", 2}}, {7, 143}},
        {"id 0 is no id", 0, {{"A", "0", 1}, {"B", "0", 2}}, {15, 15}},
        {"negative id is no id", 0, {{"A", "-5", 1}, {"B", "-5", 2}}, {15, 15}},
        {"text id is no id", 0, {{"A", "IDSAT05", 1}, {"B", "IDSAT05", 2}}, {15, 15}},
        {"sharing outside the range does not count", 98, {{"FILLER00", "50001", 1}, {"B", "2", 2}}, {15, 15}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        place(c.first, c.in);
        int last = c.first + static_cast<int>(c.in.size()) - 1;
        int marked = 0;
        for (int m : c.marks) marked += m != 7;
        EXPECT_EQ(markzn(rs.tznsn, c.first, last), marked);
        for (size_t k = 0; k < c.marks.size(); k++) EXPECT_EQ(update[c.first + k], c.marks[k]) << k;
        outside_untouched(c.first, last);
    }
}

TEST_F(SortZn, BlankNamesAreStrippedAndSortFirst) {
    place(0, {{"UO-11", "14781", 1}, {" \t ", "12345", 2}, {"", "", 3}});
    sortzn(rs.tznsn, rs.tznkep, 0, 2, SORT_NAME, 0);
    EXPECT_TRUE(holds(0, "", "12345", 2));
    EXPECT_TRUE(holds(1, "", "", 3));
    EXPECT_TRUE(holds(2, "UO-11", "14781", 1));
    EXPECT_EQ(markzn(rs.tznsn, 0, 2), 1);
    EXPECT_EQ(update[0], 7);
    EXPECT_EQ(update[1], 7);
    EXPECT_EQ(update[2], 15);
}

TEST_F(SortZn, RangeIsClampedToTheSlots) {
    const struct {
        int a, b;
        int lo, hi;  // lo > hi: nothing in range
    } cases[] = {{95, 150, 95, 99}, {150, 95, 95, 99}, {120, 150, 1, 0}, {-5, 2, 0, 2}, {7, 7, 7, 7}};
    for (auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "-" + std::to_string(c.b));
        SetUp();
        // Names in descending order, so that every range in the table moves them.
        for (int i = 0; i < NSLOTS; i++) {
            char name[16];
            std::snprintf(name, sizeof name, "N%02d", 99 - i);
            std::memcpy(rs.tznsn[i].name, name, sizeof name);
        }
        sat_name before_sn[NSLOTS];
        kepfile before_k[NSLOTS];
        std::memcpy(before_sn, rs.tznsn, sizeof before_sn);
        std::memcpy(before_k, rs.tznkep, sizeof before_k);
        int n = c.lo <= c.hi ? c.hi - c.lo + 1 : 0;
        EXPECT_EQ(sortzn(rs.tznsn, rs.tznkep, c.a, c.b, SORT_NAME, 0), n);
        EXPECT_EQ(markzn(rs.tznsn, c.a, c.b), n);
        for (int i = 0; i < NSLOTS; i++) {
            bool in = i >= c.lo && i <= c.hi;
            int from = in ? c.lo + c.hi - i : i;  // the range comes out reversed
            EXPECT_EQ(sn_bytes(rs.tznsn[i]), sn_bytes(before_sn[from])) << i;
            EXPECT_EQ(kep_bytes(rs.tznkep[i]), kep_bytes(before_k[from])) << i;
            EXPECT_EQ(update[i], in ? 15 : 7) << i;
        }
    }
}

// Fields that fill their width without a terminator, in the last slot of the
// table: nothing may be read or written beyond the record.
TEST_F(SortZn, FullFieldsStayWithinTheirRecords) {
    place(97, {{"ZZZZZZZZZZZZZZZZ", "00000000000000012345", 1},
               {"AAAAAAAAAAAAAAAA", "00000000000000012345", 2},
               {"MMMMMMMMMMMMMMM ", "00000000000000054321", 3}});
    sat_name full[NSLOTS];
    kepfile k[NSLOTS];
    std::memcpy(full, rs.tznsn, sizeof full);
    std::memcpy(k, rs.tznkep, sizeof k);
    sortzn(rs.tznsn, rs.tznkep, 97, 99, SORT_NAME, 1);
    EXPECT_EQ(sn_bytes(rs.tznsn[97]), sn_bytes(full[97]));
    EXPECT_EQ(sn_name(rs.tznsn[98]), "MMMMMMMMMMMMMMM");
    EXPECT_EQ(kep_bytes(rs.tznkep[98]), kep_bytes(k[99]));
    EXPECT_EQ(sn_bytes(rs.tznsn[99]), sn_bytes(full[98]));
    EXPECT_EQ(markzn(rs.tznsn, 97, 99), 3);
    // The first two share catalogue number 12345, read from the whole width of the field.
    EXPECT_EQ(update[97], 143);
    EXPECT_EQ(update[98], 15);
    EXPECT_EQ(update[99], 143);
}

}  // namespace
