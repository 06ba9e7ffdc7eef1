#pragma once
#include <cstdint>

// Bits of a field-presence mask (dataflg): which fields a bulletin entry gave,
// whether or not its text held a number.
enum : uint16_t {
    DF_NAME = 0x0001,
    DF_SID = 0x0002,
    DF_ETIME = 0x0004,
    DF_INC = 0x0008,
    DF_RAAN = 0x0010,
    DF_ECC = 0x0020,
    DF_AP = 0x0040,
    DF_MA = 0x0080,
    DF_MM = 0x0100,
    DF_DECAY = 0x0200,
    DF_EREV = 0x0400,
    DF_BLATLON = 0x0800,  // blat and blon, both given on one line of an entry
    DF_MODE = 0x1000,
    DF_FREQ = 0x2000,
    DF_STYPE = 0x4000,
    DF_MTYPE = 0x8000,
};

// Masks built from them.
enum : uint16_t {
    // The element block that travels as one: every element but mean motion and decay.
    DF_ELEMENTS = DF_ETIME | DF_INC | DF_RAAN | DF_ECC | DF_AP | DF_MA | DF_EREV,
    // The whole Kep record: every field but name and sid.
    DF_RECORD = 0xFFFF & ~(DF_NAME | DF_SID),
    // A complete NASA three-line set (also a complete TEXT/AMSAT entry), and a two-line set, which has no name.
    DF_NASA3 = DF_NAME | DF_SID | DF_ETIME | DF_INC | DF_RAAN | DF_ECC | DF_AP | DF_MA | DF_MM | DF_DECAY | DF_EREV,
    DF_NASA2 = DF_NASA3 & ~DF_NAME,
    // Every field: what SORT gives the slots of its range.
    DF_ALL = 0xFFFF,
};

static_assert(DF_ELEMENTS == 0x04FC && DF_RECORD == 0xFFFC && DF_NASA3 == 0x07FF && DF_NASA2 == 0x07FE);
