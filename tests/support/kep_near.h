#pragma once
// Two Kep records compared field by field, each number within what the text
// it was read from prints of it (a bulletin or a listing gives so many digits).
// Header only.
#include <gtest/gtest.h>

#include <cmath>

#include "store/records.h"

// How far the numbers of a record read from text may lie from the record it
// stands for.
struct KepNear {
    double etime;  // 0: the same double
    double angle;  // inc, raan, ap and ma
    double ecc;
    double mm;
    double decay;         // decay: this much plus
    double decay_part;    // this part of the wanted decay
    bool keyword_fields;  // also blat and blon (within blat_blon), mode, freq, stype and mtype, which no NASA set gives
    double blat_blon;
};

// Every field of `got` against `want`: erev equal, the numbers within `near`.
inline void expect_kep_near(const kepfile& got, const kepfile& want, const KepNear& near) {
    if (near.etime == 0) {
        EXPECT_DOUBLE_EQ(got.etime, want.etime);
    } else {
        EXPECT_NEAR(got.etime, want.etime, near.etime);
    }
    EXPECT_NEAR(got.inc, want.inc, near.angle);
    EXPECT_NEAR(got.raan, want.raan, near.angle);
    EXPECT_NEAR(got.ecc, want.ecc, near.ecc);
    EXPECT_NEAR(got.ap, want.ap, near.angle);
    EXPECT_NEAR(got.ma, want.ma, near.angle);
    EXPECT_NEAR(got.mm, want.mm, near.mm);
    EXPECT_NEAR(got.decay, want.decay, std::fabs(want.decay) * near.decay_part + near.decay);
    EXPECT_EQ(got.erev, want.erev);
    if (!near.keyword_fields) return;
    EXPECT_NEAR(got.blat, want.blat, near.blat_blon);
    EXPECT_NEAR(got.blon, want.blon, near.blat_blon);
    EXPECT_STREQ(got.mode, want.mode);
    EXPECT_STREQ(got.freq, want.freq);
    EXPECT_EQ(got.stype, want.stype);
    EXPECT_EQ(got.mtype, want.mtype);
}
