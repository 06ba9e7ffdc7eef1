#pragma once
#include <functional>
// Helpers for the tests of the bulletin commands: bulletins made from the
// real sample, key scripts, and checks of slots against bulletin sets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/pexit.h"
#include "store/records.h"
#include "store/slots.h"
#include "store/tables.h"
#include "store/znfiles.h"
#include "support/harness.h"
#include "support/script_console.h"
#include "support/slotdata.h"
#include "support/tle_sets.h"

inline std::string sample_path() { return std::string(ORBMEND_DATA_DIR) + "/sample-150.tle"; }
inline std::string fixture_path(const char* name) { return std::string(ORBMEND_FIXTURES) + "/" + name; }

// Keys of one run: the range text typed over the default (empty: the default
// kept), the bulletin name accepted, the format chosen, a key for the pause.
inline void script_run(ScriptConsole& con, const char* range, char format = '1') {
    if (*range) con.type("\b\b\b\b").type(range);
    con.type("\r").type("\r").key(format).type(" ");
}

// One run of `command` over the keys of script_run, which it must use up; the
// bulletin it opened is closed, as the main loop does after a command.
inline void run_command(const std::function<void()>& command, const char* range, char format = '1') {
    ScriptConsole con;
    script_run(con, range, format);
    command();
    EXPECT_TRUE(con.keys.empty()) << con.keys.size() << " keys left";
    ASSERT_NE(df.chan, nullptr);
    std::fclose(df.chan);
    df.chan = nullptr;
}

// A run of `command` on `keys` that stops before any slot is touched: every
// key used, the bulletin open only once its name was taken, nothing flagged
// for writing, the tracking files not even loaded.
inline void expect_stopped(const std::function<void()>& command, const char* keys, bool opened) {
    SCOPED_TRACE(keys);
    ScriptConsole con;
    con.type(keys);
    command();
    EXPECT_TRUE(con.keys.empty());
    EXPECT_EQ(df.chan != nullptr, opened);
    if (df.chan) std::fclose(df.chan);
    df.chan = nullptr;
    EXPECT_EQ(sf.chflag, 0);
    EXPECT_EQ(kf.chflag, 0);
    for (int i = 0; i < NSLOTS; i++) EXPECT_EQ(znsn[i].name[0], 0) << i;
}

// Fixture of the bulletin command tests: a fresh program state in an empty
// working directory, and the real sample's 150 sets (failed without it).
class BulletinTest : public ::testing::Test {
protected:
    void SetUp() override {
        reset_program_state();
        setcursortype(CURSOR_HIDDEN);
        ASSERT_TRUE(file_exists(sample_path())) << "no sample bulletin at " << sample_path();
        sample = tle_sets(sample_path());
        ASSERT_EQ(sample.size(), 150u);
    }
    TempDir dir;
    std::vector<TleSet> sample;
};

// A slot holds exactly what a NASA set gives, with the placeholder's values
// for the fields that such a set lacks.
inline ::testing::AssertionResult slot_holds(const sat_name& sn, const kepfile& k, const TleSet& s) {
    std::string why;
    if (sn_name(sn) != s.name) why += " name " + sn_name(sn) + " != " + s.name;
    if (sn_sid(sn) != s.sid) why += " sid " + sn_sid(sn) + " != " + s.sid;
    const double got[] = {k.etime, k.inc, k.raan, k.ecc, k.ap, k.ma, k.mm, k.decay};
    const double want[] = {s.etime, s.inc, s.raan, s.ecc, s.ap, s.ma, s.mm, s.decay};
    for (int f = 0; f < 8; f++) {
        if (got[f] != want[f])
            why +=
                " leading field " + std::to_string(f) + " " + std::to_string(got[f]) + " != " + std::to_string(want[f]);
    }
    if (k.erev != s.erev) why += " erev " + std::to_string(k.erev) + " != " + std::to_string(s.erev);
    if (why.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << s.name << ":" << why;
}

// The fields that no NASA set carries hold what a reset scratch slot holds.
inline bool nasa_rest_is_placeholder(const kepfile& k) {
    return k.blat == 0.0 && k.blon == 180.0 && k.mode[0] == '\0' && k.freq[0] == '\0' && k.stype == 1 && k.mtype == 1;
}

// Runs the exit routine (trapped) so that changed tables reach the files.
inline int run_exit() {
    try {
        pexit(0);
    } catch (const ExitCalled& e) {
        return e.code;
    }
    return -1;
}

// Zenora's files holding the first 100 of `sets`, each slot as a NASA set
// fills it, the rest of the record a placeholder's.
inline void files_of_sets(const std::vector<TleSet>& sets, const std::string& names, const std::string& keps) {
    sat_name fsn[NSLOTS] = {};
    kepfile fk[NSLOTS] = {};
    clrzn(fsn, fk, 0, NSLOTS - 1);
    for (size_t i = 0; i < NSLOTS && i < sets.size(); i++) {
        const TleSet& s = sets[i];
        std::snprintf(fsn[i].name, sizeof fsn[i].name, "%s", s.name.c_str());
        std::snprintf(fsn[i].sid, sizeof fsn[i].sid, "%s", s.sid.c_str());
        fk[i].etime = s.etime, fk[i].inc = s.inc, fk[i].raan = s.raan, fk[i].ecc = s.ecc, fk[i].ap = s.ap;
        fk[i].ma = s.ma, fk[i].mm = s.mm, fk[i].decay = s.decay, fk[i].erev = static_cast<int32_t>(s.erev);
    }
    write_names(names.c_str(), fsn);
    write_keps(keps.c_str(), fk);
}

inline void read_back(sat_name* sn, kepfile* k) {
    ASSERT_EQ(read_names("stnmfile", sn), 100u);
    ASSERT_EQ(read_keps("kepfile", k), 100u);
}
