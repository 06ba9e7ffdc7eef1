// Downloads that are no whole bulletin: cut inside a set, a web page, a
// provider's answer. Every run refuses them before it reads a set, in every
// format, and leaves the working set as it was.
#include "engine/bulletincheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/picklist.h"
#include "engine/updrun.h"
#include "platform/attrs.h"
#include "readers/scratch.h"
#include "store/ifile.h"
#include "store/slots.h"
#include "store/tables.h"
#include "support/formats.h"
#include "support/harness.h"
#include "support/tle_sets.h"
#include "support/tmp_bulletin.h"

namespace {

// One scratch window serves the whole file. SetUp replaces it with a fresh one, so a test starts
// without leftovers, but the runs inside a test share it.
scratch rs;

std::string data(const char* name) { return read_file(std::string(ORBMEND_DATA_DIR) + "/" + name); }

class Refusal : public ::testing::Test {
protected:
    // The tests index the sample up to set 99 and cut its text at fixed distances from the end, so
    // a sample of another size stops the test here instead of failing later in odd ways.
    void SetUp() override {
        reset_program_state();
        rs = scratch{};
        sample = tle_sets(std::string(ORBMEND_DATA_DIR) + "/sample-150.tle");
        ASSERT_EQ(sample.size(), 150u);
        text = tle_text(sample, 0, 150);
        // The trailing line ends go so that a cut of 40 characters from the end falls in the text
        // itself, and so that the tests can add their own endings.
        amsat = data("sample-amsat-30.txt");
        while (!amsat.empty() && amsat.back() == '\n') amsat.pop_back();
    }
    std::vector<TleSet> sample;
    std::string text, amsat;
};

struct Case {
    const char* what;
    std::string bulletin;
    const bformat* format;  // null: every format
    // What bulletin_check must return for this text; 0 means it passes.
    int refusal;
};

// Each case is put to bulletin_check first, then to UPDATE, RELOAD and the pick list over the same
// open stream. All of them must give the same code, which shows that the runs apply the check
// themselves.
TEST_F(Refusal, EveryRunRefusesWhatIsNoWholeBulletin) {
    const std::string html =
        "<!DOCTYPE html>\n<html><head><title>503 Service Unavailable</title></head>\n"
        "<body>1 25544U 98067A</body></html>\n";
    const std::vector<Case> cases = {
        {"a line 2 cut short", text.substr(0, text.size() - 20), nasa_format(), BULLETIN_CUT},
        {"a name and line 1 at the end", text + sample[0].line[0] + "\n" + sample[0].line[1] + "\n", nasa_format(),
         BULLETIN_CUT},
        {"a keyword line cut short", amsat.substr(0, amsat.size() - 40), text_format(), BULLETIN_CUT},
        {"a web page", html, nullptr, BULLETIN_HTML},
        {"a web page, blanks and a byte order mark first", "\xEF\xBB\xBF\r\n  <HTML>\n<p>No data</p></HTML>\n", nullptr,
         BULLETIN_HTML},
        {"a page without its html tag", "<body>\n<h1>502 Bad Gateway</h1>\n</body>\n", nullptr, BULLETIN_HTML},
        {"no set matches", data("celestrak-response-404.txt"), nullptr, BULLETIN_ANSWER},
        {"nothing new", data("celestrak-response-403.txt"), nullptr, BULLETIN_ANSWER - 1},
    };
    // What a run must leave as it found it.
    for (int i = 0; i < NSLOTS; i++) {
        std::snprintf(znsn[i].name, sizeof znsn[i].name, "%s", sample[i].name.c_str());
        std::snprintf(znsn[i].sid, sizeof znsn[i].sid, "%s", sample[i].sid.c_str());
        // Each slot is made one day older than its set in the sample. A set that slipped through
        // would then be newer and overwrite the slot; with a later epoch it would be kept out as
        // older, and the comparison below would prove nothing.
        znkep[i].etime = sample[i].etime - 1;
        update[i] = ATTR_BRIGHT;
    }
    // The tables are kept as raw bytes with an explicit length, so zero bytes do not end the copy
    // and a change after a name's terminator shows too.
    const std::string sn_before(reinterpret_cast<const char*>(znsn), sizeof znsn);
    const std::string kep_before(reinterpret_cast<const char*>(znkep), sizeof znkep);
    for (const Case& c : cases) {
        for (const bformat* format : {nasa_format(), text_format()}) {
            // A case without a format runs twice, once per format; the others run only under their
            // own.
            if (c.format && c.format != format) continue;
            SCOPED_TRACE(std::string(c.what) + " read as " + format->name);
            Bulletin b(c.bulletin);
            ASSERT_NE(b.f, nullptr);
            const runsource src{b.f, format};
            int why = 0;
            EXPECT_EQ(bulletin_check(src, &why), c.refusal);
            EXPECT_EQ(why, 0);
            EXPECT_TRUE(bulletin_refused(c.refusal));
            // The check has to leave the stream at its start, since the runs below read from the
            // same one.
            EXPECT_EQ(std::ftell(b.f), 0);
            // The second pass gets the stream as the first refused run left it and must still be
            // refused.
            for (int seed : {0, 1}) {
                const UpdReport rep = updatezn(src, 0, 99, seed, rs);
                EXPECT_EQ(rep.end, c.refusal);
                EXPECT_EQ(rep.sets, 0);
                EXPECT_EQ(rep.updated + rep.conflicting + rep.unchanged + rep.not_found, 0);
            }
            EXPECT_EQ(reloadread(src, rs), c.refusal);
            picklist pl;
            // A refused pick list has no rows, not those of the sets before the cut.
            EXPECT_EQ(picklist_read(pl, src, NSLOTS, rs), c.refusal);
            EXPECT_EQ(pl.nrows, 0u);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(znsn), sizeof znsn), sn_before);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(znkep), sizeof znkep), kep_before);
            EXPECT_EQ(sf.chflag, 0);
            EXPECT_EQ(kf.chflag, 0);
        }
    }
}

