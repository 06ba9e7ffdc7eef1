// Each OMM form as it is served and as people save it, read into the
// records expected: CelesTrak's CSV, JSON, XML and KVN, Space-Track's JSON,
// and the same forms with quotes, a byte-order mark, another column order,
// escapes, namespace prefixes, comments and units.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "omm_reading.h"
#include "readers/omm/ommkeys.h"
#include "readers/omm/ommread.h"
#include "readers/omm/ommvalue.h"

namespace {

// An epoch by its parts: the day number of day `doy` of `year` and the time
// of day, counted as the scale counts (floor((year - 1957) * 365.25) + doy).
struct Epoch {
    // Days of the year run from 1, so 2026-11-15 is doy 319, and an epoch written as 2026-319 or
    // as 2026-11-15 has one expectation.
    int year, doy, h, m, s;
    // Whole microseconds, not the digits after a point: 24032 stands for .024032 s. Padding it to
    // six digits with a leading zero would make the literal octal.
    long us;
    // For 2026, 319, 8:02:34.132128 the floor of 69 * 365.25 is 25202, plus 319 gives 25521, and
    // 28954.132128 s over 86400 adds .335117. Doubles of that size lie about 3.6e-12 apart, so the
    // tolerance of 5.8e-12 day in expect_record leaves room for a rounding step and no more.
    double day() const {
        return std::floor((year - 1957) * 365.25) + doy +
               ((h * 60 + m) * 60 + s + static_cast<double>(us) / 1e6) / 86400.0;
    }
};

// Twelve bits, as many as the element fields that expect_record compares. Columns such as BSTAR
// and OBJECT_ID add none: the samples that carry them still expect exactly this mask.
constexpr uint16_t ALL = 0x0FFF;

// Filled by position in cases(), so a member moved or inserted here shifts the values after it,
// often without a complaint from the compiler, as most are plain numbers.
struct Want {
    // Also the index into OmmRead's recs and at. The reader itself counts from 1, hence the + 1 in
    // expect_record.
    long record;  // its index in the read, from 0
    long line;
    const char* name;
    long norad, elset;
    Epoch epoch;
    double inc, raan, ecc, ap, ma, mm, ndot;
    long rev;
    // Tells a field given as 0 from one left out, as both read as 0. An eccentricity of 0 in the
    // JSON object has its bit set, a null REV_AT_EPOCH has not.
    uint16_t given;
};

// One text and what its read must give. The count covers the whole read, while want may list just
// a few of the records or none.
struct Case {
    const char* what;
    std::string text;
    int form;
    // The test of expected records indexes by Want::record after checking this count, so each
    // record listed in want must be below it.
    size_t count;
    std::vector<Want> want;
};

// Uses EXPECT throughout, so one wrong field does not hide the others; the caller's traces name
// the case and the record.
void expect_record(const ommrec& r, const ommwhere& at, const Want& w) {
    EXPECT_EQ(at.line, w.line);
    EXPECT_EQ(at.record, w.record + 1);
    EXPECT_EQ(r.given, w.given);
    // A field not given is 0.
    EXPECT_STREQ(r.name, w.name);
    EXPECT_EQ(r.norad, w.norad);
    EXPECT_EQ(r.elset, w.elset);
    EXPECT_EQ(r.rev, w.rev);
    EXPECT_EQ(r.ndot, w.ndot);
    // The day number is exact to the microsecond.
    EXPECT_NEAR(r.epoch, w.epoch.day(), 0.5e-6 / 86400);
    // Exact equality on purpose: the reader must turn the decimal text into the same double as the
    // compiler makes of the literal, whether it is written .00067979, 1e1 or "2.5E+1".
    EXPECT_EQ(r.inc, w.inc);
    EXPECT_EQ(r.raan, w.raan);
    EXPECT_EQ(r.ecc, w.ecc);
    EXPECT_EQ(r.ap, w.ap);
    EXPECT_EQ(r.ma, w.ma);
    EXPECT_EQ(r.mm, w.mm);
}

// Two records that give the same fields, the same values.
void expect_same_fields(const ommrec& a, const ommrec& b) {
    // Where a record stands and what it holds unread are left out, so records of different forms,
    // or read in different ways, can be compared.
    EXPECT_EQ(a.given, b.given);
    EXPECT_STREQ(a.name, b.name);
    EXPECT_EQ(a.norad, b.norad);
    EXPECT_EQ(a.elset, b.elset);
    EXPECT_EQ(a.rev, b.rev);
    // Pointers to members in one braced list must share one type, so a field of another type needs
    // its own line. The epoch is compared exactly here, as both sides come from the reader and not
    // from Epoch::day().
    for (auto f : {&ommrec::epoch, &ommrec::inc, &ommrec::raan, &ommrec::ecc, &ommrec::ap, &ommrec::ma, &ommrec::mm,
                   &ommrec::ndot})
        EXPECT_EQ(a.*f, b.*f);
}

// The first row holds a comma and doubled quotes inside a quoted name, and an epoch by day of the
// year with a Z. A blank line follows, then a row whose empty cells count as not given. The last
// has a line end inside its name and none after it. Rows end in CRLF or LF, and BSTAR and NOTE
// must be passed over without shifting the other columns.
const std::string QUOTED_CSV =
    "\xEF\xBB\xBF\"NORAD_CAT_ID\",\"OBJECT_NAME\",EPOCH,BSTAR,INCLINATION,RA_OF_ASC_NODE,ECCENTRICITY,"
    "ARG_OF_PERICENTER,MEAN_ANOMALY,MEAN_MOTION,MEAN_MOTION_DOT,ELEMENT_SET_NO,REV_AT_EPOCH,NOTE\r\n"
    "100057,\"SOYUZ-MS 29, \"\"ISS\"\" CREW\",2026-200T04:27:19.257120Z,.82168399E-4,51.6318,141.7399,.00067979,"
    "313.2287,46.8133,15.49047695,.4087E-4,999,57617,\"a, b\"\r\n"
    "\r\n"
    "25544,ISS (ZARYA),2026-11-15T08:02:34.132128,0,51.6322,272.1219,.0007375,28.0230,332.1155,15.49391288,"
    "-.22483E-4,,,\n"
    "7,\"TWO\nLINES\",2026-01-01T00:00:00,0,0,0,0,0,0,1,0,1,2,x";

const std::string PREFIXED_XML = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- saved by hand -->
<n:omm xmlns:n="urn:ccsds:ndm" id="CCSDS_OMM_VERS" version="3.0">
  <n:header><n:CREATION_DATE>2026-11-15T10:00:00</n:CREATION_DATE></n:header>
  <n:body><n:segment>
    <n:metadata>
      <n:OBJECT_NAME>SL-8 R/B &amp; <![CDATA[DEB <1>]]></n:OBJECT_NAME>
      <n:OBJECT_ID>1998-067A</n:OBJECT_ID>
    </n:metadata>
    <n:data>
      <!-- the elements -->
      <n:meanElements>
        <n:EPOCH> 2026-319T08:02:34.132128 </n:EPOCH>
        <n:MEAN_MOTION units="rev/day">15.49391288</n:MEAN_MOTION>
        <n:ECCENTRICITY>.0007375</n:ECCENTRICITY>
        <n:INCLINATION units="deg">51.6322</n:INCLINATION>
        <n:RA_OF_ASC_NODE units="deg">272.1219</n:RA_OF_ASC_NODE>
        <n:ARG_OF_PERICENTER units="deg">28.0230</n:ARG_OF_PERICENTER>
        <n:MEAN_ANOMALY units="deg">332.1155</n:MEAN_ANOMALY>
      </n:meanElements>
      <n:tleParameters>
        <n:NORAD_CAT_ID>123456789</n:NORAD_CAT_ID>
        <n:ELEMENT_SET_NO>7</n:ELEMENT_SET_NO>
        <n:REV_AT_EPOCH>59518</n:REV_AT_EPOCH>
        <n:MEAN_MOTION_DOT units="rev/day**2">.10226E-3</n:MEAN_MOTION_DOT>
      </n:tleParameters>
    </n:data>
  </n:segment></n:body>
</n:omm>
)";

