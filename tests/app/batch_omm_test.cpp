// OMM bulletins run as cron runs them: read in any of their forms as the
// TLE of the same download, found by --select by number, Alpha-5 form or
// name, and refused whole, status 1 and the pair byte for byte, when cut
// short, malformed or no bulletin at all.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "app/run_orbmend.h"
#include "support/harness.h"
#include "support/omm_data.h"

namespace {

// A LIST dump without its eccentricities, which the TLE writes in seven digits.
std::string without_ecc(const std::string& dump) { return std::regex_replace(dump, std::regex("Ecc: [0-9.]+"), ""); }

// Each test starts from reset program state and four bulletins under short names: one download as
// TLE and XML, one JSON file and one CSV slice.
class BatchOmm : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        // The member is built before SetUp runs, so a directory that could not be made shows here,
        // and the fatal check keeps the test body from running.
        ASSERT_FALSE(dir.path().empty());
        write_file("orbcomm.tle", omm_data("celestrak-orbcomm-2026-08-28.tle"));
        write_file("orbcomm.xml", omm_data("celestrak-orbcomm-2026-08-28.xml"));
        write_file("gps.json", omm_data("celestrak-gps-ops-2026-08-30.json"));
        write_file("slice.csv", omm_data("celestrak-active-2026-07-19-slice.csv"));
    }
    TempDir dir;
};

