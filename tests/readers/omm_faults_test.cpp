// Bad OMM bulletins: records that are no element set are skipped and
// counted, never given; a bulletin cut short is an incomplete download; a
// syntax error names its line and column; and no nesting, length or entity
// makes a reader's memory grow.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "omm_reading.h"
#include "platform/heap.h"
#include "readers/omm/ommkeys.h"
#include "readers/omm/ommtext.h"
#include "readers/omm/ommvalue.h"
#include "support/harness.h"

namespace {

const std::string CSV_HEAD =
    "OBJECT_NAME,NORAD_CAT_ID,EPOCH,MEAN_MOTION,ECCENTRICITY,INCLINATION,RA_OF_ASC_NODE,ARG_OF_PERICENTER,"
    "MEAN_ANOMALY\n";
// Has no quoted field and ends in one line feed: row_with splits it at bare commas and drops its
// last character.
const std::string CSV_ROW =
    "ISS,25544,2026-11-15T08:02:34.132128,15.49391288,.0007375,51.6322,272.1219,28.0230,332.1155\n";

// The good row with field `i` (from 0) written as `text`.
std::string row_with(size_t i, const std::string& text) {
    std::vector<std::string> f;
    size_t at = 0;
    // Without the line feed, which would otherwise stay in the last field and be lost when that
    // field is replaced.
    std::string body = CSV_ROW.substr(0, CSV_ROW.size() - 1);
    // Each turn takes the text up to the next comma. The loop ends with `at` just past the last
    // comma, so the last field is still to be pushed.
    for (size_t c; (c = body.find(',', at)) != std::string::npos; at = c + 1) f.push_back(body.substr(at, c - at));
    f.push_back(body.substr(at));
    // The index is not checked: `i` must be below the nine fields of the row.
    f[i] = text;
    std::string row;
    for (size_t k = 0; k < f.size(); k++) row += (k ? "," : "") + f[k];
    return row + "\n";
}

// One good record on a single line, so that the tests can count lines by the breaks they put
// between records. `extra` goes in before the closing brace and must begin with its own comma; a
// key it repeats comes after the good value, which is how a record gets a field twice.
std::string json_record(const std::string& extra = "") {
    return R"({"OBJECT_NAME":"ISS","NORAD_CAT_ID":25544,"EPOCH":"2026-11-15T08:02:34.132128",)"
           R"("MEAN_MOTION":15.49391288,"ECCENTRICITY":0.0007375,"INCLINATION":51.6322,)"
           R"("RA_OF_ASC_NODE":272.1219,"ARG_OF_PERICENTER":28.0230,"MEAN_ANOMALY":332.1155)" +
           extra + "}";
}

// One good message on one line of its own. `fields` lands at the end of tleParameters, after the
// good values, so an element named there a second time follows the first, even one such as
// ECCENTRICITY that belongs to meanElements.
std::string xml_omm(const std::string& fields = "") {
    return "<omm><body><segment><metadata><OBJECT_NAME>ISS</OBJECT_NAME></metadata><data><meanElements>"
           "<EPOCH>2026-11-15T08:02:34.132128</EPOCH><MEAN_MOTION>15.49391288</MEAN_MOTION>"
           "<ECCENTRICITY>.0007375</ECCENTRICITY><INCLINATION>51.6322</INCLINATION>"
           "<RA_OF_ASC_NODE>272.1219</RA_OF_ASC_NODE><ARG_OF_PERICENTER>28.0230</ARG_OF_PERICENTER>"
           "<MEAN_ANOMALY>332.1155</MEAN_ANOMALY></meanElements><tleParameters><NORAD_CAT_ID>25544</NORAD_CAT_ID>" +
           fields + "</tleParameters></data></segment></body></omm>\n";
}

std::string kvn_message(const std::string& extra = "") {
    return "CCSDS_OMM_VERS = 2.0\nOBJECT_NAME = ISS\nNORAD_CAT_ID = 25544\nEPOCH = 2026-11-15T08:02:34.132128\n"
           "MEAN_MOTION = 15.49391288\nECCENTRICITY = .0007375\nINCLINATION = 51.6322\nRA_OF_ASC_NODE = 272.1219\n"
           "ARG_OF_PERICENTER = 28.0230\nMEAN_ANOMALY = 332.1155\n" +
           extra;
}

// Two good records around a bad one, in each form, and what is skipped.
struct Skip {
    const char* what;
    std::string text;
    int form;
    // The OMMW_ reason and, below it, the OMMK_ field blamed. A row with the wrong number of
    // fields has no single field to blame and takes OMMK_NONE.
    int why;
    int key;
    long line;  // of the record skipped
};

// Builds each text as good, bad, good, so that a test can see both that the bad record is passed
// over and that reading goes on after it.
std::vector<Skip> skips() {
    const std::string h = CSV_HEAD, r = CSV_ROW;
    std::string no_anomaly = json_record();
    no_anomaly.replace(no_anomaly.find("332.1155"), 8, "null");
    std::string no_motion = kvn_message();
    // The sizeof counts the terminating zero, hence the - 1: 26 characters go, the whole line with
    // its line feed. An emptied line left behind would be another case than a missing field.
    no_motion.erase(no_motion.find("MEAN_MOTION"), sizeof "MEAN_MOTION = 15.49391288\n" - 1);
    return {
        {"no EPOCH", h + r + row_with(2, "") + r, OMM_CSV, OMMW_LACKS, OMMK_EPOCH, 3},
        {"a mean motion with a letter", h + r + row_with(3, "15.49x") + r, OMM_CSV, OMMW_NUMBER, OMMK_MM, 3},
        {"a day that is not in the calendar", h + r + row_with(2, "2026-02-30T00:00:00") + r, OMM_CSV, OMMW_DATE,
         OMMK_EPOCH, 3},
        {"an eccentricity of 1", h + r + row_with(4, "1.0") + r, OMM_CSV, OMMW_RANGE, OMMK_ECC, 3},
        {"an inclination past 180", h + r + row_with(5, "180.5") + r, OMM_CSV, OMMW_RANGE, OMMK_INC, 3},
        {"a negative node", h + r + row_with(6, "-1") + r, OMM_CSV, OMMW_RANGE, OMMK_RAAN, 3},
        {"a mean anomaly past 360", h + r + row_with(8, "360.5") + r, OMM_CSV, OMMW_RANGE, OMMK_MA, 3},
        {"a mean motion of 0", h + r + row_with(3, "0") + r, OMM_CSV, OMMW_RANGE, OMMK_MM, 3},
        {"a catalogue number of 0", h + r + row_with(1, "0") + r, OMM_CSV, OMMW_ID, OMMK_NORAD, 3},
        {"a catalogue number of ten digits", h + r + row_with(1, "1000000000") + r, OMM_CSV, OMMW_ID, OMMK_NORAD, 3},
        {"a catalogue number with a fraction", h + r + row_with(1, "25544.5") + r, OMM_CSV, OMMW_ID, OMMK_NORAD, 3},
        {"a row of fewer fields", h + r + "ISS,25544\n" + r, OMM_CSV, OMMW_FIELDS, OMMK_NONE, 3},
        {"a row of more fields", h + r + r.substr(0, r.size() - 1) + ",1\n" + r, OMM_CSV, OMMW_FIELDS, OMMK_NONE, 3},
        {"a number too long to keep", h + r + row_with(4, "." + std::string(300, '1')) + r, OMM_CSV, OMMW_NUMBER,
         OMMK_ECC, 3},
        {"a number padded past what a value keeps", h + r + row_with(3, "15.5" + std::string(140, ' ')) + r, OMM_CSV,
         OMMW_NUMBER, OMMK_MM, 3},
        {"a catalogue number padded past what a value keeps", h + r + row_with(1, "22222" + std::string(140, ' ')) + r,
         OMM_CSV, OMMW_ID, OMMK_NORAD, 3},
        {"JSON: MEAN_ANOMALY null", "[" + json_record() + ",\n" + no_anomaly + ",\n" + json_record() + "]", OMM_JSON,
         OMMW_LACKS, OMMK_MA, 2},
        {"JSON: a number in a string that is none",
         "[" + json_record() + ",\n" + json_record(R"(,"INCLINATION":"51.6.3")") + ",\n" + json_record() + "]",
         OMM_JSON, OMMW_NUMBER, OMMK_INC, 2},
        {"JSON: true for a number",
         "[" + json_record() + ",\n" + json_record(R"(,"MEAN_MOTION":true)") + ",\n" + json_record() + "]", OMM_JSON,
         OMMW_NUMBER, OMMK_MM, 2},
        {"JSON: an object for a date",
         "[" + json_record() + ",\n" + json_record(R"(,"EPOCH":{"a":1})") + ",\n" + json_record() + "]", OMM_JSON,
         OMMW_DATE, OMMK_EPOCH, 2},
        {"JSON: a field given twice, the first time no number",
         "[" + json_record() + ",\n" + json_record(R"(,"ARG_OF_PERICENTER":"28.0x","ARG_OF_PERICENTER":28)") + ",\n" +
             json_record() + "]",
         OMM_JSON, OMMW_NUMBER, OMMK_AP, 2},
        {"JSON: a field given twice, the second time out of range",
         "[" + json_record() + ",\n" + json_record(R"(,"ARG_OF_PERICENTER":28,"ARG_OF_PERICENTER":361)") + ",\n" +
             json_record() + "]",
         OMM_JSON, OMMW_RANGE, OMMK_AP, 2},
        {"JSON: an element set number that is none",
         "[" + json_record() + ",\n" + json_record(R"(,"ELEMENT_SET_NO":"99x")") + ",\n" + json_record() + "]",
         OMM_JSON, OMMW_NUMBER, OMMK_ELSET, 2},
        {"JSON: a catalogue number of 0",
         "[" + json_record() + ",\n" + json_record(R"(,"NORAD_CAT_ID":"0")") + ",\n" + json_record() + "]", OMM_JSON,
         OMMW_ID, OMMK_NORAD, 2},
        {"XML: an eccentricity below 0", xml_omm() + xml_omm("<ECCENTRICITY>-0.1</ECCENTRICITY>") + xml_omm(), OMM_XML,
         OMMW_RANGE, OMMK_ECC, 2},
        {"XML: an element inside a value", xml_omm() + xml_omm("<REV_AT_EPOCH>5<b/></REV_AT_EPOCH>") + xml_omm(),
         OMM_XML, OMMW_NUMBER, OMMK_REV, 2},
        {"KVN: a date of another form", kvn_message() + kvn_message("EPOCH = 2026/11/15 08:02:34\n") + kvn_message(),
         OMM_KVN, OMMW_DATE, OMMK_EPOCH, 11},
        {"KVN: no MEAN_MOTION", kvn_message() + no_motion + kvn_message(), OMM_KVN, OMMW_LACKS, OMMK_MM, 11},
    };
}

// Reads every text of skips() with its numbers read at once, and checks the two good records as
// well as what the reader noted of the bad one.
TEST(OmmFaults, ARecordThatIsNoSetIsSkippedAndCounted) {
    for (const Skip& c : skips()) {
        SCOPED_TRACE(c.what);
        std::string text = c.text;
        // XML: the messages of an <ndm>.
        if (c.form == OMM_XML) text = "<ndm>\n" + text + "</ndm>\n";
        OmmRead got = omm_read_text(text, c.form);
        EXPECT_EQ(got.result, OMM_END) << got.st.what;
        // Stops this test if the count is wrong, since at[1] is read next.
        ASSERT_EQ(got.recs.size(), 2u);
        // The skipped record keeps its number: the second record given is the third of the
        // bulletin.
        EXPECT_EQ(got.at[1].record, 3);
        const ommskips& s = got.st.skips;
        EXPECT_EQ(s.count, 1);
        EXPECT_EQ(s.why, c.why);
        EXPECT_EQ(s.key, c.key);
        EXPECT_EQ(s.first.record, 2);
        EXPECT_EQ(s.first.line, c.line + (c.form == OMM_XML ? 1 : 0));
    }
}

// With the numbers kept unread, a record that is no set is found all the
// same: skipped as it is read, or refused when its numbers are read, for
// the same fault.
TEST(OmmFaults, ARecordKeptUnreadIsRefusedForTheSameFault) {
    for (const Skip& c : skips()) {
        SCOPED_TRACE(c.what);
        std::string text = c.text;
        if (c.form == OMM_XML) text = "<ndm>\n" + text + "</ndm>\n";
        // The last argument asks for the numbers to be kept unread; the reader may then give a
        // record that it would have skipped when reading it whole.
        OmmRead got = omm_read_text(text, c.form, true);
        EXPECT_EQ(got.result, OMM_END) << got.st.what;
        // Starts from what the reader itself skipped. If it skipped nothing, the loop below puts
        // in the fault found when the numbers are read, so both ways end in the same two
        // variables.
        int refused = 0, why = got.st.skips.why, key = got.st.skips.key;
        for (ommrec& r : got.recs) {
            int at = OMMK_NONE;
            const int w = omm_read_numbers(r, &at);
            if (w == OMMW_OK) continue;
            refused++;
            why = w;
            key = at;
        }
        // The bad record must turn up exactly once: 1 + 0 if skipped by the reader, 0 + 1 if
        // refused afterwards. A sum of 2 would mean that a good record was refused too.
        EXPECT_EQ(got.st.skips.count + refused, 1);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(key, c.key);
    }
    // The last message lacks a field and has a date that is none: skipped,
    // not a download cut short, however its numbers are read.
    std::string last = kvn_message();
    // MEAN_ANOMALY is the last line of the message, so erasing to the end takes away that field
    // alone. The lack by itself at the end of a text would read as a cut, as in cuts(); the whole
    // line with the 30th of February added next makes it a skip.
    last.erase(last.find("MEAN_ANOMALY"));
    last += "EPOCH = 2026-02-30T00:00:00\n";
    for (bool defer : {false, true}) {
        OmmRead got = omm_read_text(kvn_message() + last, OMM_KVN, defer);
        EXPECT_EQ(got.result, OMM_END) << defer;
        EXPECT_EQ(got.recs.size(), 1u) << defer;
    }
}

// Records as short as a record can be while its numbers are unread, many
// to a slice of what the JSON library is handed: none is lost or overrun.
TEST(OmmFaults, ShortJsonRecordsAllComeThrough) {
    std::string text = "[" + json_record();
    // Has each required field with a value of one digit, and neither name nor catalogue number.
    // The epoch 1 is no date, so the record is skipped when read whole, but passes while its
    // numbers are unread.
    const std::string shortest = R"({"EPOCH":1,"MEAN_MOTION":1,"ECCENTRICITY":0,"INCLINATION":0,)"
                                 R"("RA_OF_ASC_NODE":0,"ARG_OF_PERICENTER":0,"MEAN_ANOMALY":0})";
    constexpr size_t SHORT = 200;
    for (size_t k = 0; k < SHORT; k++) text += "," + shortest;
    // A good record at each end shows that the short ones between disturb neither what came before
    // nor what follows.
    text += "," + json_record() + "]";
    for (bool defer : {false, true}) {
        SCOPED_TRACE(defer ? "numbers kept unread" : "read whole");
        OmmRead got = omm_read_text(text, OMM_JSON, defer);
        EXPECT_EQ(got.result, OMM_END);
        // Unread, all 202 records are given; read whole, the 200 short ones are skipped and the
        // two good ones are left.
        ASSERT_EQ(got.recs.size(), defer ? SHORT + 2 : 2u);
        EXPECT_EQ(got.st.skips.count, defer ? 0 : static_cast<long>(SHORT));
        for (size_t k = 0; k < got.recs.size(); k++) {
            SCOPED_TRACE("record " + std::to_string(k));
            const bool iss = k == 0 || k + 1 == got.recs.size();
            EXPECT_EQ(got.recs[k].norad, iss ? 25544 : 0);
            // The bits for the required fields are set although the numbers may still be unread:
            // they tell that a field was there, not that its value is good.
            EXPECT_EQ(got.recs[k].given & OMM_REQUIRED, OMM_REQUIRED);
            // Record numbers count the skipped as well. The last record is number 202 in both
            // modes, though its index is 201 with the numbers unread and 1 when read whole.
            EXPECT_EQ(got.at[k].record, static_cast<long>(k == 0 ? 1 : iss ? SHORT + 2 : k + 1));
            int key;
            // A record already read whole passes here again as good, so a caller need not know in
            // which mode it was read.
            EXPECT_EQ(omm_read_numbers(got.recs[k], &key), iss ? OMMW_OK : OMMW_DATE);
        }
    }
}

TEST(OmmFaults, TheSkippedAreCountedWithTheFirst) {
    std::string text = CSV_HEAD + row_with(4, "2") + CSV_ROW + row_with(0, "") + row_with(8, "x");
    OmmRead got = omm_read_text(text, OMM_CSV);
    EXPECT_EQ(got.result, OMM_END);
    EXPECT_EQ(got.recs.size(), 2u);
    // Counts the given and the skipped together, 2 + 2.
    EXPECT_EQ(got.st.records, 4);
    EXPECT_EQ(got.st.skips.count, 2);
    char note[200];
    omm_skipnote(got.st.skips, note, sizeof note);
    // The note has the total, but the place and the reason of the first skip only; the fault of
    // record 4 does not show in it.
    EXPECT_STREQ(note, "2 records skipped (the first, record 1 at line 2: ECCENTRICITY out of range)");
    // A record without a name is an element set all the same.
    ASSERT_EQ(got.recs.size(), 2u);
    EXPECT_EQ(got.recs[1].given & OMM_NAME, 0);
}

// Where a download stopped, and where it only seems to.
struct Cut {
    const char* what;
    std::string text;
    int form;
    // OMM_END or OMM_CUT; none of these texts is a syntax error.
    int result;
    size_t given;  // records given before the read ended
};

std::vector<Cut> cuts() {
    const std::string h = CSV_HEAD, r = CSV_ROW;
    const std::string rec = json_record();
    // What tells a cut from a bad record is often the missing line end. The CSV row cut at 40
    // characters stops after "15." in its fourth field; the same lack of fields in a finished line
    // is a skip. The KVN text cut at 120 stops just before the line feed of MEAN_MOTION, with the
    // eccentricity and what follows it lacking. Likewise REV_AT_EPOCH = 5x without a line end is a
    // cut, while 5 without one completes the message. An empty JSON array is a whole bulletin of
    // no records.
    return {
        {"CSV: the last row cut short", h + r + r.substr(0, 40), OMM_CSV, OMM_CUT, 1},
        {"CSV: a quote left open", h + r + "\"ISS", OMM_CSV, OMM_CUT, 1},
        {"CSV: the last row whole without its line end", h + r + r.substr(0, r.size() - 1), OMM_CSV, OMM_END, 2},
        {"CSV: the header alone", h, OMM_CSV, OMM_END, 0},
        {"JSON: an array without its ]", "[" + rec + "," + rec, OMM_JSON, OMM_CUT, 2},
        {"JSON: cut inside a record", "[" + rec + "," + rec.substr(0, 100), OMM_JSON, OMM_CUT, 1},
        {"JSON: cut inside a text", "[" + rec + ",{\"OBJECT_NA", OMM_JSON, OMM_CUT, 1},
        {"JSON: cut inside a number", rec.substr(0, rec.find("15.4") + 3), OMM_JSON, OMM_CUT, 0},
        {"JSON: an empty array", "[ ]\n", OMM_JSON, OMM_END, 0},
        {"JSON: white space alone", " \n ", OMM_JSON, OMM_END, 0},
        {"XML: without its closing tags", "<ndm>" + xml_omm() + xml_omm().substr(0, 300), OMM_XML, OMM_CUT, 1},
        {"XML: without the </ndm>", "<ndm>" + xml_omm(), OMM_XML, OMM_CUT, 1},
        {"XML: cut inside a tag", "<ndm>" + xml_omm() + "<om", OMM_XML, OMM_CUT, 1},
        {"XML: cut inside a CDATA section", "<ndm>" + xml_omm() + "<omm><![CDATA[a", OMM_XML, OMM_CUT, 1},
        {"XML: the declaration alone", "<?xml version=\"1.0\"?>\n", OMM_XML, OMM_CUT, 0},
        {"KVN: the last message without its last fields", kvn_message() + kvn_message().substr(0, 120), OMM_KVN,
         OMM_CUT, 1},
        {"KVN: the last line cut inside its keyword", kvn_message() + kvn_message() + "MEAN_MOTION_D", OMM_KVN, OMM_CUT,
         1},
        {"KVN: the last line cut inside a value it lacks", kvn_message() + kvn_message("REV_AT_EPOCH = 5x"), OMM_KVN,
         OMM_CUT, 1},
        {"KVN: the last line whole without its line end", kvn_message() + kvn_message("REV_AT_EPOCH = 5"), OMM_KVN,
         OMM_END, 2},
    };
}

TEST(OmmFaults, ABulletinCutShortIsAnIncompleteDownload) {
    for (const Cut& c : cuts()) {
        SCOPED_TRACE(c.what);
        OmmRead got = omm_read_text(c.text, c.form);
        EXPECT_EQ(got.result, c.result) << got.st.what << " at line " << got.st.line << ", column " << got.st.col;
        EXPECT_EQ(got.recs.size(), c.given);
        // The unfinished record at the end is not counted as skipped: the result alone reports it.
        EXPECT_EQ(got.st.skips.count, 0);
    }
}

TEST(OmmFaults, TheIncompleteDownloadIsNamed) {
    // The record is complete and just the closing bracket is missing, which is enough for a cut.
    OmmRead got = omm_read_text("[" + json_record(), OMM_JSON);
    ASSERT_EQ(got.result, OMM_CUT);
    char note[200];
    omm_failnote(got.result, got.st, "bulletin.json", note, sizeof note);
    EXPECT_STREQ(note, "bulletin.json ends inside a record (an incomplete download?)");
}

struct Syntax {
    const char* what;
    std::string text;
    int form;
    // Both count from 1. The column is that of the character at fault: in "ISS"X the closing quote
    // is the fifth character, so the X after it gives 6.
    long line, col;
    const char* words;  // what is wrong, as far as the reader's own words go
};

std::vector<Syntax> syntax_errors() {
    const std::string h = CSV_HEAD, r = CSV_ROW;
    return {
        {"CSV: a quote inside a field", h + r + "IS\"S,1\n", OMM_CSV, 3, 3,
         "a quote inside a field that is not quoted"},
        {"CSV: text after a closing quote", h + r + "\"ISS\"X,1\n", OMM_CSV, 3, 6,
         "a closing quote not followed by a comma or the line's end"},
        {"CSV: after a quoted name over two lines", h + "\"A\nB\"\"C\" D,1\n", OMM_CSV, 3, 6,
         "a closing quote not followed by a comma or the line's end"},
        {"JSON: a value missing", "[\n" + json_record() + ",\n{\"EPOCH\": }]", OMM_JSON, 3, 11, "unallowed token"},
        {"JSON: a bad character", "[\n" + json_record() + ",\n  #]", OMM_JSON, 3, 3, "invalid char in json text"},
        {"JSON: an array of numbers", "[1, 2]", OMM_JSON, 1, 2, "an element of the array that is not an object"},
        {"JSON: an array of arrays", "[\n [ ]]", OMM_JSON, 2, 2, "an element of the array that is not an object"},
        {"JSON: a number alone", "  42 ", OMM_JSON, 1, 3, "neither an object nor an array of objects"},
        {"JSON: a text in the array", "[\n" + json_record() + ", \"x\"]", OMM_JSON, 2,
         static_cast<long>(json_record().size()) + 3, "an element of the array that is not an object"},
        {"JSON: null in the array", "[\n" + json_record() + ",\n  null]", OMM_JSON, 3, 3,
         "an element of the array that is not an object"},
        {"JSON: two arrays", "[]\n[]", OMM_JSON, 2, 1, "trailing garbage"},
        {"XML: mismatched tags", "<ndm>\n<omm>\n<EPOCH>1</EPOCH>\n</ommx>\n</ndm>", OMM_XML, 4, 3, "mismatched tag"},
        {"XML: two documents", "<ndm></ndm>\n<ndm></ndm>", OMM_XML, 2, 1, "junk after document element"},
        {"XML: an entity never declared", "<ndm>\n <omm><OBJECT_NAME>&nbsp;</OBJECT_NAME></omm></ndm>", OMM_XML, 2, 20,
         "undefined entity"},
        {"KVN: a line that is not KEY = value", kvn_message() + "  this is no field\n", OMM_KVN, 11, 3,
         "a line that is not KEY = value"},
        {"KVN: a keyword with a blank", kvn_message() + "MEAN MOTION = 1\n", OMM_KVN, 11, 5,
         "a keyword of other characters than letters, digits and _"},
    };
}

TEST(OmmFaults, ASyntaxErrorNamesItsLineAndColumn) {
    for (const Syntax& c : syntax_errors()) {
        SCOPED_TRACE(c.what);
        OmmRead got = omm_read_text(c.text, c.form);
        EXPECT_EQ(got.result, OMM_SYNTAX);
        EXPECT_EQ(got.st.line, c.line);
        EXPECT_EQ(got.st.col, c.col);
        // Looks for the words anywhere in the message, so the reader may put more around them.
        EXPECT_NE(std::string(got.st.what).find(c.words), std::string::npos) << got.st.what;
    }
}

// The records read whole before a fault are given, and counted, as in
// every form: the caller decides what to make of them.
TEST(OmmFaults, TheRecordsBeforeAFaultAreGiven) {
    const std::string rec = json_record();
    // Each text has three good records and then a fault. The KVN text opens a fourth message
    // before its bad line, so that the fault falls in none of the three; that fourth, begun but
    // not finished, is neither given nor counted.
    const struct {
        const char* what;
        std::string text;
        int form;
    } cases[] = {
        {"CSV", CSV_HEAD + CSV_ROW + CSV_ROW + CSV_ROW + "\"X\"Y\n", OMM_CSV},
        {"JSON", "[" + rec + "," + rec + "," + rec + ", #]", OMM_JSON},
        {"XML", "<ndm>" + xml_omm() + xml_omm() + xml_omm() + "</ndmx>", OMM_XML},
        {"KVN", kvn_message() + kvn_message() + kvn_message() + "CCSDS_OMM_VERS = 2.0\nX\n", OMM_KVN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OmmRead got = omm_read_text(c.text, c.form);
        EXPECT_EQ(got.result, OMM_SYNTAX);
        EXPECT_EQ(got.recs.size(), 3u);
        EXPECT_EQ(got.st.records, 3);
    }
}

TEST(OmmFaults, TheSyntaxErrorIsNamed) {
    OmmRead got = omm_read_text("<ndm>\n<omm>\n</ommx>", OMM_XML);
    ASSERT_EQ(got.result, OMM_SYNTAX);
    char note[200];
    omm_failnote(got.result, got.st, "bulletin.xml", note, sizeof note);
    EXPECT_STREQ(note, "bulletin.xml is not well formed at line 3, column 3: mismatched tag");
}

// For pieces of more than one character, which the fill constructor of std::string cannot repeat.
// Gives an empty text if `n` is 0 or less.
std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; i++) out += s;
    return out;
}

