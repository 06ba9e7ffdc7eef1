// The OMM row of the format table: its window read gives the windows of its
// one pass, its sets are listed where they begin and read again from there.
#include "readers/omm/ommformat.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "readers/formats.h"
#include "readers/scratch.h"
#include "store/slots.h"
#include "support/harness.h"
#include "support/tmp_bulletin.h"

namespace {

scratch rs;

// The GPS JSON's 32 records five times over: windows of 100, 60 and none.
std::string five_gps() {
    const std::string json = read_file(std::string(ORBMEND_DATA_DIR) + "/omm/celestrak-gps-ops-2026-08-30.json");
    // Cutting from the first brace to the last drops the array's own brackets, so the copies can
    // be joined with commas into one array. Five times 32 records make 160 sets.
    const std::string records = json.substr(json.find('{'), json.rfind('}') + 1 - json.find('{'));
    return "[" + records + "," + records + "," + records + "," + records + "," + records + "]\n";
}

// A mask of zero means that the slot holds no entry.
int entries(const scratch& s) {
    int n = 0;
    for (uint16_t m : s.dataflg) n += m != 0;
    return n;
}

// The ids found by one pass are kept in order in pass_ids, then the same file is read window by
// window, and slot k of window w must hold id w * NSLOTS + k.
TEST(OmmFormat, TheWindowReadGivesThePassWindows) {
    const formatops& ops = *format_named("omm")->ops;
    Bulletin b(five_gps());
    ASSERT_NE(b.f, nullptr);
    std::vector<std::string> pass_ids;
    clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
    void* pass = ops.pass_open(b.f, rs);
    ASSERT_NE(pass, nullptr);
    // The pass reports PASS_LAST together with the last 60 sets, not with an empty window after
    // them.
    const int results[] = {PASS_MORE, PASS_LAST};
    const int sizes[] = {100, 60};
    for (int w = 0; w < 2; w++) {
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        EXPECT_EQ(ops.pass_next(pass, rs), results[w]);
        EXPECT_EQ(entries(rs), sizes[w]);
        for (int k = 0; k < sizes[w]; k++) pass_ids.push_back(rs.tznsn[k].sid);
    }
    ops.pass_close(pass);
    // A result of 1 says that sets follow the window. The third read starts at set 200, past the
    // 160 there are, and gives 0 with no entries.
    const int windows[] = {1, 0, 0};
    for (int w = 0; w < 3; w++) {
        SCOPED_TRACE(w);
        // The offset counts from the first set of the file, so the file is put back to its start
        // before each read.
        std::rewind(b.f);
        clrzn(rs.tznsn, rs.tznkep, 0, NSLOTS - 1);
        EXPECT_EQ(ops.read_window(b.f, rs, w * NSLOTS), windows[w]);
        EXPECT_EQ(entries(rs), w < 2 ? sizes[w] : 0);
        for (int k = 0; w < 2 && k < sizes[w]; k++) EXPECT_EQ(rs.tznsn[k].sid, pass_ids[w * NSLOTS + k]);
    }
}

// The three vectors run in parallel: index i is the same set in each of them.
struct Listed {
    std::vector<long long> at;
    std::vector<sat_name> sn;
    std::vector<kepfile> kep;
};

TEST(OmmFormat, EachListedSetIsReadAgainFromWhereItBegins) {
    const formatops& ops = *format_named("omm")->ops;
    for (const char* sample : {"celestrak-active-2026-07-19-slice.csv", "celestrak-orbcomm-2026-08-28.xml",
                               "celestrak-iss-2026-11-15.kvn", "spacetrack-gp-2024-06-01.json"}) {
        SCOPED_TRACE(sample);
        Bulletin b(read_file(std::string(ORBMEND_DATA_DIR) + "/omm/" + sample));
        ASSERT_NE(b.f, nullptr);
        Listed l;
        const setsink sink{&l,
                           [](void* ctx, const scratch& s, int k, long long offset) {
                               // The slot is copied because rs is also the scratch that the
                               // read_set calls below write to.
                               auto& t = *static_cast<Listed*>(ctx);
                               t.at.push_back(offset);
                               t.sn.push_back(s.tznsn[k]);
                               t.kep.push_back(s.tznkep[k]);
                               return true;
                           },
                           nullptr};
        ASSERT_EQ(ops.list_sets(b.f, rs, sink), SETS_OK);
        ASSERT_GT(l.at.size(), 0u);
        // Going from the last set to the first makes each read move back in the file, so none can
        // succeed by reading on from where the one before it stopped. The test i-- > 0 ends the
        // loop at zero although size_t has no negative values.
        for (size_t i = l.at.size(); i-- > 0;) {
            clrzn(rs.tznsn, rs.tznkep, 0, 0);
            ASSERT_EQ(ops.read_set(b.f, l.at[i], rs), SETS_OK) << i;
            EXPECT_STREQ(rs.tznsn[0].name, l.sn[i].name) << i;
            EXPECT_STREQ(rs.tznsn[0].sid, l.sn[i].sid) << i;
            // A comparison of bytes demands the same doubles to the last bit, and the same
            // contents in the fields that the bulletin does not give.
            EXPECT_EQ(std::memcmp(&rs.tznkep[0], &l.kep[i], sizeof(kepfile)), 0) << i;
        }
        // Where no record begins, the bulletin is not the one listed.
        EXPECT_EQ(ops.read_set(b.f, l.at[0] + 3, rs), SETS_CHANGED);
    }
}

}  // namespace