const std::string COMMENTED_KVN =
    "CCSDS_OMM_VERS = 2.0\n"
    "COMMENT This is a comment\n"
    "CREATION_DATE = 2026-11-15T10:00:00\n"
    "ORIGINATOR = ME\n"
    "\n"
    "OBJECT_NAME = COSMOS 2522 [GLONASS-M]\n"
    "OBJECT_ID = 2017-055A\n"
    "EPOCH = 2026-07-18T02:15:19.099584\n"
    "MEAN_MOTION = 2.13101776 [rev/day]\n"
    "ECCENTRICITY = .0010876\n"
    "INCLINATION = 64.0809 [deg]\n"
    "RA_OF_ASC_NODE = 190.8323   [deg]\n"
    "ARG_OF_PERICENTER = 240.6480 [deg]\n"
    "MEAN_ANOMALY = 119.2397 [deg]\n"
    "COMMENT units on the TLE parameters too\n"
    "NORAD_CAT_ID = 42939\n"
    "ELEMENT_SET_NO = 999\n"
    "REV_AT_EPOCH = 6863\n"
    "MEAN_MOTION_DOT = .6E-6 [rev/day**2]\n"
    "CCSDS_OMM_VERS = 2.0\r\n"
    "OBJECT_NAME = ISS (ZARYA)\r\n"
    "EPOCH = 2026-11-15T08:02:34.132128\r\n"
    "MEAN_MOTION = 15.49391288\r\n"
    "ECCENTRICITY = .0007375\r\n"
    "INCLINATION = 51.6322\r\n"
    "RA_OF_ASC_NODE = 272.1219\r\n"
    "ARG_OF_PERICENTER = 28.0230\r\n"
    "MEAN_ANOMALY = 332.1155\r\n";