// UPDATE of a bulletin whose last set has its line 1 or line 2 cut to each
// length: refused, and nothing changed, unless the line keeps its fields
// (68 columns, no checksum) or the cut leaves only the set's name, a footer.
TEST_F(Refusal, UpdateOfALastSetCutAtEveryColumn) {
    // Two lines with 70 lengths each, 0 to 69 columns, give 140 bulletins.
    for (int line : {1, 2}) {
        for (size_t kept = 0; kept <= 69; kept++) {
            SCOPED_TRACE("line " + std::to_string(line) + " cut to " + std::to_string(kept) + " columns");
            // An accepted cut updates the slots, so each length needs its own fresh state;
            // otherwise the next bulletin would meet epochs already brought up to date.
            reset_program_state();
            for (int i = 0; i < NSLOTS; i++) {
                std::snprintf(znsn[i].name, sizeof znsn[i].name, "%s", sample[i].name.c_str());
                std::snprintf(znsn[i].sid, sizeof znsn[i].sid, "%s", sample[i].sid.c_str());
                znkep[i].etime = sample[i].etime - 1;
            }
            const std::string sn_before(reinterpret_cast<const char*>(znsn), sizeof znsn);
            const std::string kep_before(reinterpret_cast<const char*>(znkep), sizeof znkep);
            // This is the hundredth set, the one for slot 99. The 99 whole sets before it would
            // update slots 0 to 98 if a run took sets before it noticed the cut.
            const TleSet& last = sample[99];
            std::string bulletin = tle_text(sample, 0, 99) + last.line[0] + "\n";
            bulletin += line == 1 ? last.line[1].substr(0, kept) : last.line[1] + "\n" + last.line[2].substr(0, kept);
            Bulletin b(bulletin);
            const UpdReport rep = updatezn(runsource{b.f, nasa_format()}, 0, 99, 0, rs);
            const bool cut = line == 1 ? kept > 0 : kept < 68;
            if (cut) {
                EXPECT_EQ(rep.end, BULLETIN_CUT);
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(znsn), sizeof znsn), sn_before);
                EXPECT_EQ(std::string(reinterpret_cast<const char*>(znkep), sizeof znkep), kep_before);
                EXPECT_EQ(sf.chflag + kf.chflag, 0);
            } else {
                EXPECT_EQ(rep.end, 0);
                EXPECT_EQ(rep.sets, line == 1 ? 99 : 100);
                EXPECT_EQ(rep.updated, line == 1 ? 99 : 100);
                EXPECT_DOUBLE_EQ(znkep[99].etime, line == 1 ? last.etime - 1 : last.etime);
            }
        }
    }
}

// What is a bulletin all the same: whole, a footer after the last set, a
// last line without its line end, XML (not a web page), a header that
// speaks of web pages.
TEST_F(Refusal, WholeBulletinsPass) {
    // These are the near misses of the refused cases. The words of a web page or an answer count
    // only where the download begins with them, not inside a header line, and text after the last
    // set is no cut unless it starts another set. The XML case is put to the check alone, under
    // both formats; no run reads it here.
    const std::vector<Case> cases = {
        {"whole", text, nasa_format(), 0},
        {"a footer", text + "End of bulletin\n", nasa_format(), 0},
        {"no line end at the end", text.substr(0, text.size() - 1), nasa_format(), 0},
        {"AMSAT without its line end", amsat, text_format(), 0},
        {"AMSAT with a footer", amsat + "\n\n/EX", text_format(), 0},
        {"XML", "<?xml version=\"1.0\"?>\n<ndm><omm></omm></ndm>\n", nullptr, 0},
        {"a header", "See <html> pages for more\n" + text, nasa_format(), 0},
        {"an answer's words inside", "Weekly sets: No GP data found for two\n" + text, nasa_format(), 0},
    };
    for (const Case& c : cases) {
        for (const bformat* format : {nasa_format(), text_format()}) {
            if (c.format && c.format != format) continue;
            SCOPED_TRACE(std::string(c.what) + " read as " + format->name);
            Bulletin b(c.bulletin);
            int why = 0;
            EXPECT_EQ(bulletin_check(runsource{b.f, format}, &why), 0);
            EXPECT_EQ(why, 0);
            EXPECT_FALSE(bulletin_refused(0));
        }
    }
}

// The caller's file name opens each message, and the two answer codes differ only in the reason
// after the colon.
TEST_F(Refusal, TheMessagesSayWhatTheDownloadIs) {
    const struct {
        int err;
        const char* text;
    } cases[] = {
        {BULLETIN_CUT, "bulletin.txt ends inside a set (an incomplete download?)"},
        {BULLETIN_HTML, "bulletin.txt is a web page (HTML), not a bulletin"},
        {BULLETIN_ANSWER, "bulletin.txt is the provider's answer, not a bulletin: no set matches the query"},
        {BULLETIN_ANSWER - 1,
         "bulletin.txt is the provider's answer, not a bulletin: nothing new since the last download"},
    };
    for (const auto& c : cases) {
        char out[200];
        // The buffer is longer than the longest message, so the comparison sees the full text and
        // not a shortened one.
        bulletin_refusal(out, sizeof out, c.err, "bulletin.txt");
        EXPECT_STREQ(out, c.text);
    }
    // The formats' own errors and the ends of a run are no refusals.
    for (int err : {-1, -2, -3, 0, 1, 2, 3, BULLETIN_ANSWER - 2}) EXPECT_FALSE(bulletin_refused(err)) << err;
}

}  // namespace
