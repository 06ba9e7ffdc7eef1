// OMM bulletins through the runs of UPDATE, RELOAD and PICK: the same slots
// as the TLE of the same download, numbers past 99999 paired with slots
// that write them in Alpha-5, and a bulletin cut short or malformed taken
// not at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/picklist.h"
#include "engine/pickselect.h"
#include "engine/updrun.h"
#include "readers/formats.h"
#include "readers/omm/ommformat.h"
#include "readers/scratch.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/formats.h"
#include "support/harness.h"
#include "support/omm_data.h"
#include "support/tmp_bulletin.h"

namespace {

scratch rs;

class OmmRuns : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
    }
    // RELOAD of slots 0-99 from the bulletin in `format`.
    void reload(const std::string& text, const bformat* format) {
        Bulletin b(text);
        ASSERT_NE(b.f, nullptr);
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        rs.igflag = 0;
        ASSERT_EQ(reloadread(runsource{b.f, format}, rs), 0);
        reloadzn(0, 99, rs);
    }
};

TEST_F(OmmRuns, TheTleAndTheXmlOfOneDownloadGiveTheSameSlots) {
    reload(omm_data("celestrak-orbcomm-2026-08-28.tle"), nasa_format());
    sat_name tsn[NSLOTS];
    kepfile tkep[NSLOTS];
    std::memcpy(tsn, znsn, sizeof tsn);
    std::memcpy(tkep, znkep, sizeof tkep);
    reset_program_state();
    reload(omm_data("celestrak-orbcomm-2026-08-28.xml"), omm_format());
    int sets = 0;
    for (int i = 0; i < NSLOTS; i++) {
        SCOPED_TRACE("slot " + std::to_string(i));
        EXPECT_STREQ(znsn[i].name, tsn[i].name);
        EXPECT_STREQ(znsn[i].sid, tsn[i].sid);
        if (std::strncmp(tsn[i].sid, "IDSAT", 5) != 0) sets++;
        EXPECT_NEAR(znkep[i].etime, tkep[i].etime, 1e-8);
        EXPECT_DOUBLE_EQ(znkep[i].inc, tkep[i].inc);
        EXPECT_DOUBLE_EQ(znkep[i].raan, tkep[i].raan);
        EXPECT_DOUBLE_EQ(znkep[i].ap, tkep[i].ap);
        EXPECT_DOUBLE_EQ(znkep[i].ma, tkep[i].ma);
        EXPECT_DOUBLE_EQ(znkep[i].mm, tkep[i].mm);
        EXPECT_EQ(znkep[i].erev, tkep[i].erev);
        // The TLE writes the eccentricity in seven digits, the derivative in fewer.
        EXPECT_NEAR(znkep[i].ecc, tkep[i].ecc, 1e-7);
        EXPECT_NEAR(znkep[i].decay, tkep[i].decay, 1e-8);
    }
    EXPECT_EQ(sets, 14);
}

// The slice's records numbered past 99999, as slots that write them in
// Alpha-5 under other names.
struct Wide {
    const char* alpha5;
    long number;
};
constexpr Wide WIDE[] = {{"A0000", 100000}, {"A0057", 100057}, {"A0080", 100080}, {"A0082", 100082}};

