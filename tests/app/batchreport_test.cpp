// The first and last lines of a batch report, with the program's clock fixed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/batchreport.h"
#include "engine/stale.h"
#include "engine/updreport.h"
#include "platform/clock.h"
#include "store/ifile.h"
#include "store/tables.h"
#include "support/harness.h"

namespace {

// The report of a run over no slot, as batch_report writes it.
std::string report_of(RunCommand command, bool dry_run) {
    // The object is static, so a second call within one test works on the same report as the
    // first; report_start comes before every use of it. The slots run from 0 to -1, a last below
    // the first, which makes the range empty.
    static UpdReport rep;
    report_start(rep, command, 0, -1, znkep);
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    // An empty string stands for failure: the first test then finds no expected line, and the
    // second stops at its check that the real report isn't empty.
    if (!out) return "";
    batch_report(out, rep, dry_run, STALE_DAYS_DEFAULT);
    // The stream has to be closed before text and size are read, because open_memstream settles
    // both only on a flush or close. The buffer then belongs to the caller, hence the copy and the
    // free.
    std::fclose(out);
    std::string s(text, size);
    std::free(text);
    return s;
}

void set_names(const char* bulletin, const char* names, const char* keps) {
    std::snprintf(df.name, sizeof df.name, "%s", bulletin);
    std::snprintf(sf.name, sizeof sf.name, "%s", names);
    std::snprintf(kf.name, sizeof kf.name, "%s", keps);
}

class BatchReport : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { clock_use_system(); }
};

TEST_F(BatchReport, FirstLineTellsWhenWhatAndWhichFiles) {
    const struct {
        int64_t now;
        RunCommand command;
        bool dry_run;
        const char *bulletin, *names, *keps;
        const char* line;
    } cases[] = {
        {1797747302, RUN_UPDATE, false, "bulletin.txt", "stnmfile", "kepfile",
         "2026-12-20T06:15:02Z update bulletin.txt -> stnmfile kepfile"},
        {951868799, RUN_RELOAD, false, "week/nasa.tle", "zn/sn", "zn/kep",
         "2000-02-29T23:59:59Z reload week/nasa.tle -> zn/sn zn/kep"},
        {0, RUN_UPDATE, true, "b", "n", "k", "1970-01-01T00:00:00Z update b -> n k (dry run: nothing written)"},
        {1797747302, RUN_RELOAD, false, "a\x1b[2Jb", "n\r", "\x07k", "2026-12-20T06:15:02Z reload a?[2Jb -> n? ?k"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.line);
        clock_set_fixed(c.now);
        set_names(c.bulletin, c.names, c.keps);
        std::string out = report_of(c.command, c.dry_run);
        // Where the report has no newline, find gives npos and the whole text is compared.
        EXPECT_EQ(out.substr(0, out.find('\n')), c.line);
    }
}

// The summary stays the last line of a real run; a dry run adds one that
// says nothing was written.
TEST_F(BatchReport, DryRunSaysSoOnItsLastLine) {
    clock_set_fixed(1797747302);
    for (RunCommand command : {RUN_UPDATE, RUN_RELOAD}) {
        SCOPED_TRACE(command);
        std::string real = report_of(command, false);
        std::string dry = report_of(command, true);
        ASSERT_FALSE(real.empty());
        // The first lines are cut off before comparing, since a dry run's carries a suffix that a
        // real run's lacks.
        std::string summary = real.substr(real.find('\n') + 1);
        EXPECT_NE(summary.find(" sets read"), std::string::npos) << real;
        EXPECT_EQ(dry.substr(dry.find('\n') + 1), summary + "Dry run: nothing was written\n");
        EXPECT_EQ(real.find("nothing"), std::string::npos) << real;
    }
}

}  // namespace
