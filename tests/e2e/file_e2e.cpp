// FILE driven through the real binary in tmux: a reload saved with
// CLOSE/UPDATE, then a second pair of files opened and cleared; the main
// menu tells what each FILE action did.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "e2e/scenario.h"
#include "e2e/tmux.h"
#include "readers/rd_nasa.h"
#include "store/records.h"
#include "store/slots.h"
#include "support/harness.h"
#include "support/scratch_window.h"
#include "support/slotdata.h"

namespace {

sat_name want_sn[NSLOTS];
kepfile want_kep[NSLOTS];

long long mtime_ns(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return -1;
    return st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
}

// Erases a default of n characters at a prompt and types text, then Enter.
void retype(e2e::Tmux& t, size_t n, const std::string& text) {
    for (size_t i = 0; i < n; i++) t.key("BSpace");
    t.type(text);
    t.key("Enter");
}

TEST(FileE2E, CloseSavesAReloadAndOpenMovesToASecondPair) {
    TempDir dir;
    std::string bulletin = read_file(ORBMEND_DATA_DIR "/sample-150.tle");
    ASSERT_FALSE(bulletin.empty()) << ORBMEND_DATA_DIR "/sample-150.tle";
    write_file(dir.file("bulletin.txt"), bulletin);

    // What RELOAD of 0-99 puts into the slots: the bulletin's first window.
    FILE* f = std::fopen(dir.file("bulletin.txt").c_str(), "r");
    ASSERT_NE(f, nullptr);
    clrzn(want_sn, want_kep, 0, NSLOTS - 1);
    static scratch s;
    ASSERT_EQ(read_window_into(rd_nasa, f, 0, s, want_sn, want_kep), 1);
    std::fclose(f);

    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    ASSERT_TRUE(t.wait_for(e2e::MAIN_PROMPT)) << t.dump();

    // RELOAD 0-99 from bulletin.txt, NASA format.
    ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, "2", "Range to Reload."));
    ASSERT_TRUE(t.wait_for("Enter Keplerian Data file name:")) << t.dump();
    t.key("Enter");
    ASSERT_TRUE(t.wait_for("Select File format or 0 to exit")) << t.dump();
    t.type("1");
    ASSERT_TRUE(t.wait_for("Done...   Any key to continue")) << t.dump();
    ASSERT_NO_FATAL_FAILURE(e2e::end_pause(t));
    ASSERT_TRUE(t.wait_for_row(3, "Using stnmfile and kepfile as Zenora files")) << t.dump();
    EXPECT_EQ(t.attr_at(1, 3), 15) << "the unsaved reload does not show";
    EXPECT_FALSE(file_exists(dir.file("stnmfile")));

    // FILE CLOSE/UPDATE of the Zenora files writes both now.
    t.type("5");
    ASSERT_TRUE(t.wait_for("CLOSE/UPDATE")) << t.dump();
    t.type("2");
    ASSERT_TRUE(t.wait_for("Select File type or 0 to exit")) << t.dump();
    t.type("2");
    ASSERT_TRUE(t.wait_for("RELOAD")) << t.dump();
    ASSERT_TRUE(t.wait_attr(1, 3, 42, 7)) << "header line 3 is still bright\n" << t.dump();
    // The main menu says what FILE did, with no key to press.
    EXPECT_TRUE(t.wait_for_row(23, "Wrote stnmfile and kepfile")) << t.dump();
    EXPECT_TRUE(read_file(dir.file("stnmfile")) == names_bytes(want_sn)) << "stnmfile does not hold the reload";
    EXPECT_TRUE(read_file(dir.file("kepfile")) == keps_bytes(want_kep)) << "kepfile does not hold the reload";
    long long sn_time = mtime_ns(dir.file("stnmfile"));
    long long kep_time = mtime_ns(dir.file("kepfile"));

    // FILE OPEN of a second pair.
    t.type("5");
    ASSERT_TRUE(t.wait_for("CLOSE/UPDATE")) << t.dump();
    t.type("1");
    ASSERT_TRUE(t.wait_for("Select File type or 0 to exit")) << t.dump();
    t.type("2");
    ASSERT_TRUE(t.wait_for("Enter ZN Satellite Name file name:")) << t.dump();
    ASSERT_TRUE(t.wait_for_row(7, "stnmfile")) << t.dump();
    retype(t, 8, "second_sn");
    ASSERT_TRUE(t.wait_for("Enter ZN Kep file name:")) << t.dump();
    ASSERT_TRUE(t.wait_for_row(7, "kepfile")) << t.dump();
    retype(t, 7, "second_kep");
    ASSERT_TRUE(t.wait_for_row(3, "Using second_sn and second_kep as Zenora files")) << t.dump();
    ASSERT_TRUE(t.wait_for(e2e::MAIN_PROMPT)) << t.dump();
    EXPECT_EQ(t.attr_at(1, 3), 7);
    EXPECT_TRUE(t.wait_for_row(23, "Opened second_sn and second_kep as Zenora files")) << t.dump();
    EXPECT_FALSE(file_exists(dir.file("second_sn")));

    // CLEAR 0-99 works on the second pair, which does not exist yet.
    ASSERT_NO_FATAL_FAILURE(e2e::give_range(t, "6", "Range to Clear."));
    ASSERT_TRUE(t.wait_for("Done...   Any key to continue")) << t.dump();
    EXPECT_EQ(t.row(1).substr(0, 5), "Sat00") << t.dump();
    ASSERT_NO_FATAL_FAILURE(e2e::end_pause(t));
    // The message was told once: the main menu after CLEAR tells CLEAR's own.
    ASSERT_TRUE(t.wait_for(e2e::MAIN_PROMPT)) << t.dump();
    EXPECT_EQ(t.row(23), "Cleared slots 0-99") << t.dump();
    ASSERT_NO_FATAL_FAILURE(e2e::quit(t));

    // The first pair still holds the reload and was not written again.
    EXPECT_TRUE(read_file(dir.file("stnmfile")) == names_bytes(want_sn)) << "stnmfile does not hold the reload";
    EXPECT_TRUE(read_file(dir.file("kepfile")) == keps_bytes(want_kep)) << "kepfile does not hold the reload";
    EXPECT_EQ(mtime_ns(dir.file("stnmfile")), sn_time);
    EXPECT_EQ(mtime_ns(dir.file("kepfile")), kep_time);
    // The second pair holds the cleared slots.
    sat_name sn[NSLOTS];
    kepfile k[NSLOTS];
    ASSERT_NO_FATAL_FAILURE(decode_zn_files(dir.file("second_sn"), dir.file("second_kep"), sn, k));
    EXPECT_TRUE(all_placeholders(sn, k));
}

}  // namespace
