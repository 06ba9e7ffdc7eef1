#include "readers/tlescan.h"

#include "readers/rd_nasa.h"

namespace {

// The first refused line tells what went wrong, should no set turn up at all.
void refuse(tlescan& s, int err, int line) {
    if (s.fault == 0) {
        s.fault = err;
        s.faultline = line;
    }
}

void skip_cand(tlescan& s) {
    if (s.hascand) note_skipped(s.pending, s.cand.no);
    s.hascand = false;
}

// A line 1 whose line 2 did not follow, or a set that does not keep the
// column layout: the line 1 and its name are passed over.
void drop_l1(tlescan& s, int err, int line) {
    refuse(s, err, line);
    note_skipped(s.pending, s.l1.no);
    if (s.l1named) note_skipped(s.pending, s.cand.no);
    s.hasl1 = false;
    s.hascand = false;
}

// A line 2 after a line 1 that is not its own: a line whose catalogue
// number cannot be read (blank, lower case, I or O as its letter) is named,
// else the two numbers differ.
void drop_unpaired(tlescan& s, const tleline& l2) {
    long id;
    if (!tle_catno(s.l1, &id)) {
        drop_l1(s, NASA_NO_CATNO, s.l1.no);
    } else if (!tle_catno(l2, &id)) {
        drop_l1(s, NASA_NO_CATNO, l2.no);
    } else {
        drop_l1(s, NASA_IDS_DIFFER, l2.no);
    }
}

}  // namespace

void tlescan_start(tlescan& s, FILE* chan) {
    linein_start(s.in, chan);
    s.lineno = 0;
    s.hascand = false;
    s.hasl1 = false;
    s.l1named = false;
    s.setline = false;
    s.fault = 0;
    s.faultline = 0;
    s.pending = bnotes{};
}

void tlescan_stop(tlescan& s) { linein_stop(s.in); }

bool tlescan_next(tlescan& s, tleset& out) {
    tleline l;
    while (readtle(s.in, &s.lineno, l)) {
        if (tle_blank(l)) continue;
        // Passed over wherever it stands, as a blank line is, but counted.
        if (tle_comment(l)) {
            note_skipped(s.pending, l.no);
            continue;
        }
        if (s.hasl1) {
            if (tle_is(l, '2') && tle_pair(s.l1, l)) {
                if (!tle_layout(s.l1, '1')) {
                    drop_l1(s, NASA_NO_LINE1, s.l1.no);
                    note_skipped(s.pending, l.no);
                    continue;
                }
                if (!tle_layout(l, '2')) {
                    drop_l1(s, NASA_NO_LINE2, l.no);
                    note_skipped(s.pending, l.no);
                    continue;
                }
                out.named = s.l1named;
                if (out.named) out.name = s.cand;
                out.l1 = s.l1;
                out.l2 = l;
                s.hasl1 = false;
                s.hascand = false;
                return true;
            }
            if (tle_is(l, '2')) {
                drop_unpaired(s, l);
                note_skipped(s.pending, l.no);
                continue;
            }
            drop_l1(s, NASA_NO_LINE2, l.no);
        }
        if (tle_is(l, '1') || tle_is(l, '2')) s.setline = true;
        if (tle_is(l, '1')) {
            s.l1 = l;
            s.hasl1 = true;
            s.l1named = s.hascand;
        } else if (tle_is(l, '2')) {
            refuse(s, NASA_NO_LINE1, l.no);
            skip_cand(s);
            note_skipped(s.pending, l.no);
        } else {
            // Two text lines in a row: the first names nothing.
            if (s.hascand) refuse(s, NASA_NO_LINE1, l.no);
            skip_cand(s);
            s.cand = l;
            s.hascand = true;
        }
    }
    // The lines refused at the end are the ones the file ends with.
    if (s.hasl1) drop_l1(s, NASA_NO_LINE2, s.l1.no);
    if (s.hascand) refuse(s, NASA_NO_LINE1, s.cand.no);
    skip_cand(s);
    return false;
}
