// SORT driven through the real binary in tmux, on Zenora files made from the
// first 100 sets of a real NASA bulletin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "e2e/scenario.h"
#include "e2e/tmux.h"
#include "readers/rd_nasa.h"
#include "store/records.h"
#include "store/znfiles.h"
#include "support/harness.h"
#include "support/scratch_window.h"
#include "support/slotdata.h"

namespace {

unsigned char up(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 32) : u;
}

// The name as the sort sees it: trailing blanks gone, letter case ignored.
std::string key_of(const sat_name& s) {
    std::string k(s.name, strnlen(s.name, sizeof s.name));
    while (!k.empty() && (k.back() == ' ' || k.back() == '\t')) k.pop_back();
    for (char& c : k) c = static_cast<char>(up(c));
    return k;
}

// The record as it is to come back: the same bytes, the name's trailing blanks zeroed.
sat_name stripped(sat_name s) {
    for (size_t n = strnlen(s.name, sizeof s.name); n > 0 && (s.name[n - 1] == ' ' || s.name[n - 1] == '\t'); n--)
        s.name[n - 1] = '\0';
    return s;
}

sat_name in_sn[NSLOTS];
kepfile in_kep[NSLOTS];

TEST(SortE2E, NameSortOfARealBulletinKeepsEverySatellitesElements) {
    TempDir dir;
    FILE* bulletin = std::fopen(ORBMEND_DATA_DIR "/sample-150.tle", "r");
    ASSERT_NE(bulletin, nullptr) << ORBMEND_DATA_DIR "/sample-150.tle";
    std::memset(in_sn, 0, sizeof in_sn);
    std::memset(in_kep, 0, sizeof in_kep);
    static scratch s;
    ASSERT_EQ(read_window_into(rd_nasa, bulletin, 0, s, in_sn, in_kep), 1);  // 150 sets: more follow the first 100
    std::fclose(bulletin);
    ASSERT_NO_FATAL_FAILURE(write_names(dir.file("stnmfile").c_str(), in_sn));
    ASSERT_NO_FATAL_FAILURE(write_keps(dir.file("kepfile").c_str(), in_kep));

    // What is to come back: the same records in name order, equal names in their old order.
    int order[NSLOTS];
    for (int i = 0; i < NSLOTS; i++) order[i] = i;
    std::stable_sort(order, order + NSLOTS, [](int a, int b) { return key_of(in_sn[a]) < key_of(in_sn[b]); });
    int shared = 0;
    bool twice[NSLOTS] = {};
    for (int i = 0; i < NSLOTS; i++)
        for (int j = 0; j < NSLOTS; j++)
            if (i != j && key_of(in_sn[order[i]]) == key_of(in_sn[order[j]])) twice[i] = true;
    for (bool b : twice) shared += b;
    ASSERT_GT(shared, 1) << "the bulletin's first 100 sets hold no name twice";

    e2e::Tmux t(dir.path());
    ASSERT_TRUE(t.started());
    ASSERT_NO_FATAL_FAILURE(
        e2e::give_range(t, "4", "Range to Sort. Enter a <esc> to cancel. End range with r to reverse sort"));
    ASSERT_TRUE(t.wait_for("Select Field to sort or 0 to exit")) << t.dump();
    t.type("1");
    ASSERT_TRUE(t.wait_for("Done...   Any key to continue")) << t.dump();

    // The grid: the names in their new order, bright, blinking where a name occurs twice.
    for (int i = 0; i < NSLOTS; i++) {
        int col = slot_col(i), row = slot_row(i);
        std::string name = stripped(in_sn[order[i]]).name;
        EXPECT_EQ(t.row(row).substr(col - 1, name.size()), name) << "slot " << i << "\n" << t.dump();
        EXPECT_EQ(t.attr_at(col, row), twice[i] ? 143 : 15) << "slot " << i << " " << name;
    }

    ASSERT_NO_FATAL_FAILURE(e2e::finish(t));

    std::string names, keps;
    ASSERT_NO_FATAL_FAILURE(read_zn_files(dir.file("stnmfile"), dir.file("kepfile"), names, keps));
    for (int i = 0; i < NSLOTS; i++) {
        std::string want_sn = sn_bytes(stripped(in_sn[order[i]]));
        std::string want_kep = kep_bytes(in_kep[order[i]]);
        EXPECT_EQ(names.substr(i * SN_RECSIZE, SN_RECSIZE), want_sn) << "slot " << i;
        EXPECT_EQ(keps.substr(i * KEP_RECSIZE, KEP_RECSIZE), want_kep) << "slot " << i << " " << in_sn[order[i]].name;
    }
}

}  // namespace
