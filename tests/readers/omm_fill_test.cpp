// OMM records into the scratch tables, as the NASA reader fills them from
// element sets: the name cut as a name line is, the sid with its element
// set number, the elements, and the masks; one download in TLE and in XML
// gives the same slots but where the TLE rounds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "omm_reading.h"
#include "readers/omm/ommpass.h"
#include "readers/omm/ommrec.h"
#include "readers/rd_nasa.h"
#include "readers/scratch.h"
#include "store/fieldbits.h"
#include "store/slots.h"
#include "support/scratch_window.h"
#include "textfile.h"

namespace {

scratch rs;

ommrec whole_record() {
    ommrec r{};
    std::strcpy(r.name, "ISS (ZARYA)");
    r.norad = 25544;
    r.elset = 999;
    r.rev = 59518;
    r.epoch = 25521.5;
    r.inc = 51.6322;
    r.raan = 272.1219;
    r.ecc = .0007375;
    r.ap = 28.0230;
    r.ma = 332.1155;
    r.mm = 15.49391288;
    r.ndot = .10226E-3;
    r.given = 0x0FFF;
    return r;
}

struct Filled {
    sat_name sn;
    kepfile kp;
    uint16_t mask;
};

// A record into a placeholder slot.
Filled fill(const ommrec& r) {
    Filled f{};
    clrzn(&f.sn, &f.kp, 0, 0);
    f.mask = 0;
    omm_fill(r, f.sn, f.kp, f.mask);
    return f;
}

TEST(OmmFill, AWholeRecordFillsAsAThreeLineSet) {
    Filled f = fill(whole_record());
    EXPECT_EQ(f.mask, DF_NASA3);
    EXPECT_STREQ(f.sn.name, "ISS (ZARYA)");
    EXPECT_STREQ(f.sn.sid, "25544 Ele Set 999");
    EXPECT_EQ(f.kp.etime, 25521.5);
    EXPECT_EQ(f.kp.inc, 51.6322);
    EXPECT_EQ(f.kp.raan, 272.1219);
    EXPECT_EQ(f.kp.ecc, .0007375);
    EXPECT_EQ(f.kp.ap, 28.0230);
    EXPECT_EQ(f.kp.ma, 332.1155);
    EXPECT_EQ(f.kp.mm, 15.49391288);
    EXPECT_EQ(f.kp.decay, .10226E-3);
    EXPECT_EQ(f.kp.erev, 59518);
    // What no element set gives stays as it was.
    EXPECT_EQ(f.kp.blat, 0.0);
    EXPECT_EQ(f.kp.blon, 180.0);
    EXPECT_EQ(f.kp.stype, 1);
}

TEST(OmmFill, WritesTheSidAsTheNasaReaderDoes) {
    const struct {
        long norad;
        long elset;
        bool has_elset;
        const char* sid;
    } cases[] = {
        {25544, 999, true, "25544 Ele Set 999"},
        {42, 7, true, "00042 Ele Set 7"},
        {100000, 999, true, "100000 Ele Set 999"},
        {123456789, 999, true, "123456789 Ele Set 9"},
        {68791, 0, true, "68791 Ele Set 0"},
        {100057, 0, false, "100057"},
        {5, 0, false, "00005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sid);
        ommrec r = whole_record();
        r.norad = c.norad;
        r.elset = c.elset;
        if (!c.has_elset) r.given &= static_cast<uint16_t>(~OMM_ELSET);
        Filled f = fill(r);
        EXPECT_STREQ(f.sn.sid, c.sid);
        // The field's bytes after the text are zero, as the NASA reader leaves them.
        const size_t n = std::strlen(f.sn.sid);
        for (size_t i = n; i < sizeof f.sn.sid; i++) EXPECT_EQ(f.sn.sid[i], '\0') << i;
    }
}

// The five-digit sids of a NASA bulletin: the OMM record of a set writes the same text.
TEST(OmmFill, TheSidOfATwoLineSet) {
    TextFile tle(nasa_line1(42) + nasa_line2(42));
    clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
    ASSERT_EQ(rd_nasa(tle.chan(), rs, 0), 0);
    ommrec r = whole_record();
    r.norad = 42;
    r.elset = 999;
    Filled f = fill(r);
    EXPECT_STREQ(f.sn.sid, rs.tznsn[0].sid);
}

TEST(OmmFill, CutsTheNameAsANameLine) {
    const struct {
        const char* name;
        const char* slot;
    } cases[] = {
        {"GPS BIIR-2  (PRN 13)", "GPS BIIR-2  (PR"},    {"ORBCOMM FM06", "ORBCOMM FM06"},
        {"COSMOS 2522 [GLONASS-M]", "COSMOS 2522 [GL"}, {"SL-8 R/B       ", "SL-8 R/B"},
        {"ABCDEFGHIJKLMN   X", "ABCDEFGHIJKLMN "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ommrec r = whole_record();
        std::strcpy(r.name, c.name);
        Filled f = fill(r);
        EXPECT_STREQ(f.sn.name, c.slot);
    }
}

// A record without a name is named as a two-line set, and the fields it
// does not give keep what the slot held, without their bits.
TEST(OmmFill, GivesOnlyTheFieldsTheRecordGave) {
    ommrec r = whole_record();
    r.given = OMM_REQUIRED | OMM_NORAD;
    Filled f = fill(r);
    EXPECT_EQ(f.mask, DF_NASA2 & ~(DF_DECAY | DF_EREV));
    EXPECT_STREQ(f.sn.name, "?????");
    EXPECT_STREQ(f.sn.sid, "25544");
    EXPECT_EQ(f.kp.decay, 0.000001);
    EXPECT_EQ(f.kp.erev, 33000);

    r.given = OMM_REQUIRED | OMM_NAME;
    f = fill(r);
    EXPECT_EQ(f.mask, DF_NASA3 & ~(DF_SID | DF_DECAY | DF_EREV));
    EXPECT_STREQ(f.sn.sid, "IDSAT00");
}

// The orbcomm sets of one download, in TLE (read by the NASA reader) and in
// XML: the same slots, but for what the TLE's columns round: the epoch to
// 8 decimals of a day, the derivative to 8 decimals, and the eccentricity,
// which CelesTrak cuts to its 7 digits.
TEST(OmmFill, TheTleAndTheXmlOfOneDownloadGiveTheSameSlots) {
    static ReadWindow nasa, omm;
    FILE* tle = std::fopen(omm_sample_path("celestrak-orbcomm-2026-08-28.tle").c_str(), "r");
    FILE* xml = std::fopen(omm_sample_path("celestrak-orbcomm-2026-08-28.xml").c_str(), "r");
    ASSERT_NE(tle, nullptr);
    ASSERT_NE(xml, nullptr);
    clrzn(nasa.sn, nasa.kp, 0, NSLOTS - 1);
    nasa.result = read_window_into(rd_nasa, tle, 0, rs, nasa.sn, nasa.kp, nasa.mask);

    ommreader* r = omm_open(xml, OMM_XML);
    ASSERT_NE(r, nullptr);
    static ommpass p;
    ommpass_start(p, r, false);
    clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
    omm.result = ommpass_next(p, rs);
    omm_close(r);
    std::fclose(tle);
    std::fclose(xml);
    std::memcpy(omm.sn, rs.tznsn, sizeof omm.sn);
    std::memcpy(omm.kp, rs.tznkep, sizeof omm.kp);
    std::memcpy(omm.mask, rs.dataflg, sizeof omm.mask);

    EXPECT_EQ(nasa.result, 0);
    EXPECT_EQ(omm.result, 0);
    for (int k = 0; k < NSLOTS; k++) {
        SCOPED_TRACE("slot " + std::to_string(k));
        EXPECT_EQ(omm.mask[k], nasa.mask[k]);
        EXPECT_EQ(std::memcmp(&omm.sn[k], &nasa.sn[k], sizeof(sat_name)), 0)
            << omm.sn[k].name << " / " << omm.sn[k].sid << " against " << nasa.sn[k].name << " / " << nasa.sn[k].sid;
        const kepfile& a = omm.kp[k];
        const kepfile& b = nasa.kp[k];
        EXPECT_NEAR(a.etime, b.etime, 0.5e-8);
        EXPECT_GE(a.ecc, b.ecc);
        EXPECT_LT(a.ecc - b.ecc, 1e-7);
        EXPECT_NEAR(a.decay, b.decay, 0.5e-8);
        EXPECT_EQ(a.inc, b.inc);
        EXPECT_EQ(a.raan, b.raan);
        EXPECT_EQ(a.ap, b.ap);
        EXPECT_EQ(a.ma, b.ma);
        EXPECT_EQ(a.mm, b.mm);
        EXPECT_EQ(a.erev, b.erev);
    }
    int sets = 0;
    for (uint16_t m : omm.mask) sets += m == DF_NASA3;
    EXPECT_EQ(sets, 14);
}

// The tables of window 1 of a CSV bulletin of 250 numbered records, read
// whole or with the numbers kept unread and only record 150 said to meet a
// slot; the deferred windows are finished entry by entry when `finish`.
struct Window1 {
    sat_name sn[NSLOTS];
    kepfile kp[NSLOTS];
    uint16_t mask[NSLOTS];
};

bool only_150(const void*, long id) { return id == 150; }

void read_window1(bool defer, bool finish, Window1& w) {
    std::string text =
        "OBJECT_NAME,NORAD_CAT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,"
        "ARG_OF_PERICENTER,MEAN_ANOMALY,REV_AT_EPOCH\n";
    for (int k = 1; k <= 250; k++)
        text += "OBJECT " + std::to_string(k) + "," + std::to_string(k) + ",2026-07-19T01:02:03,15.5,.000" +
                std::to_string(k) + ",53.2,10,20,30," + std::to_string(k) + "\n";
    TextFile f(text);
    ommreader* r = omm_open(f.chan(), OMM_CSV);
    ASSERT_NE(r, nullptr);
    static ommpass p;
    ommpass_start(p, r, defer);
    for (int window = 0; window < 2; window++) {
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        ASSERT_EQ(ommpass_next(p, rs), 1);
        if (window == 0) ommpass_filter(p, pairfilter{only_150, nullptr});
    }
    for (int k = 0; finish && k < NSLOTS; k++) EXPECT_TRUE(ommpass_finish(p, k, rs));
    omm_close(r);
    std::memcpy(w.sn, rs.tznsn, sizeof w.sn);
    std::memcpy(w.kp, rs.tznkep, sizeof w.kp);
    std::memcpy(w.mask, rs.dataflg, sizeof w.mask);
}

// A record left unread that meets no slot is only counted: its mask lacks
// the name and the id, so that it pairs with none, and its slot is left;
// finished, every entry is as the window read whole gives it.
TEST(OmmFill, ARecordThatMeetsNoSlotIsOnlyCountedUntilFinished) {
    static Window1 whole, counted, finished;
    read_window1(false, false, whole);
    read_window1(true, false, counted);
    read_window1(true, true, finished);
    for (int k = 0; k < NSLOTS; k++) {
        SCOPED_TRACE("entry " + std::to_string(k));
        ASSERT_EQ(whole.mask[k], DF_NASA3 & ~DF_DECAY);
        // Record 101 was read with the window before, whole; record 150 may meet a slot.
        if (k == 0 || k == 49) {
            EXPECT_EQ(std::string(counted.sn[k].name), "OBJECT " + std::to_string(101 + k));
            EXPECT_EQ(counted.mask[k], whole.mask[k]);
        } else {
            EXPECT_EQ(counted.mask[k], whole.mask[k] & ~(DF_NAME | DF_SID));
            EXPECT_EQ(std::string(counted.sn[k].sid), "IDSAT" + std::string(k < 10 ? "0" : "") + std::to_string(k));
        }
        EXPECT_EQ(finished.mask[k], whole.mask[k]);
        EXPECT_EQ(std::memcmp(&finished.sn[k], &whole.sn[k], sizeof(sat_name)), 0) << finished.sn[k].name;
        EXPECT_EQ(std::memcmp(&finished.kp[k], &whole.kp[k], sizeof(kepfile)), 0);
    }
}

}  // namespace
