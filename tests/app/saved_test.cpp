// The end of a run's report of what it saved: the files written, and the
// old ones only where they were kept as NAME~.
#include "app/saved.h"
#include "app/unsaved.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "store/ifile.h"
#include "support/harness.h"

namespace {

TEST(Saved, NamesWhatWasWrittenAndWhatWasKept) {
    reset_program_state();
    const struct {
        bool due_s, due_k, kept_s, kept_k;
        const char* text;
    } cases[] = {
        {false, false, false, false, "Nothing needed saving: no slot changed"},
        {true, true, true, true, "Saved stnmfile and kepfile; the old ones are stnmfile~ and kepfile~"},
        {true, true, false, false, "Saved stnmfile and kepfile"},
        {true, true, false, true, "Saved stnmfile and kepfile; the old one is kepfile~"},
        {false, true, false, true, "Saved kepfile; the old one is kepfile~"},
        {true, false, true, false, "Saved stnmfile; the old one is stnmfile~"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const znreport r = {{c.due_s, c.due_k}, {0, 0}, 0};
        const bool kept[2] = {c.kept_s, c.kept_k};
        EXPECT_EQ(saved_text(r, kept), c.text);
    }
}

// A NAME~ that could not be made is told by the backups' own names, never
// by a placeholder, and only when it failed.
TEST(Saved, BackupsNotMadeAreNamed) {
    reset_program_state();
    std::strcpy(sf.name, "sats");
    std::strcpy(kf.name, "keps");
    const struct {
        bool due_s, due_k;
        int err;
        const char* text;
    } cases[] = {
        {true, true, EIO, "orbmend: the backups sats~ and keps~ could not be made: Input/output error\n"},
        {false, true, EIO, "orbmend: the backup keps~ could not be made: Input/output error\n"},
        {true, true, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const znreport r = {{c.due_s, c.due_k}, {0, 0}, c.err};
        testing::internal::CaptureStderr();
        report_backups(r);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.text);
    }
}

}  // namespace
