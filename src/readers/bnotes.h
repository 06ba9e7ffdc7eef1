#pragma once
#include <cstddef>

// What a bulletin reader passed over or doubted while reading, for the
// command's summary. Line numbers count bulletin lines from 1; 0 is none.
struct bnotes {
    int badsums;    // element sets with a wrong checksum (read all the same)
    int firstbad;   // the first line whose checksum is wrong
    int skipped;    // lines that are not part of any element set (blank lines aside)
    int firstskip;  // the first of them
};

void note_badsum(bnotes& n, int line);
void note_skipped(bnotes& n, int line);
void note_add(bnotes& n, const bnotes& more);

// The wording of the clauses: in full, or brief for a row that cannot hold
// them in full ("3 bad checksums (first at line 1234)").
enum NoteStyle : int { NOTES_FULL, NOTES_BRIEF };

// The summary clauses, such as "3 sets with bad checksums (first at
// bulletin line 1234), 2 lines skipped (first at bulletin line 5)", into
// `out` (always terminated); an empty text when there is nothing to tell.
// Returns the length of the text.
size_t fmtnotes(const bnotes& n, char* out, size_t size, NoteStyle style = NOTES_FULL);
