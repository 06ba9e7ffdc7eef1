// The order in which a save makes its steps last: each name and record is
// synced before the next step relies on it being there after a power loss.
// The sync calls themselves are seen (syncspy) and placed among the steps.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "save/backups.h"
#include "save/save.h"
#include "save/steps.h"
#include "save/syncspy.h"
#include "support/harness.h"

namespace {

const std::string NEW_NAMES(3600, 'n');
const std::string NEW_KEPS(17800, 'k');

struct mark {
    int step;
    size_t syncs;  // the sync calls made before the step's hook
    ino_t record;  // at a record's step: the record's inode
};
std::vector<mark> marks;

ino_t ino_of(const char* path) {
    struct stat st = {};
    return stat(path, &st) == 0 ? st.st_ino : 0;
}

void note(int step, int, int) {
    ino_t record = 0;
    if (step == STEP_COMMIT_SYNCED) record = ino_of(".orbmend-commit");
    if (step == STEP_ROLLBACK_SYNCED) record = ino_of(".orbmend-rollback");
    marks.push_back({step, syncspy_count(), record});
}

// The last mark of a step, or none.
const mark* last(int step) {
    const mark* m = nullptr;
    for (const mark& k : marks) {
        if (k.step == step) m = &k;
    }
    return m;
}

// Where in syncs[from, to) `ino` is synced last, or -1.
long synced_at(const std::vector<synced>& syncs, size_t from, size_t to, ino_t ino) {
    long at = -1;
    for (size_t i = from; i < to && i < syncs.size(); i++) {
        if (syncs[i].ino == ino) at = static_cast<long>(i);
    }
    return at;
}

}  // namespace

TEST(Durability, EachStepIsSyncedBeforeTheNextReliesOnIt) {
    for (bool in_place : {false, true}) {
        SCOPED_TRACE(in_place ? "Kep file in place" : "renamed");
        reset_program_state();
        TempDir dir;
        write_file("stnmfile", "old names");
        write_file("kepfile", "old keps");
        if (in_place) {
            ASSERT_EQ(link("kepfile", "kep-link"), 0);
        }
        backups_forget();
        marks.clear();
        set_step_hook(note);
        syncspy_start();
        save_part parts[2] = {
            {"stnmfile", reinterpret_cast<const uint8_t*>(NEW_NAMES.data()), NEW_NAMES.size(), nullptr, 0},
            {"kepfile", reinterpret_cast<const uint8_t*>(NEW_KEPS.data()), NEW_KEPS.size(), nullptr, 0}};
        int r = save_files(parts, 2);
        std::vector<synced> syncs = syncspy_stop();
        set_step_hook(nullptr);
        ASSERT_EQ(r, 0);
        const ino_t here = ino_of(".");
        const mark* linked = last(STEP_LINKED);
        const mark* hidden = last(STEP_HIDDEN_SYNCED);
        const mark* commit = last(STEP_COMMIT_SYNCED);
        const mark* renamed = last(STEP_RENAMED);
        const mark* renames = last(STEP_RENAMES_SYNCED);
        ASSERT_TRUE(linked && hidden && commit && renamed && renames);
        // The hidden names are in the directory before a record names them.
        EXPECT_GE(synced_at(syncs, linked->syncs, hidden->syncs, here), 0);
        // The commit record's bytes, then its name.
        long record = synced_at(syncs, hidden->syncs, commit->syncs, commit->record);
        EXPECT_GE(record, 0);
        EXPECT_GT(synced_at(syncs, hidden->syncs, commit->syncs, here), record);
        if (in_place) {
            const mark* rollback = last(STEP_ROLLBACK_SYNCED);
            ASSERT_TRUE(rollback);
            long kept = synced_at(syncs, hidden->syncs, rollback->syncs, rollback->record);
            EXPECT_GE(kept, 0);
            EXPECT_GT(synced_at(syncs, hidden->syncs, rollback->syncs, here), kept);
        }
        // The renames are in the directory before the records go.
        EXPECT_GE(synced_at(syncs, renamed->syncs, renames->syncs, here), 0);
    }
}
