/*
 * Prints a range of slots as text blocks, taking the bounded text fields from slot_texts_of, the
 * numbers straight from the Kep record and the age remark from kep_age and age_flag.
 */
#include "engine/listzn.h"

#include "engine/listfmt.h"
#include "readers/daynum.h"

int listzn(const sat_name* snbase, const kepfile* kbase, int st, int end, FILE* chan, int shown) {
    if (!snbase) return 0;
    // A range wholly outside the table ends up with st above end: 150..160 becomes 150..99, and
    // the loop writes nothing.
    if (end > NSLOTS - 1) end = NSLOTS - 1;
    if (st < 0) st = 0;
    int count = 0;
    for (int i = st; i <= end; i++) {
        slot_texts t;
        slot_texts_of(snbase[i], kbase ? &kbase[i] : nullptr, shown, t);
        std::fprintf(chan, "\nSat #%d  Name: %-16s  ", i, t.name);
        count++;
        if (!kbase) continue;
        const kepfile& k = kbase[i];
        char text[81];
        strdate(text, k.etime);
        std::fprintf(chan, "Id: %-20s\nEpoch: %s (%.8lf) ", t.sid, text, k.etime);
        // The date in text is already printed, so age_flag may reuse the buffer.
        double age = kep_age(k.etime);
        age_flag(text, sizeof text, age);
        std::fprintf(chan, "%.0lf Days %s\n", age, text);
        std::fprintf(chan, "Inc: %.4lf  Raan: %.4lf Ecc: %.7lf ", k.inc, k.raan, k.ecc);
        std::fprintf(chan, "AP: %.4lf\nMA: %.4lf MM: %.8lf ", k.ap, k.ma, k.mm);
        std::fprintf(chan, "Decay: %le ERev: %.0ld\n", k.decay, static_cast<long>(k.erev));
        std::fprintf(chan, "Blat: %lf Blon: %lf\n", k.blat, k.blon);
        std::fprintf(chan, "Mode: %s\n", t.mode);
        std::fprintf(chan, "Freq: %s\n", t.freq);
        std::fprintf(chan, "Stype: %d ", k.stype);
        std::fprintf(chan, "Mtype: %d\n", k.mtype);
    }
    return count;
}
