// NAME~, the file a run's first save of a file replaces: its mode, and one
// for each file of each pair a run saves.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "save/backups.h"
#include "save/save.h"
#include "save/steps.h"
#include "support/harness.h"

namespace {

const std::string NEW_NAMES(3600, 'n');
const std::string NEW_KEPS(17800, 'k');

int save(const std::string& sname, const std::string& kname) {
    save_part parts[2] = {
        {sname.c_str(), reinterpret_cast<const uint8_t*>(NEW_NAMES.data()), NEW_NAMES.size(), nullptr, 0},
        {kname.c_str(), reinterpret_cast<const uint8_t*>(NEW_KEPS.data()), NEW_KEPS.size(), nullptr, 0}};
    return save_files(parts, 2);
}

mode_t mode_of(const std::string& path) {
    struct stat st = {};
    stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

}  // namespace

// Written in place, NAME~ is a copy, with the old file's mode.
TEST(Backup, ACopyForAFileWrittenInPlaceKeepsItsMode) {
    reset_program_state();
    TempDir dir;
    write_file("stnmfile", "old names");
    write_file("kepfile", "old keps");
    ASSERT_EQ(chmod("kepfile", 0640), 0);
    ASSERT_EQ(link("kepfile", "kep-link"), 0);
    ASSERT_EQ(save("stnmfile", "kepfile"), 0);
    EXPECT_EQ(read_file("kepfile~"), "old keps");
    EXPECT_EQ(mode_of("kepfile~"), 0640u);
    EXPECT_EQ(read_file("kep-link"), NEW_KEPS);
}

// Two pairs of the same names in two directories, saved in one run: each
// file's first save makes its own NAME~.
TEST(Backup, EachDirectorysPairGetsItsOwnNameTildes) {
    reset_program_state();
    TempDir dir;
    for (const char* d : {"a", "b"}) {
        ASSERT_EQ(mkdir(d, 0755), 0);
        write_file(std::string(d) + "/stnmfile", std::string("old names of ") + d);
        write_file(std::string(d) + "/kepfile", std::string("old keps of ") + d);
    }
    ASSERT_EQ(save("a/stnmfile", "a/kepfile"), 0);
    ASSERT_EQ(save("b/stnmfile", "b/kepfile"), 0);
    for (const char* d : {"a", "b"}) {
        SCOPED_TRACE(d);
        EXPECT_EQ(read_file(std::string(d) + "/stnmfile~"), std::string("old names of ") + d);
        EXPECT_EQ(read_file(std::string(d) + "/kepfile~"), std::string("old keps of ") + d);
    }
}

// A file renamed over the Kep file after its last check, while the name
// file's NAME~ is being made, is neither the Kep file's NAME~ nor replaced:
// the save fails as changed, and both NAME~ stay of the earlier run.
TEST(Backup, NoNameTildeOfAFileRenamedOverTheOriginal) {
    reset_program_state();
    TempDir dir;
    write_file("stnmfile", "old names");
    write_file("kepfile", "old keps");
    write_file("stnmfile~", "older names");
    write_file("kepfile~", "older keps");
    write_file("other", "another program's keps");
    set_step_hook([](int step, int index, int) {
        if (step == STEP_BACKUP_READY && index == 0) rename("other", "kepfile");
    });
    save_part parts[2] = {
        {"stnmfile", reinterpret_cast<const uint8_t*>(NEW_NAMES.data()), NEW_NAMES.size(), nullptr, 0},
        {"kepfile", reinterpret_cast<const uint8_t*>(NEW_KEPS.data()), NEW_KEPS.size(), nullptr, 0}};
    int r = save_files(parts, 2);
    set_step_hook(nullptr);
    EXPECT_EQ(r, -1);
    EXPECT_EQ(parts[1].err, SAVE_CHANGED);
    EXPECT_EQ(read_file("stnmfile"), "old names");
    EXPECT_EQ(read_file("kepfile"), "another program's keps");
    EXPECT_EQ(read_file("stnmfile~"), "older names");
    EXPECT_EQ(read_file("kepfile~"), "older keps");
    EXPECT_EQ(dir_entries("."), (std::vector<std::string>{"kepfile", "kepfile~", "stnmfile", "stnmfile~"}));
}