const std::string ESCAPED_JSON = R"(

  {
    "OBJECT_NAME" : "\u0041Q\u00e9 \"X\"",
    "OBJECT_ID": null,
    "EXTRA": {"a": [1, 2, {"EPOCH": null}], "MEAN_MOTION": "x"},
    "EPOCH":"2026-08-22T12:30:24.433632Z",
    "MEAN_MOTION":"15.5", "ECCENTRICITY":0,"INCLINATION":1e1,
    "RA_OF_ASC_NODE"	:	"2.5E+1",
    "ARG_OF_PERICENTER": 0.5, "MEAN_ANOMALY": 360,
    "NORAD_CAT_ID": 999999999, "ELEMENT_SET_NO": null, "REV_AT_EPOCH": null
  }
)";

const Want ISS = {0,         3,        "ISS (ZARYA)",
                  25544,     999,      {2026, 319, 8, 2, 34, 132128},
                  51.6322,   272.1219, .0007375,
                  28.0230,   332.1155, 15.49391288,
                  .10226E-3, 59518,    ALL};

// The same set where a KVN message begins, on its first line.
Want at_line(Want w, long line) {
    // The copy is changed, so the shared ISS keeps its line for the XML case.
    w.line = line;
    return w;
}

std::vector<Case> cases() {
    return {
        {"CelesTrak CSV of 2026",
         omm_sample("celestrak-active-2026-07-19-slice.csv"),
         OMM_CSV,
         40,
         {{0,
           2,
           "ASTRA 5B",
           39617,
           999,
           {2026, 200, 6, 26, 44, 873088},
           0.0680,
           306.9267,
           .00020478,
           178.5654,
           291.6985,
           1.00270422,
           .132E-5,
           4498,
           ALL},
          {35,
           37,
           "SARAMAGO",
           100000,
           999,
           {2026, 200, 5, 59, 58, 24032},
           97.4598,
           158.3954,
           .00056994,
           250.1052,
           109.9569,
           15.20507071,
           .4319E-4,
           1657,
           ALL},
          {39,
           41,
           "AAGAMAN OBJECT C",
           100082,
           999,
           {2026, 200, 6, 53, 4, 360128},
           59.9327,
           301.4159,
           .00069768,
           296.8048,
           63.2325,
           15.39921909,
           .13414E-3,
           14,
           ALL}}},
        {"CelesTrak CSV of 2024",
         omm_sample("celestrak-gps-ops-2024.csv"),
         OMM_CSV,
         31,
         {{0,
           2,
           "GPS BIIR-2  (PRN 13)",
           24876,
           999,
           {2024, 91, 12, 0, 7, 216128},
           55.6441,
           130.1682,
           .0076853,
           52.0643,
           308.6990,
           2.00565535,
           .45E-6,
           19575,
           ALL}}},
        {"CSV with quotes, a byte-order mark and another column order",
         QUOTED_CSV,
         OMM_CSV,
         3,
         {{0,
           2,
           "SOYUZ-MS 29, \"ISS\" CREW",
           100057,
           999,
           {2026, 200, 4, 27, 19, 257120},
           51.6318,
           141.7399,
           .00067979,
           313.2287,
           46.8133,
           15.49047695,
           .4087E-4,
           57617,
           ALL},
          {1,
           4,
           "ISS (ZARYA)",
           25544,
           0,
           {2026, 319, 8, 2, 34, 132128},
           51.6322,
           272.1219,
           .0007375,
           28.0230,
           332.1155,
           15.49391288,
           -.22483E-4,
           0,
           ALL & ~(OMM_ELSET | OMM_REV)},
          {2, 5, "TWO\nLINES", 7, 1, {2026, 1, 0, 0, 0, 0}, 0, 0, 0, 0, 0, 1, 0, 2, ALL}}},
        {"CelesTrak JSON",
         omm_sample("celestrak-gps-ops-2026-08-30.json"),
         OMM_JSON,
         32,
         {{0,
           1,
           "GPS BIIR-5  (PRN 22)",
           26407,
           999,
           {2026, 242, 5, 41, 27, 701088},
           54.8422,
           212.2225,
           0.0118917,
           303.4899,
           166.8198,
           2.00558189,
           4.9e-7,
           19143,
           ALL},
          {31,
           1,
           "GPS BIII-10 (PRN 13)",
           68791,
           999,
           {2026, 241, 10, 39, 24, 90912},
           54.9578,
           204.8928,
           0.00209224,
           104.1969,
           71.7857,
           2.00576445,
           4.0e-7,
           230,
           ALL}}},
        {"Space-Track JSON",
         omm_sample("spacetrack-gp-2024-06-01.json"),
         OMM_JSON,
         1,
         {{0,
           1,
           "PREFIRE-1",
           59881,
           999,
           {2024, 153, 7, 9, 58, 519872},
           97.4987,
           11.0288,
           0.00128560,
           280.0775,
           79.9005,
           15.11864619,
           0.00004362,
           105,
           ALL}}},
        {"a single JSON object with escapes and white space",
         ESCAPED_JSON,
         OMM_JSON,
         1,
         {{0,
           3,
           "AQ\xC3\xA9 \"X\"",
           999999999,
           0,
           {2026, 234, 12, 30, 24, 433632},
           10,
           25,
           0,
           0.5,
           360,
           15.5,
           0,
           0,
           ALL & ~(OMM_ELSET | OMM_REV | OMM_NDOT)}}},
        {"CelesTrak XML in an <ndm>", omm_sample("celestrak-iss-2026-11-15.xml"), OMM_XML, 1, {ISS}},
        {"CelesTrak XML of 14 messages",
         omm_sample("celestrak-orbcomm-2026-08-28.xml"),
         OMM_XML,
         14,
         {{0,
           3,
           "ORBCOMM FM06",
           25118,
           999,
           {2026, 238, 12, 36, 56, 193696},
           45.0137,
           74.0578,
           .00001245,
           181.9957,
           200.2334,
           14.47709131,
           .1254E-4,
           50458,
           ALL}}},
        {"a bare <omm> with namespace prefixes, units, comments and CDATA",
         PREFIXED_XML,
         OMM_XML,
         1,
         {{0,
           3,
           "SL-8 R/B & DEB <1>",
           123456789,
           7,
           {2026, 319, 8, 2, 34, 132128},
           51.6322,
           272.1219,
           .0007375,
           28.0230,
           332.1155,
           15.49391288,
           .10226E-3,
           59518,
           ALL}}},
        {"CelesTrak KVN", omm_sample("celestrak-iss-2026-11-15.kvn"), OMM_KVN, 1, {at_line(ISS, 1)}},
        {"KVN messages with comments and units",
         COMMENTED_KVN,
         OMM_KVN,
         2,
         {{0,
           1,
           "COSMOS 2522 [GLONASS-M]",
           42939,
           999,
           {2026, 199, 2, 15, 19, 99584},
           64.0809,
           190.8323,
           .0010876,
           240.6480,
           119.2397,
           2.13101776,
           .6E-6,
           6863,
           ALL},
          {1,
           20,
           "ISS (ZARYA)",
           0,
           0,
           {2026, 319, 8, 2, 34, 132128},
           51.6322,
           272.1219,
           .0007375,
           28.0230,
           332.1155,
           15.49391288,
           0,
           0,
           OMM_NAME | OMM_REQUIRED}}},
    };
}