TEST_F(OmmRuns, NumbersPastFiveDigitsPairWithTheirAlpha5Slots) {
    const std::string csv = omm_data("celestrak-active-2026-07-19-slice.csv");
    for (int i = 0; i < NSLOTS; i++) clrzn(znsn, znkep, i, i);
    for (size_t k = 0; k < std::size(WIDE); k++) {
        std::snprintf(znsn[k].name, sizeof znsn[k].name, "OLD NAME %d", static_cast<int>(k % 10));
        std::snprintf(znsn[k].sid, sizeof znsn[k].sid, "%s Ele Set 1", WIDE[k].alpha5);
        znkep[k].etime = 1.0;
    }
    // A number of the Alpha-5 range that the slice does not hold.
    std::snprintf(znsn[4].name, sizeof znsn[4].name, "NOT IN SLICE");
    std::snprintf(znsn[4].sid, sizeof znsn[4].sid, "A0001 Ele Set 1");
    znkep[4].etime = 1.0;
    Bulletin b(csv);
    ASSERT_NE(b.f, nullptr);
    const UpdReport rep = updatezn(runsource{b.f, omm_format()}, 0, 4, 0, rs);
    ASSERT_EQ(rep.end, 0);
    for (size_t k = 0; k < std::size(WIDE); k++) {
        SCOPED_TRACE(WIDE[k].alpha5);
        EXPECT_EQ(rep.slot[k].outcome, SLOT_UPDATED);
        EXPECT_GT(znkep[k].etime, 9000.0);
        char want[20];
        std::snprintf(want, sizeof want, "%ld", WIDE[k].number);
        EXPECT_EQ(std::strncmp(znsn[k].sid, want, std::strlen(want)), 0) << znsn[k].sid;
    }
    EXPECT_EQ(rep.slot[4].outcome, SLOT_NOT_FOUND);
    EXPECT_EQ(znkep[4].etime, 1.0);
}

TEST_F(OmmRuns, PickAndSelectFindAnObjectByNumberAlpha5OrName) {
    Bulletin b(omm_data("celestrak-active-2026-07-19-slice.csv"));
    ASSERT_NE(b.f, nullptr);
    picklist pl;
    ASSERT_EQ(picklist_read(pl, runsource{b.f, omm_format()}, 100, rs), PICK_OK);
    ASSERT_EQ(pl.nrows, 40u);
    const struct {
        const char* filter;
        long id;
    } cases[] = {
        {"100057", 100057}, {"a0057", 100057}, {"A0057", 100057}, {"SOYUZ-MS 29", 100057}, {"saramago", 100000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter);
        pick_setfilter(pl, c.filter);
        ASSERT_EQ(pl.nshown, 1u);
        EXPECT_EQ(pl.rows[pl.shown[0]].id, c.id);
    }
    Bulletin sel("A0057\n100080\nSARAMAGO\n");
    ASSERT_NE(sel.f, nullptr);
    selectfile f;
    ASSERT_EQ(select_read(f, sel.f), 0);
    std::vector<selectfound> found(f.n);
    select_match(pl, f, found.data());
    const long want[] = {100057, 100080, 100000};
    for (size_t i = 0; i < 3; i++) {
        ASSERT_GE(found[i].row, 0) << i;
        EXPECT_EQ(pl.rows[found[i].row].id, want[i]);
    }
}

// The list shows a record's whole name; the slot takes its first 15
// characters, and the record read again from its offset is the one listed.
TEST_F(OmmRuns, PickListsWholeNamesTheSlotTakesItsCut) {
    Bulletin b(
        "OBJECT_NAME,NORAD_CAT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
        "ARG_OF_PERICENTER,MEAN_ANOMALY\n"
        "STARLINK-31234 (V2 MINI),100123,2026-07-19T01:02:03.456789,15.5,.0001,53.2,10,20,30\n");
    ASSERT_NE(b.f, nullptr);
    picklist pl;
    ASSERT_EQ(picklist_read(pl, runsource{b.f, omm_format()}, 100, rs), PICK_OK);
    ASSERT_EQ(pl.nrows, 1u);
    EXPECT_STREQ(pl.rows[0].name, "STARLINK-31234 (V2 MINI)");
    char slot[sizeof sat_name::name];
    pick_slotname(pl.rows[0], slot);
    EXPECT_STREQ(slot, "STARLINK-31234 ");
    const int rows[] = {0};
    ASSERT_EQ(pick_reread(pl, rows, 1, runsource{b.f, omm_format()}, rs), PICK_OK);
}