// What would make a reader's memory grow is refused, or passed over.
TEST(OmmFaults, MemoryStaysBounded) {
    // 1048576 characters, sixteen times the 65536 bytes that the messages below name as the limit.
    const std::string huge(1 << 20, 'x');
    // The nested texts are never closed, so they would end as a cut if the reader went down to
    // their end; OMM_SYNTAX shows that it stopped on the way. The entity &c; stands for 8 x 8 x 10
    // = 640 characters, far below the limit on length: it is the declaration that is refused,
    // whatever it would expand to.
    const struct {
        const char* what;
        std::string text;
        int form;
        int result;
        const char* words;
    } cases[] = {
        {"JSON: arrays nested deep", "[" + json_record(R"(,"X":)" + std::string(100000, '[')), OMM_JSON, OMM_SYNTAX,
         "nested too deep"},
        {"JSON: objects nested deep", "[" + json_record(R"(,"X":)" + repeated(R"({"a":)", 5000)), OMM_JSON, OMM_SYNTAX,
         "nested too deep"},
        {"JSON: a text of a megabyte", "[" + json_record(R"(,"OBJECT_ID":")" + huge + "\"") + "]", OMM_JSON, OMM_SYNTAX,
         "longer than 65536 bytes"},
        {"JSON: a number of a megabyte", "[" + json_record(R"(,"BSTAR":1)" + std::string(1 << 20, '0')) + "]", OMM_JSON,
         OMM_SYNTAX, "longer than 65536 bytes"},
        {"XML: elements nested deep", "<ndm>" + repeated("<a>", 100000), OMM_XML, OMM_SYNTAX, "nested too deep"},
        {"XML: an attribute of a megabyte", "<ndm a=\"" + huge + "\">" + xml_omm() + "</ndm>", OMM_XML, OMM_SYNTAX,
         "longer than 65536 bytes"},
        {"XML: a comment of a megabyte", "<ndm><!--" + huge + "-->" + xml_omm() + "</ndm>", OMM_XML, OMM_SYNTAX,
         "longer than 65536 bytes"},
        {"XML: entities that expand a billion times",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE ndm [\n<!ENTITY a \"aaaaaaaaaa\">\n<!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;\">"
         "\n<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">\n]>\n<ndm><omm><OBJECT_NAME>&c;</OBJECT_NAME></omm></ndm>",
         OMM_XML, OMM_SYNTAX, "declares entities"},
        {"XML: an entity from outside",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE ndm [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n<ndm>&x;</ndm>", OMM_XML,
         OMM_SYNTAX, "declares entities"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OmmRead got = omm_read_text(c.text, c.form);
        EXPECT_EQ(got.result, c.result);
        EXPECT_NE(std::string(got.st.what).find(c.words), std::string::npos) << got.st.what;
    }
}

// A value past what a reader keeps is cut: too long for a number, cut for a
// name; a field the reader does not take costs nothing however long.
TEST(OmmFaults, LongValuesAreCut) {
    // All digits, so that length is the one thing wrong with it as a number.
    const std::string huge(1 << 20, '7');
    const std::string longname(1 << 20, 'N');
    // Each text holds a single record. The unknown column X is put first, so the reader must pass
    // a megabyte before it reaches the fields it takes. The long XML name comes after the good ISS
    // and replaces it, hence the length OMM_NAMEMAX and not 3.
    const struct {
        const char* what;
        std::string text;
        int form;
        size_t given;
        size_t namelen;  // of the record given
    } cases[] = {
        {"CSV: a number of a megabyte", CSV_HEAD + row_with(3, "1" + huge), OMM_CSV, 0, 0},
        {"CSV: a name of a megabyte", CSV_HEAD + row_with(0, longname), OMM_CSV, 1, OMM_NAMEMAX},
        {"CSV: an unknown column of a megabyte", "X," + CSV_HEAD + huge + "," + CSV_ROW, OMM_CSV, 1, 3},
        {"XML: a number of a megabyte", "<ndm>" + xml_omm("<REV_AT_EPOCH>" + huge + "</REV_AT_EPOCH>") + "</ndm>",
         OMM_XML, 0, 0},
        {"XML: a name of a megabyte", "<ndm>" + xml_omm("<OBJECT_NAME>" + longname + "</OBJECT_NAME>") + "</ndm>",
         OMM_XML, 1, OMM_NAMEMAX},
        {"KVN: a line of a megabyte", kvn_message("REV_AT_EPOCH = " + huge + "\n"), OMM_KVN, 0, 0},
        {"KVN: a number longer than a value is kept, in a line kept whole",
         kvn_message("MEAN_MOTION = 15." + std::string(200, '4') + "\n"), OMM_KVN, 0, 0},
        {"KVN: a comment of a megabyte", kvn_message("COMMENT " + longname + "\n"), OMM_KVN, 1, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OmmRead got = omm_read_text(c.text, c.form);
        EXPECT_EQ(got.result, OMM_END) << got.st.what;
        ASSERT_EQ(got.recs.size(), c.given);
        // One record in each text, so it is either given or skipped: 1 - 1 = 0 or 1 - 0 = 1.
        EXPECT_EQ(got.st.skips.count, 1 - static_cast<long>(c.given));
        // Measures up to the terminating zero, which a name cut at OMM_NAMEMAX must still have.
        // With no record given the loop does not run, and the 0 in the table is not compared.
        for (const ommrec& r : got.recs) EXPECT_EQ(std::string(r.name).size(), c.namelen);
    }
}

TEST(OmmFaults, AStreamThatCannotBeReadIsNoCut) {
    TempDir dir;
    for (int form : {OMM_CSV, OMM_JSON, OMM_XML, OMM_KVN}) {
        SCOPED_TRACE(form);
        // A directory opens as a stream but gives no bytes.
        FILE* f = std::fopen(dir.path().c_str(), "r");
        ASSERT_NE(f, nullptr);
        OmmRead got = omm_read_stream(f, form);
        std::fclose(f);
        // Expected in every form, so a reader has to tell a failed read from the end of the text;
        // taken for an end, it could pass for a bulletin without records.
        EXPECT_EQ(got.result, OMM_READERR);
    }
}

TEST(OmmFaults, NoMemoryNoReader) {
    TextFile f(CSV_HEAD + CSV_ROW);
    for (int form : {OMM_CSV, OMM_JSON, OMM_XML, OMM_KVN}) {
        // Both limits must make omm_open fail, so this relies on the opening of each form needing
        // more than one allocation.
        for (int n = 0; n < 2; n++) {
            heap_fail_after(n);
            ommreader* r = omm_open(f.chan(), form);
            // Lifted before the checks, so that the limit holds for omm_open alone.
            heap_fail_after(-1);
            EXPECT_EQ(r, nullptr) << form << " after " << n;
            // Gets a null pointer whenever the check above holds, so omm_close has to accept one;
            // a reader opened against expectation is closed here.
            omm_close(r);
        }
    }
    ommrec rec;
    heap_fail_after(0);
    // With no pointer to return, omm_reread reports the lack of memory as a result of its own,
    // apart from a cut or a read error.
    EXPECT_EQ(omm_reread(f.chan(), OMM_CSV, 0, rec), OMM_NOMEM);
    heap_fail_after(-1);
}

}  // namespace