TEST(OmmForms, ReadTheRecordsExpected) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        // Catches a sample not found, which would otherwise show up as a puzzling read error. A
        // failed ASSERT leaves the whole test, so the cases after it do not run.
        ASSERT_FALSE(c.text.empty());
        OmmRead got = omm_read_text(c.text, c.form);
        EXPECT_EQ(got.result, OMM_END) << got.st.what << " at line " << got.st.line << ", column " << got.st.col;
        // Must come before the loop over want, which indexes recs and at without a check of its
        // own.
        ASSERT_EQ(got.recs.size(), c.count);
        // A reader may pass over a bad record and go on, so reaching OMM_END alone does not prove
        // that each one was taken.
        EXPECT_EQ(got.st.skips.count, 0);
        EXPECT_EQ(got.st.records, static_cast<long>(c.count));
        for (const Want& w : c.want) {
            SCOPED_TRACE("record " + std::to_string(w.record));
            expect_record(got.recs[static_cast<size_t>(w.record)], got.at[static_cast<size_t>(w.record)], w);
        }
    }
}

// The ISS of one download in KVN and in XML: the same record.
TEST(OmmForms, OneSetInTwoFormsIsOneRecord) {
    OmmRead kvn = omm_read_text(omm_sample("celestrak-iss-2026-11-15.kvn"), OMM_KVN);
    OmmRead xml = omm_read_text(omm_sample("celestrak-iss-2026-11-15.xml"), OMM_XML);
    ASSERT_EQ(kvn.recs.size(), 1u);
    ASSERT_EQ(xml.recs.size(), 1u);
    expect_same_fields(kvn.recs[0], xml.recs[0]);
}

