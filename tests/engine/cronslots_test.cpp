// The fixed slots of a select file's lines, and the slots gone stale.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/pickselect.h"
#include "engine/stale.h"
#include "platform/clock.h"
#include "readers/daynum.h"
#include "store/slots.h"
#include "support/harness.h"

namespace {

constexpr int64_t UNIX_DAY = 4749;  // day number of 1970-01-01 00:00

// Each line keeps its place whatever the bulletin holds: repeats of a number
// (in any writing) or of a name (case and trailing blanks aside) take no slot
// and get the first line's; lines past the range get none.
TEST(SelectSlots, EachLineTakesTheNextSlotUnlessItRepeatsOne) {
    TempDir dir;
    write_file("want.txt", "25544\nNOAA 19\n# comment\n\n07530\n25544\nnoaa 19  \n7530\nA0001\nISS\nHST\n");
    FILE* f = std::fopen("want.txt", "r");
    ASSERT_NE(f, nullptr);
    selectfile want;
    ASSERT_EQ(select_read(want, f), 0);
    std::fclose(f);
    ASSERT_EQ(want.n, 9u);
    const struct {
        int lo, hi, taken;
        std::vector<int> slot;
        std::vector<char> repeat;
    } cases[] = {
        {10, 19, 6, {10, 11, 12, 10, 11, 12, 13, 14, 15}, {0, 0, 0, 1, 1, 1, 0, 0, 0}},
        {98, 99, 2, {98, 99, -1, 98, 99, -1, -1, -1, -1}, {0, 0, 0, 1, 1, 1, 0, 0, 0}},
        {1, 0, 0, {-1, -1, -1, -1, -1, -1, -1, -1, -1}, {0, 0, 0, 1, 1, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lo);
        std::vector<int> slot(want.n, 7);
        std::vector<char> repeat(want.n, 7);
        EXPECT_EQ(select_slots(want, c.lo, c.hi, slot.data(), repeat.data()), c.taken);
        EXPECT_EQ(slot, c.slot);
        EXPECT_EQ(repeat, c.repeat);
    }
}

// Older than the days given, by whole days of age; never a slot that holds
// no object.
TEST(StaleSlots, OlderThanTheDaysGivenAndNeverAPlaceholder) {
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    clrzn(sn, k, 0, NSLOTS - 1);
    const double now = 25000.25;
    clock_set_fixed(static_cast<int64_t>((now - UNIX_DAY) * 86400.0 + 0.5));
    const struct {
        int slot;
        const char* name;
        double age;
    } held[] = {{0, "OLD", 57.5},
                {1, "NEW", 3.0},
                {2, "EDGE", 14.9},
                {3, "OVER", 15.01},
                {4, ".HIDDEN", 90.0},
                {5, "", 90.0},
                {6, "Sat09", 90.0},
                {7, "Sat", 90.0},
                // An epoch that is no date has no age to tell.
                {8, "NODATE", 1e12}};
    for (const auto& h : held) {
        std::memset(sn[h.slot].name, 0, sizeof sn[h.slot].name);
        std::snprintf(sn[h.slot].name, sizeof sn[h.slot].name, "%s", h.name);
        k[h.slot].etime = now - h.age;
    }
    int slots[NSLOTS];
    ASSERT_EQ(stale_slots(sn, k, 0, 9, 14, slots), 3);
    EXPECT_EQ(std::vector<int>(slots, slots + 3), (std::vector<int>{0, 3, 7}));
    ASSERT_EQ(stale_slots(sn, k, 1, 9, 14, slots), 2);
    EXPECT_EQ(slots[0], 3);
    EXPECT_EQ(stale_slots(sn, k, 0, 9, 57, slots), 1);
    EXPECT_EQ(stale_slots(sn, k, 0, 9, 56, slots), 2);
    EXPECT_EQ(stale_slots(sn, k, 5, 4, 0, slots), 0);
    clock_use_system();
}

}  // namespace
