// Several sets of one object in one bulletin: the newest wins, whatever
// their order, and the slot's word does not hang on the order either.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands/bulletin_run.h"
#include "engine/updrun.h"
#include "platform/attrs.h"
#include "readers/scratch.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/formats.h"
#include "support/harness.h"
#include "support/tle_sets.h"

namespace {

scratch rs;

class SameObject : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        sample = tle_sets(std::string(ORBMEND_DATA_DIR) + "/sample-150.tle");
        ASSERT_EQ(sample.size(), 150u);
    }
    // The slots hold the sample's first 100 sets; slot 7's epoch moved by `shift` days.
    void load(double shift) {
        for (int i = 0; i < NSLOTS; i++) {
            clrzn(znsn, znkep, i, i);
            std::snprintf(znsn[i].name, sizeof znsn[i].name, "%s", sample[i].name.c_str());
            std::snprintf(znsn[i].sid, sizeof znsn[i].sid, "%s", sample[i].sid.c_str());
            znkep[i].etime = sample[i].etime + (i == 7 ? shift : 0);
        }
    }
    // UPDATE of every slot from `sets`; the outcome of slot 7.
    SlotOutcome update_from(const std::vector<TleSet>& sets, UpdReport& rep) {
        const std::string text = tle_text(sets, 0, sets.size());
        FILE* f = std::tmpfile();
        EXPECT_NE(f, nullptr);
        std::fwrite(text.data(), 1, text.size(), f);
        std::rewind(f);
        rep = updatezn(runsource{f, nasa_format()}, 0, 99, 0, rs);
        std::fclose(f);
        EXPECT_EQ(rep.end, 0);
        return rep.slot[7].outcome;
    }
    std::vector<TleSet> sample;
};

TEST_F(SameObject, EveryOrderOfThreeSetsGivesTheSameSlotAndWord) {
    // Slot 7's object one, two and three days on; the slot's own epoch
    // before all of them, between them, or after them.
    const std::vector<TleSet> three = {tle_later(sample[7], 1), tle_later(sample[7], 2), tle_later(sample[7], 3)};
    const struct {
        double shift;
        SlotOutcome outcome;
        int mark;
        int from;  // the set the slot holds at the end; -1 its own
    } cases[] = {
        {0, SLOT_UPDATED, ATTR_BRIGHT, 2},
        {2.5, SLOT_UPDATED, ATTR_BRIGHT, 2},
        {5, SLOT_OLDER_KEPT, ATTR_NORMAL, -1},
    };
    for (const auto& c : cases) {
        std::vector<int> order = {0, 1, 2};
        do {
            SCOPED_TRACE("slot moved by " + std::to_string(c.shift) + " days, order " + std::to_string(order[0]) +
                         std::to_string(order[1]) + std::to_string(order[2]));
            load(c.shift);
            const kepfile own = znkep[7];
            std::vector<TleSet> bulletin(sample.begin(), sample.begin() + 5);
            for (int k : order) bulletin.push_back(three[static_cast<size_t>(k)]);
            UpdReport rep;
            EXPECT_EQ(update_from(bulletin, rep), c.outcome);
            EXPECT_EQ(update[7], c.mark);
            EXPECT_EQ(rep.conflicting, 0);
            if (c.from >= 0) {
                TleSet want = three[static_cast<size_t>(c.from)];
                want.name = sample[7].name;
                EXPECT_TRUE(slot_holds(znsn[7], znkep[7], want));
            } else {
                EXPECT_EQ(std::memcmp(&znkep[7], &own, sizeof own), 0);
            }
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// What stays "conflicting": two different sets of the newest epoch, in either
// order, and two objects paired by the name of a slot without a number.
TEST_F(SameObject, TwoSetsOfTheNewestEpochOrTwoObjectsConflict) {
    TleSet newest = tle_later(sample[7], 2);
    TleSet other = newest;
    other.line[2].replace(43, 8, "123.4567");
    other.line[2] = tle_checked(other.line[2]);
    other = tle_parse({other.line[0], other.line[1], other.line[2]})[0];
    TleSet named = tle_later(sample[8], 1);
    named.line[0] = sample[7].line[0];
    named = tle_parse({named.line[0], named.line[1], named.line[2]})[0];
    const struct {
        const char* what;
        std::vector<TleSet> sets;
        SlotOutcome outcome;
        bool numbered;  // the slot carries its catalogue number
    } cases[] = {
        {"the tie first", {newest, other, tle_later(sample[7], 1)}, SLOT_CONFLICTING, true},
        {"the tie last", {tle_later(sample[7], 1), other, newest}, SLOT_CONFLICTING, true},
        {"a tie below the newest", {newest, other, tle_later(sample[7], 3)}, SLOT_UPDATED, true},
        {"a newer one after the tie", {newest, tle_later(sample[7], 3), other}, SLOT_UPDATED, true},
        {"two objects", {tle_later(sample[7], 1), named}, SLOT_CONFLICTING, false},
        {"two objects, the other first", {named, tle_later(sample[7], 1)}, SLOT_CONFLICTING, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load(0);
        if (!c.numbered) znsn[7].sid[0] = '\0';
        UpdReport rep;
        EXPECT_EQ(update_from(c.sets, rep), c.outcome);
        EXPECT_EQ(update[7], c.outcome == SLOT_CONFLICTING ? ATTR_CONFLICT : ATTR_BRIGHT);
    }
}

}  // namespace