// A record whose numbers were kept unread reads, once they are read, as
// the record read whole; whatever way its form hands over the texts.
TEST(OmmForms, NumbersKeptUnreadReadAsTheRecordReadWhole) {
    std::vector<Case> all = cases();
    // A record that gives its fields again and again, more texts than the
    // record has room for.
    std::string again = R"([{"OBJECT_NAME":"ISS","NORAD_CAT_ID":25544)";
    // Twenty inclinations of 90 zeros and a few digits, some 1800 characters in all. The values
    // differ, 0 to 18 and then 51.6322, so a deferred read that settled on another of them than
    // the whole read would show.
    for (int k = 0; k < 20; k++)
        again += R"(,"INCLINATION":")" + std::string(90, '0') + (k < 19 ? std::to_string(k) : "51.6322") + '"';
    again += R"(,"EPOCH":"2026-11-15T08:02:34.132128","MEAN_MOTION":15.49391288,"ECCENTRICITY":0.0007375,)"
             R"("RA_OF_ASC_NODE":272.1219,"ARG_OF_PERICENTER":28.0230,"MEAN_ANOMALY":332.1155}])";
    // No Want is needed, as this test sets two reads of the same text against each other.
    all.push_back({"fields given again and again", again, OMM_JSON, 1, {}});
    for (const Case& c : all) {
        SCOPED_TRACE(c.what);
        const OmmRead whole = omm_read_text(c.text, c.form);
        // The reader is closed and its text gone when this returns, so the numbers read below must
        // come from what the record itself carries.
        OmmRead kept = omm_read_text(c.text, c.form, true);
        EXPECT_EQ(kept.result, OMM_END);
        ASSERT_EQ(kept.recs.size(), c.count);
        ASSERT_EQ(whole.recs.size(), c.count);
        for (size_t k = 0; k < c.count; k++) {
            SCOPED_TRACE("record " + std::to_string(k));
            // A reference, so that the numbers are read into the record in place.
            ommrec& r = kept.recs[k];
            // Without this the test would pass even if the reader ignored the request to defer and
            // read the numbers at once.
            EXPECT_NE(r.unread, 0);
            int key = OMMK_NONE;
            // The keyword is for the failure message, which is built when the check fails.
            ASSERT_EQ(omm_read_numbers(r, &key), OMMW_OK) << omm_keyword(key);
            EXPECT_EQ(r.unread, 0);
            expect_same_fields(r, whole.recs[k]);
            // Deferring the numbers must not move where a record is said to begin, since that
            // offset is what a later reread starts from.
            EXPECT_EQ(kept.at[k].offset, whole.at[k].offset);
        }
    }
}

}  // namespace
