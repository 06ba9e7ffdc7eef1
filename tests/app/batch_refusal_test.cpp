// Downloads that are no whole bulletin, run as cron runs them: a download
// cut inside a set, a web page, a provider's answer. Each command refuses it
// on standard error with status 1 and leaves the pair byte for byte; a
// footer after the last set, or a last line without its line end, is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_orbmend.h"
#include "commands/bulletin_run.h"
#include "support/harness.h"
#include "support/tle_sets.h"

namespace {

class BatchRefusal : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        ASSERT_FALSE(dir.path().empty());
        sample = tle_sets(sample_path());
        ASSERT_EQ(sample.size(), 150u);
        later = tle_all_later(sample, 1);
        files_of_sets(sample, "stnmfile", "kepfile");
        write_file("want.txt", sample[3].name + "\n" + sample[4].name + "\n");
    }
    // The commands that read a bulletin, on `name`.
    std::vector<std::vector<std::string>> commands(const std::string& name) const {
        return {{"--update", name},
                {"--update", "--dry-run", name},
                {"--reload=0-9", name},
                {"--reload=0-9", "--select=want.txt", name}};
    }
    TempDir dir;
    std::vector<TleSet> sample, later;
};

TEST_F(BatchRefusal, ACutDownloadChangesNothing) {
    const std::string whole = tle_text(later, 0, 150);
    const std::string names = read_file("stnmfile"), keps = read_file("kepfile");
    const struct {
        const char* what;
        std::string text;
        std::vector<const char*> formats;
    } cases[] = {
        {"inside line 2", whole.substr(0, whole.size() - 13), {"", "--format=nasa"}},
        {"after a line 1", tle_text(later, 0, 149) + later[149].line[0] + "\n" + later[149].line[1] + "\n", {""}},
        {"inside a line 1",
         tle_text(later, 0, 149) + later[149].line[0] + "\n" + later[149].line[1].substr(0, 30),
         {""}},
    };
    for (const auto& c : cases) {
        write_file("day2.tle", c.text);
        for (const char* format : c.formats) {
            for (std::vector<std::string> args : commands("day2.tle")) {
                if (*format) args.insert(args.begin() + 1, format);
                SCOPED_TRACE(std::string(c.what) + ": " + testing::PrintToString(args));
                Ran r = run_orbmend(args);
                EXPECT_EQ(r.status, 1);
                EXPECT_EQ(r.err, "orbmend: day2.tle ends inside a set (an incomplete download?)\n");
                EXPECT_EQ(r.out, "");
                EXPECT_EQ(read_file("stnmfile"), names);
                EXPECT_EQ(read_file("kepfile"), keps);
            }
        }
    }
}

TEST_F(BatchRefusal, APageOrAnAnswerIsToldForWhatItIs) {
    const std::string names = read_file("stnmfile"), keps = read_file("kepfile");
    const struct {
        std::string text;
        const char* err;
    } cases[] = {
        {"<!DOCTYPE html>\n<html lang=\"en\"><head><title>Maintenance</title></head><body></body></html>\n",
         "orbmend: day2.tle is a web page (HTML), not a bulletin\n"},
        {read_file(std::string(ORBMEND_DATA_DIR) + "/celestrak-response-404.txt"),
         "orbmend: day2.tle is the provider's answer, not a bulletin: no set matches the query\n"},
        {read_file(std::string(ORBMEND_DATA_DIR) + "/celestrak-response-403.txt"),
         "orbmend: day2.tle is the provider's answer, not a bulletin: nothing new since the last download\n"},
    };
    for (const auto& c : cases) {
        write_file("day2.tle", c.text);
        for (const char* format : {"", "--format=nasa", "--format=amsat"}) {
            for (std::vector<std::string> args : commands("day2.tle")) {
                if (*format) args.insert(args.begin() + 1, format);
                SCOPED_TRACE(testing::PrintToString(args));
                Ran r = run_orbmend(args);
                EXPECT_EQ(r.status, 1);
                EXPECT_EQ(r.err, c.err);
                EXPECT_EQ(read_file("stnmfile"), names);
                EXPECT_EQ(read_file("kepfile"), keps);
            }
        }
    }
}

// A footer after the last set, and a last line whole but without its line
// end, as real catalogues end: every set is read and the pair updated.
TEST_F(BatchRefusal, AFooterOrAMissingLastLineEndIsNoCut) {
    const std::string whole = tle_text(later, 0, 150);
    for (const std::string& text :
         {whole + "End of bulletin\n", whole + "\n/EX", whole.substr(0, whole.size() - 1), whole + "# 150 sets\n"}) {
        SCOPED_TRACE(text.substr(text.size() - 20));
        files_of_sets(sample, "stnmfile", "kepfile");
        write_file("day2.tle", text);
        Ran r = run_orbmend({"--update", "day2.tle"});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find("150 sets read: 100 updated, 0 unchanged, 0 older kept, 0 conflicting, 0 not found"),
                  std::string::npos)
            << r.out;
        sat_name sn[NSLOTS];
        kepfile k[NSLOTS];
        read_back(sn, k);
        for (int i = 0; i < NSLOTS; i++) EXPECT_TRUE(slot_holds(sn[i], k[i], later[i])) << i;
    }
}

}  // namespace