// The slots as a run found them.
struct Held {
    sat_name sn[NSLOTS];
    kepfile kep[NSLOTS];
    void take() {
        std::memcpy(sn, znsn, sizeof sn);
        std::memcpy(kep, znkep, sizeof kep);
    }
    bool same() const { return std::memcmp(sn, znsn, sizeof sn) == 0 && std::memcmp(kep, znkep, sizeof kep) == 0; }
};

TEST_F(OmmRuns, ACutOrMalformedBulletinChangesNothingAndSaysWhy) {
    const std::string json = omm_data("celestrak-gps-ops-2026-08-30.json");
    const std::string xml = omm_data("celestrak-orbcomm-2026-08-28.xml");
    std::string many = json.substr(0, json.rfind(']'));
    // Past the first window, so that windows were merged before the fault shows.
    std::string big = "[";
    for (int k = 0; k < 5; k++) big += many.substr(many.find('{')) + (k < 4 ? "," : "");
    const struct {
        const char* what;
        std::string text;
        int err;
        const char* says;
    } cases[] = {
        {"a JSON array without its ]", big, OMMF_CUT, "bulletin.json ends inside a record (an incomplete download?)"},
        {"XML without its closing tags", xml.substr(0, xml.rfind("</omm>")), OMMF_CUT,
         "bulletin.json ends inside a record (an incomplete download?)"},
        {"a JSON syntax error", big + ",}]", OMMF_SYNTAX, "bulletin.json is not well formed at line "},
        // The place and the kind of a syntax error travel with the read to its message.
        {"a KVN line without =", "CCSDS_OMM_VERS = 2.0\nOBJECT_NAME GPS\n", OMMF_SYNTAX,
         "bulletin.json is not well formed at line 2, column 1: a line that is not KEY = value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        reset_program_state();
        reload(xml, omm_format());
        // The slots' numbers are the GPS satellites', so that the JSON pairs with them.
        Bulletin gps(json);
        ASSERT_NE(gps.f, nullptr);
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        ASSERT_EQ(reloadread(runsource{gps.f, omm_format()}, rs), 0);
        reloadzn(0, 99, rs);
        for (int i = 0; i < NSLOTS; i++) znkep[i].etime -= 1;
        Held before;
        before.take();
        Bulletin b(c.text);
        ASSERT_NE(b.f, nullptr);
        const UpdReport rep = updatezn(runsource{b.f, omm_format()}, 0, 99, 0, rs);
        EXPECT_EQ(rep.end, c.err);
        EXPECT_EQ(rep.updated, 0);
        EXPECT_TRUE(before.same());
        std::rewind(b.f);
        EXPECT_EQ(reloadread(runsource{b.f, omm_format()}, rs), c.err);
        char text[200];
        ASSERT_TRUE(format_fault(rep.end, rs, "bulletin.json", text, sizeof text));
        EXPECT_EQ(std::string(text).substr(0, std::strlen(c.says)), c.says);
    }
}

// A CSV bulletin of `n` records numbered 1 to n, named "OBJECT k", with
// the eccentricity of the records in `bad` out of range, no number for
// those in `unnumbered`, and an element set number that is none for those
// in `badset`.
std::string numbered_csv(int n, const std::vector<int>& bad, const std::vector<int>& unnumbered = {},
                         const std::vector<int>& badset = {}) {
    auto in = [](const std::vector<int>& v, int k) { return std::find(v.begin(), v.end(), k) != v.end(); };
    std::string text =
        "OBJECT_NAME,NORAD_CAT_ID,ELEMENT_SET_NO,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
        "ARG_OF_PERICENTER,MEAN_ANOMALY,REV_AT_EPOCH\n";
    for (int k = 1; k <= n; k++) {
        text += "OBJECT " + std::to_string(k) + "," + (in(unnumbered, k) ? "" : std::to_string(k)) + "," +
                (in(badset, k) ? "x9" : "999") + ",2026-07-19T01:02:03,15.5," + (in(bad, k) ? "1.5" : ".0001") +
                ",53.2,10,20,30,4\n";
    }
    return text;
}

// UPDATE reads the numbers of the records that meet a slot: one that proves
// to be no set pairs with none and is counted as skipped; RELOAD counts the
// whole bulletin, every record read whole.
TEST_F(OmmRuns, ARecordPastTheFirstWindowIsCheckedWhenItMeetsASlot) {
    // Records 150, 170 and 220 are refused; the slots hold 150, 151, 260 and
    // 170. The last window, 301 to 400, is read whole in any case.
    const std::string csv = numbered_csv(400, {150, 220}, {}, {170});
    for (int i = 0; i < NSLOTS; i++) clrzn(znsn, znkep, i, i);
    const int held[] = {150, 151, 260, 170};
    for (int i = 0; i < 4; i++) {
        std::snprintf(znsn[i].name, sizeof znsn[i].name, "OBJECT %d", held[i]);
        std::snprintf(znsn[i].sid, sizeof znsn[i].sid, "%05d", held[i]);
        znkep[i].etime = 1.0;
    }
    Bulletin b(csv);
    ASSERT_NE(b.f, nullptr);
    const UpdReport rep = updatezn(runsource{b.f, omm_format()}, 0, 3, 0, rs);
    ASSERT_EQ(rep.end, 0);
    EXPECT_EQ(rep.slot[0].outcome, SLOT_NOT_FOUND);
    EXPECT_EQ(znkep[0].etime, 1.0);
    EXPECT_EQ(rep.slot[1].outcome, SLOT_UPDATED);
    EXPECT_DOUBLE_EQ(znkep[1].ecc, .0001);
    EXPECT_EQ(rep.slot[2].outcome, SLOT_UPDATED);
    EXPECT_DOUBLE_EQ(znkep[2].mm, 15.5);
    EXPECT_EQ(rep.slot[3].outcome, SLOT_NOT_FOUND);
    // Record 150 stands on line 151; 220 met no slot, and its numbers were not read.
    EXPECT_EQ(rep.notes.skipped, 2);
    EXPECT_EQ(rep.notes.firstskip, 151);
    EXPECT_EQ(rep.sets, 398);

    std::rewind(b.f);
    clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
    ASSERT_EQ(reloadread(runsource{b.f, omm_format()}, rs), 1);
    EXPECT_EQ(rs.bsets, 397);
    EXPECT_EQ(rs.notes.skipped, 3);
    EXPECT_EQ(rs.notes.firstskip, 151);
}

// Past the first window too, a slot without a number pairs by name with
// any record, and a record without a number by name with any slot.
TEST_F(OmmRuns, NamesPairPastTheFirstWindow) {
    Bulletin b(numbered_csv(400, {}, {250}));
    ASSERT_NE(b.f, nullptr);
    for (int i = 0; i < NSLOTS; i++) clrzn(znsn, znkep, i, i);
    std::snprintf(znsn[0].name, sizeof znsn[0].name, "OBJECT 260");
    std::memset(znsn[0].sid, 0, sizeof znsn[0].sid);
    std::snprintf(znsn[1].name, sizeof znsn[1].name, "OBJECT 250");
    std::snprintf(znsn[1].sid, sizeof znsn[1].sid, "00999");
    for (int slot : {0, 1}) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        znkep[slot].etime = 1.0;
        std::rewind(b.f);
        const UpdReport rep = updatezn(runsource{b.f, omm_format()}, slot, slot, 0, rs);
        ASSERT_EQ(rep.end, 0);
        EXPECT_EQ(rep.slot[slot].outcome, SLOT_UPDATED);
        EXPECT_DOUBLE_EQ(znkep[slot].ecc, .0001);
        EXPECT_EQ(rep.sets, 400);
    }
}

}  // namespace
