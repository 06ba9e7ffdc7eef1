#include "engine/sortkeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

sat_name rec(const std::string& name, const std::string& sid) {
    sat_name s;
    std::memset(&s, 0, sizeof s);
    std::memcpy(s.name, name.data(), std::min(name.size(), sizeof s.name));
    std::memcpy(s.sid, sid.data(), std::min(sid.size(), sizeof s.sid));
    return s;
}

int sign(int v) { return (v > 0) - (v < 0); }

struct Case {
    const char* a;
    const char* b;
    int order;  // -1: a first, 0: equal, 1: b first
};

// The same table serves both keys: each routine must look at its own field only.
const Case cases[] = {
    {"ao-10", "AO-10", 0},   {"AO-10", "AO-13", -1},
    {"UO-11", "ao-10", 1},  // letters without regard to case, not by their codes
    {"AO-1", "AO-10", -1},  // a prefix first
    {"", "A", -1},           {"", "", 0},
    {"_X", "aX", 1},                                  // a-z taken as A-Z: '_' (0x5F) lies above 'A'
    {"[", "z", 1},           {"\xE9t\xE9", "ZZ", 1},  // bytes above 0x7F by their unsigned value
    {"00900", "14129", -1},  {"900", "14129", 1},     // text, not numbers
    {"IDSAT05", "99999", 1}, {"14129 Ele Set 1", "14129", 1},
    {" 14129", "14129", -1},
};

TEST(SortKeys, NameKeyComparesNamesOnly) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        // Ids that sort the other way round must not count.
        sat_name a = rec(c.a, "2"), b = rec(c.b, "1");
        EXPECT_EQ(sign(nmcmp(&a, &b)), c.order);
        EXPECT_EQ(sign(nmcmp(&b, &a)), -c.order);
    }
}

TEST(SortKeys, IdKeyComparesSidsOnly) {
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        sat_name a = rec("B", c.a), b = rec("A", c.b);
        EXPECT_EQ(sign(idcmp(&a, &b)), c.order);
        EXPECT_EQ(sign(idcmp(&b, &a)), -c.order);
    }
}

// A field that fills its width without a terminator ends at its width: what
// lies behind it in memory does not count.
TEST(SortKeys, FullFieldsEndAtTheirWidth) {
    sat_name a = rec("ABCDEFGHIJKLMNOP", "11111111111111111111");
    sat_name b = rec("abcdefghijklmnop", "22222222222222222222");
    EXPECT_EQ(nmcmp(&a, &b), 0);
    sat_name c = rec("ABCDEFGHIJKLMNO", "0");  // 15 characters and a terminator
    EXPECT_EQ(sign(nmcmp(&c, &a)), -1);
    EXPECT_EQ(sign(nmcmp(&a, &c)), 1);

    sat_name pair[2] = {rec("X", "12345678901234567890"), rec("Y", "12345678901234567890")};
    EXPECT_EQ(idcmp(&pair[0], &pair[1]), 0);
    sat_name shorter = rec("X", "1234567890123456789");
    EXPECT_EQ(sign(idcmp(&shorter, &pair[1])), -1);
}

}  // namespace
