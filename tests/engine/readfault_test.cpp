// A bulletin whose seek or read fails partway: every run stops with the
// reason and changes nothing, whichever seek or read it was; none reads the
// bulletin shifted or cut.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "commands/bulletin_run.h"
#include "engine/picklist.h"
#include "engine/updrun.h"
#include "readers/formats.h"
#include "readers/scratch.h"
#include "store/ifile.h"
#include "store/tables.h"
#include "support/faultstream.h"
#include "support/formats.h"
#include "support/slotdata.h"

namespace {

scratch s;

std::string amsat_text() { return read_file(std::string(ORBMEND_DATA_DIR) + "/sample-amsat-30.txt"); }

class ReadFault : public BulletinTest {
protected:
    void SetUp() override {
        BulletinTest::SetUp();
        fill_distinct(znsn, znkep, "SLOT");
        names_before = names_bytes(znsn);
        keps_before = keps_bytes(znkep);
    }
    // A run that met no fault changes the working set: each starts anew.
    void restart() {
        fill_distinct(znsn, znkep, "SLOT");
        sf.chflag = kf.chflag = 0;
    }
    // Nothing of the working set, nor its change flags, moved.
    void expect_untouched() {
        EXPECT_TRUE(names_bytes(znsn) == names_before);
        EXPECT_TRUE(keps_bytes(znkep) == keps_before);
        EXPECT_EQ(sf.chflag, 0);
        EXPECT_EQ(kf.chflag, 0);
    }
    std::string names_before, keps_before;
};

// Each run, in each format, with each of its first seeks failing, and with
// a read that fails past its first block: the run's read error, EIO.
TEST_F(ReadFault, EveryRunStopsWithTheReadError) {
    const struct {
        const char* what;
        const bformat* format;
        std::string text;
    } bulletins[] = {
        {"nasa", nasa_format(), tle_text(sample, 0, 150)},
        {"amsat", text_format(), amsat_text()},
    };
    for (const auto& b : bulletins) {
        ASSERT_GT(b.text.size(), 8192u) << b.what;
        for (int seek = 0; seek <= 3; seek++) {
            for (long long read : {-1LL, 4096LL}) {
                if (seek == 0 && read < 0) continue;
                SCOPED_TRACE(std::string(b.what) + " seek " + std::to_string(seek) + " read " + std::to_string(read));
                {
                    restart();
                    FaultStream fs(b.text, seek, read);
                    ASSERT_NE(fs.f, nullptr);
                    s = scratch{};
                    // Seeded from the first window, which changes every slot of the range.
                    const UpdReport rep = updatezn(runsource{fs.f, b.format}, 0, 99, 1, s);
                    // Every run seeks the bulletin's start first.
                    if (seek == 1) {
                        EXPECT_EQ(fs.seeks, 1);
                    }
                    if (fs.seeks >= seek || read >= 0) {
                        EXPECT_EQ(rep.end, WINDOWS_READERR);
                        EXPECT_EQ(s.readerr, EIO);
                        expect_untouched();
                    }
                }
                {
                    FaultStream fs(b.text, seek, read);
                    s = scratch{};
                    const int r = reloadread(runsource{fs.f, b.format}, s);
                    if (seek == 1) {
                        EXPECT_EQ(fs.seeks, 1);
                    }
                    if (fs.seeks >= seek || read >= 0) {
                        EXPECT_EQ(r, WINDOWS_READERR);
                        EXPECT_EQ(s.readerr, EIO);
                    }
                }
                {
                    FaultStream fs(b.text, seek, read);
                    s = scratch{};
                    picklist pl;
                    const int r = picklist_read(pl, runsource{fs.f, b.format}, NSLOTS, s);
                    if (seek == 1) {
                        EXPECT_EQ(fs.seeks, 1);
                    }
                    if (fs.seeks >= seek || read >= 0) {
                        EXPECT_EQ(r, PICK_READERR);
                        EXPECT_EQ(s.readerr, EIO);
                        EXPECT_EQ(pl.nrows, 0u);
                    }
                }
            }
        }
    }
}

// The sets listed, then one read again whose seek or read fails: the copy
// stops with the read error, never with the set of another place.
TEST_F(ReadFault, ASetReadAgainStopsWithTheReadError) {
    const std::string text = tle_text(sample, 0, 150);
    for (bool seek_fails : {true, false}) {
        SCOPED_TRACE(seek_fails ? "seek" : "read");
        FaultStream fs(text, 0, -1);
        picklist pl;
        s = scratch{};
        ASSERT_EQ(picklist_read(pl, runsource{fs.f, nasa_format()}, NSLOTS, s), PICK_OK);
        ASSERT_GT(pl.nrows, 140u);
        pick_toggle(pl, 140);
        if (seek_fails) {
            fs.bad_seek = fs.seeks + 1;
        } else {
            fs.bad_read = 0;
        }
        scratch out{};
        EXPECT_EQ(pick_reread(pl, pl.picks, pl.npicks, runsource{fs.f, nasa_format()}, out), PICK_READERR);
        EXPECT_EQ(out.readerr, EIO);
    }
}

// The stream itself: its seeks do fail when asked to, so the runs above did
// meet them.
TEST_F(ReadFault, TheStreamFailsAsAsked) {
    FaultStream fs("abc", 2, -1);
    EXPECT_EQ(std::fseek(fs.f, 0, SEEK_SET), 0);
    EXPECT_NE(std::fseek(fs.f, 0, SEEK_SET), 0);
    EXPECT_EQ(errno, EIO);
    FaultStream rd("abc", 0, 1);
    char c[4];
    EXPECT_EQ(std::fread(c, 1, 3, rd.f), 0u);
    EXPECT_TRUE(std::ferror(rd.f));
}

}  // namespace