TEST_F(BatchOmm, TheXmlGivesTheSlotsTheTleGives) {
    // The pair loaded from the TLE is the reference for both passes of the loop, which write only
    // osn and okep.
    ASSERT_EQ(run_orbmend({"--reload", "orbcomm.tle", "tsn", "tkep"}).status, 0);
    for (const char* format : {"--format=omm", "--format=auto"}) {
        SCOPED_TRACE(format);
        const Ran r = run_orbmend({"--reload", format, "orbcomm.xml", "osn", "okep"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("14 sets read into slots 0-13"), std::string::npos) << r.out;
        const Ran tle = run_orbmend({"--list", "tsn", "tkep"});
        const Ran xml = run_orbmend({"--list", "osn", "okep"});
        ASSERT_EQ(tle.status, 0);
        // The listings must differ as printed and agree once the Ecc values are cut. This pins the
        // difference to eccentricity, and would also catch both listings coming from the same
        // pair.
        EXPECT_NE(tle.out, xml.out);
        EXPECT_EQ(without_ecc(tle.out), without_ecc(xml.out));
    }
    // UPDATE from the XML finds every slot of the TLE's by its number.
    const Ran u = run_orbmend({"--update=0-13", "orbcomm.xml", "tsn", "tkep"});
    ASSERT_EQ(u.status, 0) << u.err;
    EXPECT_NE(u.out.find("14 sets read:"), std::string::npos) << u.out;
    // The leading comma and space matter: without them "10 not found" would match as well.
    EXPECT_NE(u.out.find(", 0 not found\n"), std::string::npos) << u.out;
    EXPECT_EQ(u.out.find("days  not found"), std::string::npos) << u.out;
}

TEST_F(BatchOmm, SelectFindsByNumberAlpha5OrName) {
    // One object in each accepted form. In Alpha-5 the letter A stands for 10, so A0057 is 10 *
    // 10000 + 57 = 100057; the name is in lower case, while the listing shows SARAMAGO.
    write_file("want.txt", "A0057\n100080\nsaramago\n");
    const Ran r = run_orbmend({"--reload=0-2", "--select=want.txt", "slice.csv", "sn", "kep"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Ran l = run_orbmend({"--list=0-2", "sn", "kep"});
    const std::vector<std::string> want = {"Name: SOYUZ-MS 29",  "Id: 100057 Ele Set", "Name: AAGAMAN OBJECT ",
                                           "Id: 100080 Ele Set", "Name: SARAMAGO",     "Id: 100000 Ele Set"};
    // Each search starts where the last one matched, so the strings must come in this order: slots
    // 0, 1 and 2 follow the lines of want.txt.
    size_t at = 0;
    for (const std::string& w : want) {
        at = l.out.find(w, at);
        ASSERT_NE(at, std::string::npos) << w << "\n" << l.out;
    }
}

TEST_F(BatchOmm, CutMalformedOrNoBulletinChangesNothing) {
    // A month older, so that UPDATE from the whole of what follows would change every slot.
    write_file("old.json",
               std::regex_replace(read_file("gps.json"), std::regex("\"EPOCH\":\"2026-08-"), "\"EPOCH\":\"2026-07-"));
    ASSERT_EQ(run_orbmend({"--reload", "old.json"}).status, 0);
    // The bytes every refused run below must leave as they are.
    const std::string names = read_file("stnmfile"), keps = read_file("kepfile");
    const std::string five = five_gps();
    const std::string xml = omm_data("celestrak-orbcomm-2026-08-28.xml");
    const std::string csv = omm_data("celestrak-active-2026-07-19-slice.csv");
    // Drops the last byte, then everything from the last comma on, so the text stops before the
    // final field of its last row.
    std::string row_cut = csv.substr(0, csv.size() - 1);
    row_cut = row_cut.substr(0, row_cut.rfind(','));
    const std::string cut = " ends inside a record (an incomplete download?)\n";
    // The syntax error case puts a comma straight before a closing brace. Its expected message
    // stops at "column ", which leaves the column number open.
    const struct {
        const char* what;
        const char* name;
        std::string text;
        std::string err;  // what standard error begins with
    } cases[] = {
        {"a JSON array without its ]", "bulletin.json", five.substr(0, five.size() - 100),
         "orbmend: bulletin.json" + cut},
        {"XML without its closing tags", "b.xml", xml.substr(0, xml.rfind("</omm>")), "orbmend: b.xml" + cut},
        {"a CSV row short of fields", "b.csv", row_cut, "orbmend: b.csv" + cut},
        {"a JSON syntax error", "bulletin.json", five.substr(0, five.size() - 2) + ",}]",
         "orbmend: bulletin.json is not well formed at line 1, column "},
        {"a provider's answer", "gp.csv", omm_data("celestrak-response-404.txt"),
         "orbmend: gp.csv is the provider's answer, not a bulletin: no set matches the query\n"},
        {"a web page", "gp.json", "<!DOCTYPE html><html><body>503</body></html>\n",
         "orbmend: gp.json is a web page (HTML), not a bulletin\n"},
    };
    // Only the last command of each case reads this list.
    write_file("want.txt", "GPS BIIR-5  (PRN 22)\n");
    for (const auto& c : cases) {
        // Two cases share the name bulletin.json, so each text is written just before its own
        // commands run.
        write_file(c.name, c.text);
        // Six cases with five commands make 30 runs. A dry run and a format given by hand must
        // refuse the bulletin just as the plain update does.
        const std::vector<std::vector<std::string>> commands = {{"--update", c.name},
                                                                {"--update", "--dry-run", c.name},
                                                                {"--update", "--format=omm", c.name},
                                                                {"--reload=0-9", c.name},
                                                                {"--reload=0-9", "--select=want.txt", c.name}};
        for (const auto& args : commands) {
            SCOPED_TRACE(std::string(c.what) + ": " + testing::PrintToString(args));
            const Ran r = run_orbmend(args);
            EXPECT_EQ(r.status, 1);
            // Compares only as many characters as the expected text has, so the message may go on
            // after it.
            EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
            // Nothing may reach standard output, not even part of a report, before the refusal.
            EXPECT_EQ(r.out, "");
            // Checked after every run, so that the trace names the command at fault. The pair is
            // not restored in between: one wrong write fails the later runs too, and the first
            // failure is the one that counts.
            EXPECT_EQ(read_file("stnmfile"), names);
            EXPECT_EQ(read_file("kepfile"), keps);
        }
    }
}

}  // namespace
