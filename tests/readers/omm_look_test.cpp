// Which OMM form a bulletin is in, by its first bytes whatever its name, and
// the provider's answers and web pages saved in place of one.
#include "readers/omm/ommlook.h"

#include <gtest/gtest.h>

#include <string>

#include "omm_reading.h"
#include "readers/omm/ommread.h"
#include "readers/omm/ommtext.h"
#include "textfile.h"

namespace {

// One beginning of a file and the three things the look must say of it. Form and answer exclude
// each other here: a row that names an answer has form 0, and a row with a form has OMMA_NONE.
struct Look {
    const char* what;
    std::string text;
    int form;
    int answer;
    // How sure the look is of the form or of the answer; a page or a provider's message scores
    // OMM_SCORE_SURE too, although its form is 0.
    int score;
};

TEST(OmmLook, KnowsEachFormByItsFirstBytes) {
    // The rows near a border come in pairs. "[]" is sure but "[ 1" merely likely, and <omm> is
    // sure but <data> likely. The column names need commas between them and must stand on the
    // first line. CCSDS_OMM_VERS may follow comments and blank lines but no other keyword. An XML
    // declaration does not make a page XML.
    const Look cases[] = {
        {"CelesTrak CSV", omm_sample("celestrak-active-2026-07-19-slice.csv"), OMM_CSV, OMMA_NONE, OMM_SCORE_SURE},
        {"CSV with a byte-order mark and quoted names", "\xEF\xBB\xBF\"NORAD_CAT_ID\",\"X\"\r\n1,2\r\n", OMM_CSV,
         OMMA_NONE, OMM_SCORE_SURE},
        {"CSV headed by EPOCH", "  MEAN_MOTION , EPOCH\n", OMM_CSV, OMMA_NONE, OMM_SCORE_SURE},
        {"CelesTrak JSON", omm_sample("celestrak-gps-ops-2026-08-30.json"), OMM_JSON, OMMA_NONE, OMM_SCORE_SURE},
        {"Space-Track JSON", omm_sample("spacetrack-gp-2024-06-01.json"), OMM_JSON, OMMA_NONE, OMM_SCORE_SURE},
        {"a single JSON object", "\n  {\n \"EPOCH\": 1}", OMM_JSON, OMMA_NONE, OMM_SCORE_SURE},
        {"an empty JSON array", "[]", OMM_JSON, OMMA_NONE, OMM_SCORE_SURE},
        {"a bracket and no more", "[ 1", OMM_JSON, OMMA_NONE, OMM_SCORE_LIKELY},
        {"CelesTrak XML", omm_sample("celestrak-orbcomm-2026-08-28.xml"), OMM_XML, OMMA_NONE, OMM_SCORE_SURE},
        {"a bare <omm> with a prefix", "<!-- c -->\n<n:omm xmlns:n=\"x\">", OMM_XML, OMMA_NONE, OMM_SCORE_SURE},
        {"another element", "<data>", OMM_XML, OMMA_NONE, OMM_SCORE_LIKELY},
        {"CelesTrak KVN", omm_sample("celestrak-iss-2026-11-15.kvn"), OMM_KVN, OMMA_NONE, OMM_SCORE_SURE},
        {"KVN after comments", "COMMENT saved by hand\n\nCOMMENT again\nCCSDS_OMM_VERS = 3.0\n", OMM_KVN, OMMA_NONE,
         OMM_SCORE_SURE},
        {"a page", "\n<!DOCTYPE html>\n<html><body>Forbidden</body></html>", 0, OMMA_HTML, OMM_SCORE_SURE},
        {"a page without a doctype", "<HTML><HEAD><TITLE>404</TITLE>", 0, OMMA_HTML, OMM_SCORE_SURE},
        {"a page after an XML declaration", "<?xml version=\"1.0\"?>\n<html xmlns=\"x\">", 0, OMMA_HTML,
         OMM_SCORE_SURE},
        {"the answer to a repeated download", omm_sample("celestrak-response-403.txt"), 0, OMMA_NOT_UPDATED,
         OMM_SCORE_SURE},
        {"the answer to a query that matches nothing", omm_sample("celestrak-response-404.txt"), 0, OMMA_NO_DATA,
         OMM_SCORE_SURE},
        {"a NASA bulletin", omm_sample("celestrak-orbcomm-2026-08-28.tle"), 0, OMMA_NONE, OMM_SCORE_NONE},
        {"a line that names the words without commas", "EPOCH OBJECT_NAME\n", 0, OMMA_NONE, OMM_SCORE_NONE},
        {"a CSV of other columns", "A,B,C\n1,2,3\n", 0, OMMA_NONE, OMM_SCORE_NONE},
        {"the words on a later line", "A,B\nOBJECT_NAME,EPOCH\n", 0, OMMA_NONE, OMM_SCORE_NONE},
        {"a KVN line not first", "OBJECT_NAME = X\nCCSDS_OMM_VERS = 2.0\n", 0, OMMA_NONE, OMM_SCORE_NONE},
        {"nothing", "", 0, OMMA_NONE, OMM_SCORE_NONE},
        {"white space", " \r\n\t", 0, OMMA_NONE, OMM_SCORE_NONE},
    };
    for (const Look& c : cases) {
        SCOPED_TRACE(c.what);
        // An empty text is meant in one row; elsewhere it is a sample that was not found. The
        // std::string makes this compare the characters and not two pointers.
        ASSERT_FALSE(c.text.empty() && c.what != std::string("nothing"));
        TextFile f(c.text);
        const ommlook l = omm_look_stream(f.chan());
        EXPECT_EQ(l.form, c.form);
        EXPECT_EQ(l.answer, c.answer);
        EXPECT_EQ(l.score, c.score);
    }
}

// The look reads the first bytes only, and leaves the stream at its start.
TEST(OmmLook, RewindsTheStream) {
    // The header takes 21 bytes of 100021, so the form is settled long before the end of the
    // stream.
    TextFile f("CCSDS_OMM_VERS = 2.0\n" + std::string(100000, '\n'));
    FILE* c = f.chan();
    EXPECT_EQ(omm_look_stream(c).form, OMM_KVN);
    // The same stream then goes to a reader, which must meet the header line again.
    EXPECT_EQ(std::ftell(c), 0);
}

TEST(OmmLook, NamesWhatStandsInPlaceOfABulletin) {
    // One buffer serves all three calls, so each must write its note from the start and end it. It
    // stays an array here, as sizeof of a pointer would give the wrong room.
    char note[200];
    omm_answernote(OMMA_HTML, "bulletin.csv", note, sizeof note);
    EXPECT_STREQ(note, "bulletin.csv is an HTML page, not a bulletin");
    // The name in the note is the one passed in; no file is opened for it.
    omm_answernote(OMMA_NOT_UPDATED, "gp.csv", note, sizeof note);
    EXPECT_STREQ(note, "gp.csv is the provider's answer \"GP data has not updated\", not a bulletin");
    omm_answernote(OMMA_NO_DATA, "gp.csv", note, sizeof note);
    EXPECT_STREQ(note, "gp.csv is the provider's answer \"No GP data found\", not a bulletin");
}

}  // namespace
