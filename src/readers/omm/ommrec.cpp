#include "readers/omm/ommrec.h"

#include <cstddef>
#include <cstring>

#include "readers/blkstp.h"
#include "readers/inttext.h"
#include "store/fieldbits.h"

namespace {

// The smallest width of a catalogue number in a sid, as in a TLE.
constexpr int SID_DIGITS = 5;

// The name as a NASA name line gives it: trailing white space stripped, then
// the field's 15 characters.
void put_name(const ommrec& r, sat_name& sn) {
    static_assert(sizeof r.name >= sizeof sn.name);
    size_t n = strnlen(r.name, OMM_NAMEMAX);
    while (n > 0 && is_white(r.name[n - 1])) n--;
    if (n > sizeof sn.name - 1) n = sizeof sn.name - 1;
    // The whole field copied at once, then cleared past the name.
    std::memcpy(sn.name, r.name, sizeof sn.name);
    for (size_t k = n; k < sizeof sn.name; k++) sn.name[k] = '\0';
}

// The sid, cut to its field and terminated.
void put_sid(const ommrec& r, sat_name& sn) {
    std::memset(sn.sid, 0, sizeof sn.sid);
    const size_t n = inttext(sn.sid, sizeof sn.sid, r.norad, SID_DIGITS);
    if (!(r.given & OMM_ELSET)) return;
    constexpr char ELE_SET[] = " Ele Set ";
    char work[30];
    std::memcpy(work, ELE_SET, sizeof ELE_SET - 1);
    const size_t len =
        sizeof ELE_SET - 1 + inttext(work + sizeof ELE_SET - 1, sizeof work - (sizeof ELE_SET - 1), r.elset, 0);
    const size_t room = sizeof sn.sid - 1 - n;
    std::memcpy(sn.sid + n, work, len < room ? len : room);
}

}  // namespace

void omm_copy(ommrec& to, const ommrec& from) { std::memcpy(&to, &from, offsetof(ommrec, text) + from.textend); }

void omm_clear(ommrec& r) { std::memset(&r, 0, offsetof(ommrec, text)); }

uint16_t omm_mask(const ommrec& r) {
    // Each field with its bit, as the fields of a set are; ELEMENT_SET_NO is part of the sid.
    struct field {
        uint16_t given;
        uint16_t bit;
    };
    static constexpr field FIELDS[] = {
        {OMM_NAME, DF_NAME}, {OMM_NORAD, DF_SID},  {OMM_EPOCH, DF_ETIME}, {OMM_INC, DF_INC},
        {OMM_RAAN, DF_RAAN}, {OMM_ECC, DF_ECC},    {OMM_AP, DF_AP},       {OMM_MA, DF_MA},
        {OMM_MM, DF_MM},     {OMM_NDOT, DF_DECAY}, {OMM_REV, DF_EREV},
    };
    uint16_t mask = 0;
    for (const field& f : FIELDS) {
        if (r.given & f.given) mask = static_cast<uint16_t>(mask | f.bit);
    }
    return mask;
}

void omm_fill(const ommrec& r, sat_name& sn, kepfile& kp, uint16_t& mask) {
    const uint16_t g = r.given;
    mask = static_cast<uint16_t>(mask | omm_mask(r));
    if (g & OMM_NAME) {
        put_name(r, sn);
    } else {
        // As a set without a name line is named.
        std::memcpy(sn.name, "?????", 6);
    }
    if (g & OMM_NORAD) put_sid(r, sn);
    // The fields read; one still unread is written once it is.
    struct element {
        uint16_t given;
        double value;
        double* to;
    };
    const element elements[] = {
        {OMM_EPOCH, r.epoch, &kp.etime}, {OMM_INC, r.inc, &kp.inc},     {OMM_RAAN, r.raan, &kp.raan},
        {OMM_ECC, r.ecc, &kp.ecc},       {OMM_AP, r.ap, &kp.ap},        {OMM_MA, r.ma, &kp.ma},
        {OMM_MM, r.mm, &kp.mm},          {OMM_NDOT, r.ndot, &kp.decay},
    };
    const uint16_t read = static_cast<uint16_t>(g & ~r.unread);
    for (const element& e : elements) {
        if (read & e.given) *e.to = e.value;
    }
    if (read & OMM_REV) kp.erev = static_cast<int32_t>(r.rev);
}
