#pragma once
#include <cstddef>
#include <cstdint>

#include "readers/omm/ommkeys.h"
#include "store/records.h"

// What the program takes from one OMM message (a CSV row, a JSON object, an
// <omm> element, a KVN message), whichever form it came in.

// The longest value text kept; a longer one is no number and no date (a
// name is cut).
constexpr size_t OMM_VALMAX = 128;

// The longest OBJECT_NAME kept, as much as a NASA name line holds; a slot
// takes the first 15 characters of it.
constexpr size_t OMM_NAMEMAX = 80;

// The fields a record gave (ommrec::given), one bit per key of ommkeys.h.
enum : uint16_t {
    OMM_NAME = 0x0001,   // OBJECT_NAME
    OMM_NORAD = 0x0002,  // NORAD_CAT_ID
    OMM_ELSET = 0x0004,  // ELEMENT_SET_NO
    OMM_EPOCH = 0x0008,
    OMM_INC = 0x0010,   // INCLINATION
    OMM_RAAN = 0x0020,  // RA_OF_ASC_NODE
    OMM_ECC = 0x0040,   // ECCENTRICITY
    OMM_AP = 0x0080,    // ARG_OF_PERICENTER
    OMM_MA = 0x0100,    // MEAN_ANOMALY
    OMM_MM = 0x0200,    // MEAN_MOTION
    OMM_NDOT = 0x0400,  // MEAN_MOTION_DOT
    OMM_REV = 0x0800,   // REV_AT_EPOCH
};
static_assert(OMMK_COUNT <= 16, "a bit of ommrec::given a key");

// A record without all of these is no element set and is skipped.
constexpr uint16_t OMM_REQUIRED = OMM_EPOCH | OMM_MM | OMM_ECC | OMM_INC | OMM_RAAN | OMM_AP | OMM_MA;

// The fields whose texts a record may keep unread until it is used: at a
// million records, reading the fields of those that meet no slot would be
// most of the work. NORAD_CAT_ID, which tells whether a record may meet a
// slot, is always read.
constexpr uint16_t OMM_DEFERRABLE = static_cast<uint16_t>(OMM_NAME | OMM_ELSET | OMM_EPOCH | OMM_INC | OMM_RAAN |
                                                          OMM_ECC | OMM_AP | OMM_MA | OMM_MM | OMM_NDOT | OMM_REV);

struct ommrec {
    uint16_t given;
    uint16_t unread;             // of those given, the fields still held as their texts (omm_read_numbers)
    char name[OMM_NAMEMAX + 1];  // terminated
    long norad;                  // 1 .. 999999999
    long elset;
    long rev;
    double epoch;  // a day number, to the microsecond
    double inc, raan, ecc, ap, ma, mm;
    double ndot;  // the first derivative of the mean motion, as a TLE gives it
    // The texts of the unread fields, without the white space around them:
    // textlen[k] bytes at textat[k] of `text`, which may hold more (the CSV
    // reader keeps a row there whole).
    uint16_t textat[OMMK_COUNT];
    uint8_t textlen[OMMK_COUNT];
    uint16_t textend;
    char text[OMMK_COUNT * OMM_VALMAX];
};

// The record's fields and its unread texts copied into `to`: as `to = from`,
// without the room its texts do not use.
void omm_copy(ommrec& to, const ommrec& from);

// Clears the record, but for the room of its texts.
void omm_clear(ommrec& r);

// The bits DF_* of the fields the record gives, as omm_fill marks them.
uint16_t omm_mask(const ommrec& r);

// Fills a scratch slot from a record as the NASA reader fills one from an
// element set: the name cut as a name line is (the unnamed "?????" when the
// record gave none), the sid as "25544 Ele Set 999" (the number in at least
// five digits; without ELEMENT_SET_NO, the number alone), the epoch and the
// elements, decay from MEAN_MOTION_DOT; the fields the record gave are added
// to `mask` (bits DF_*), and the others keep what the slot held. A field
// still unread is marked but not written: it is filled again once read.
void omm_fill(const ommrec& r, sat_name& sn, kepfile& kp, uint16_t& mask);
