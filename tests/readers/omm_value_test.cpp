// The values of OMM fields: numbers read whole or not at all, the ranges of
// the elements, catalogue numbers of up to nine digits.
#include "readers/omm/ommvalue.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <string>

#include "readers/omm/ommkeys.h"

namespace {

// Values are compared with EXPECT_EQ, not within a tolerance, so a result that is off in its last
// place fails. The rows include a point with no digit before or after it, a leading plus, leading
// zeros and more digits than a double can hold.
TEST(OmmValue, ReadsRealsAsTheyAreWritten) {
    const struct {
        const char* text;
        double v;
    } cases[] = {
        {".1845686", 0.1845686},
        {"-.22483E-4", -0.22483e-4},
        {"0", 0.0},
        {"15.", 15.0},
        {"+2.5", 2.5},
        {"4.9e-7", 4.9e-7},
        {"1E+3", 1000.0},
        {"0.00025830000000", 0.0002583},
        {"15.49391288", 15.49391288},
        {"007", 7.0},
        {"-0.0", -0.0},
        {"123456789012345678901234", 1.2345678901234568e23},
        {".000000000000000000000000001", 1e-27},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // No row expects -1, so a call that returns true without storing a value fails the
        // comparison below.
        double v = -1;
        ASSERT_TRUE(omm_real(c.text, &v));
        EXPECT_EQ(v, c.v);
    }
}

// Exactly the double the library's conversion gives, for every digit count
// and exponent the fast way takes and the ones it leaves to the library.
TEST(OmmValue, RoundsAsTheLibraryDoes) {
    // 9007199254740993 is 2^53 + 1, halfway between two doubles, so it shows how ties are rounded.
    // 1e22 is the largest power of ten a double holds exactly, and 1e23 the first it does not.
    const char* texts[] = {"0.1",
                           "14.47709131",
                           ".37544785E-3",
                           "9007199254740993",
                           "1.7976931348623157e308",
                           "2.2250738585072014e-308",
                           "0.30000000000000004",
                           "123.456e-20",
                           "1e22",
                           "1e23",
                           "5e-324"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        double want;
        // std::from_chars refuses a leading plus and then leaves want unset, so the texts above
        // must go without one.
        std::from_chars(t, t + std::strlen(t), want);
        double v;
        ASSERT_TRUE(omm_real(t, &v));
        EXPECT_EQ(v, want);
    }
}

TEST(OmmValue, RefusesWhatIsNotANumberWhole) {
    // 1e400 is well formed but larger than a double can hold, and it is refused instead of
    // becoming infinity.
    const char* bad[] = {"",     ".",   "-",   "+",   "1.2.3", "1e",  "1e+",   "e5",  "1,5",  "1 5",
                         "0x10", "inf", "nan", "NaN", "1.5x",  "--1", "1e400", "12a", "\"1\""};
    for (const char* t : bad) {
        SCOPED_TRACE(t);
        double v = 3;
        EXPECT_FALSE(omm_real(t, &v));
    }
}

TEST(OmmValue, WholeNumbersOfUpToNineDigits) {
    long v = -1;
    EXPECT_TRUE(omm_whole("999999999", &v));
    EXPECT_EQ(v, 999999999);
    // Fifteen characters, but leading zeros do not count towards the nine digits: the value is
    // 25544.
    EXPECT_TRUE(omm_whole("000000000025544", &v));
    EXPECT_EQ(v, 25544);
    EXPECT_TRUE(omm_whole("0", &v));
    EXPECT_EQ(v, 0);
    // A plus sign is refused here though omm_real takes one, and so is 25544.0 though its value is
    // whole.
    for (const char* t : {"1000000000", "", "-5", "+5", "25544.0", "2.5e4", "12 3", "A0000"}) {
        SCOPED_TRACE(t);
        EXPECT_FALSE(omm_whole(t, &v));
    }
}

struct Case {
    int key;
    const char* text;
    int why;
};

// Each field with a value at the edge of its range, and just past it.
TEST(OmmValue, KeepsEachFieldInItsRange) {
    // Eccentricity takes 0 but not 1, while inclination takes 180 and the node 360 themselves.
    // Mean motion must be above 0, so 1e-9 passes. A catalogue number gives OMMW_ID for unreadable
    // text as well as for a value out of range; an element set of 9.5 gives OMMW_NUMBER.
    const Case cases[] = {
        {OMMK_ECC, "0", OMMW_OK},
        {OMMK_ECC, ".9999999", OMMW_OK},
        {OMMK_ECC, "1", OMMW_RANGE},
        {OMMK_ECC, "-.0000001", OMMW_RANGE},
        {OMMK_INC, "0", OMMW_OK},
        {OMMK_INC, "180", OMMW_OK},
        {OMMK_INC, "180.0001", OMMW_RANGE},
        {OMMK_INC, "-1", OMMW_RANGE},
        {OMMK_RAAN, "360", OMMW_OK},
        {OMMK_RAAN, "360.00001", OMMW_RANGE},
        {OMMK_AP, "-0.1", OMMW_RANGE},
        {OMMK_AP, "359.9999", OMMW_OK},
        {OMMK_MA, "361", OMMW_RANGE},
        {OMMK_MA, "0", OMMW_OK},
        {OMMK_MM, "0", OMMW_RANGE},
        {OMMK_MM, "-15.5", OMMW_RANGE},
        {OMMK_MM, "1e-9", OMMW_OK},
        {OMMK_MM, "x", OMMW_NUMBER},
        {OMMK_NDOT, "-.22483E-4", OMMW_OK},
        {OMMK_NDOT, "12,5", OMMW_NUMBER},
        {OMMK_NORAD, "0", OMMW_ID},
        {OMMK_NORAD, "1", OMMW_OK},
        {OMMK_NORAD, "999999999", OMMW_OK},
        {OMMK_NORAD, "1000000000", OMMW_ID},
        {OMMK_NORAD, "25544.5", OMMW_ID},
        {OMMK_NORAD, "A0000", OMMW_ID},
        {OMMK_ELSET, "999", OMMW_OK},
        {OMMK_ELSET, "9.5", OMMW_NUMBER},
        {OMMK_REV, "-1", OMMW_NUMBER},
        {OMMK_REV, "59518", OMMW_OK},
        {OMMK_EPOCH, "2026-13-01T00:00:00", OMMW_DATE},
        {OMMK_EPOCH, "2026-234T00:00:00", OMMW_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(omm_keyword(c.key)) + " = " + c.text);
        ommrec r{};
        EXPECT_EQ(omm_set(r, c.key, c.text), c.why);
        // The record is new for each case, so given tells of this one call: it is nonzero exactly
        // when the value was taken.
        EXPECT_EQ(r.given != 0, c.why == OMMW_OK);
    }
}

TEST(OmmValue, TakesTheTextWithoutTheWhiteSpaceAround) {
    ommrec r{};
    EXPECT_EQ(omm_set(r, OMMK_MM, " \t15.5\r\n"), OMMW_OK);
    EXPECT_EQ(r.mm, 15.5);
    EXPECT_EQ(omm_set(r, OMMK_NAME, "  ISS (ZARYA) \r"), OMMW_OK);
    EXPECT_STREQ(r.name, "ISS (ZARYA)");
    EXPECT_EQ(r.given, OMM_MM | OMM_NAME);
    // An empty value is none.
    EXPECT_EQ(omm_set(r, OMMK_INC, "   "), OMMW_OK);
    // The blank value returned OMMW_OK but set no bit, so it is given, not the result, that tells
    // whether a field is there.
    EXPECT_EQ(r.given, OMM_MM | OMM_NAME);
}

// A refused value leaves the record as it was.
TEST(OmmValue, ARefusedValueChangesNothing) {
    ommrec r{};
    ASSERT_EQ(omm_set(r, OMMK_NORAD, "25544"), OMMW_OK);
    ASSERT_EQ(omm_set(r, OMMK_MM, "15.5"), OMMW_OK);
    // The refused values come after good ones of the same keys, so omm_set has to check a value
    // before it stores it.
    EXPECT_EQ(omm_set(r, OMMK_NORAD, "0"), OMMW_ID);
    EXPECT_EQ(omm_set(r, OMMK_MM, "-1"), OMMW_RANGE);
    EXPECT_EQ(r.norad, 25544);
    EXPECT_EQ(r.mm, 15.5);
}

TEST(OmmValue, CutsANameAtEightyCharacters) {
    ommrec r{};
    std::string longname(200, 'N');
    ASSERT_EQ(omm_set(r, OMMK_NAME, longname), OMMW_OK);
    EXPECT_EQ(std::strlen(r.name), OMM_NAMEMAX);
}

TEST(OmmKeys, NamesEveryKeyItTakes) {
    // omm_key must undo omm_keyword for each key below OMMK_COUNT; two keys that shared a word
    // would fail here.
    for (int k = 0; k < OMMK_COUNT; k++) EXPECT_EQ(omm_key(omm_keyword(k)), k) << omm_keyword(k);
    for (const char* w : {"", "BSTAR", "OBJECT_ID", "epoch", "EPOCH ", "MEAN_MOTION_DDOT", "MEAN"})
        EXPECT_EQ(omm_key(w), OMMK_NONE) << w;
}

}  // namespace
