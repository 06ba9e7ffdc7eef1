/*
 * Tallies bad checksums and skipped lines, and words the tallies as text. Beside each count the
 * note functions keep the lowest line number noted; fmtnotes builds its clauses in one buffer,
 * handing the length so far from each append to the next.
 */
#include "readers/bnotes.h"

#include <cstdio>

namespace {

// 0 means no line yet, so the first report is taken; later only a lower number replaces it.
void first(int& at, int line) {
    if (at == 0 || line < at) at = line;
}

// Appends formatted text at out[len], within size; returns the new length.
template <typename... Args>
size_t append(char* out, size_t size, size_t len, const char* fmt, Args... args) {
    int n = std::snprintf(out + len, size - len, fmt, args...);
    if (n < 0) return len;
    size_t end = len + static_cast<size_t>(n);
    // snprintf returns the length the whole text needs: with size 10, len 4 and n 8, end is 12, so
    // the length is cut to 9, where the terminator stands.
    return end < size ? end : size - 1;
}

// "1 set with a bad checksum (at bulletin line 7)" for one, the plural with
// "first at" for more; `where` is "bulletin line" or, brief, "line".
size_t clause(char* out, size_t size, size_t len, int count, const char* one, const char* many, const char* where,
              int line) {
    if (len > 0) len = append(out, size, len, "%s", ", ");
    if (count == 1) return append(out, size, len, "1 %s (at %s %d)", one, where, line);
    return append(out, size, len, "%d %s (first at %s %d)", count, many, where, line);
}

}  // namespace

void note_badsum(bnotes& n, int line) {
    n.badsums++;
    first(n.firstbad, line);
}

void note_skipped(bnotes& n, int line) {
    n.skipped++;
    first(n.firstskip, line);
}

void note_add(bnotes& n, const bnotes& more) {
    n.badsums += more.badsums;
    // Without this test the 0 of an empty tally would replace a real line number.
    if (more.badsums > 0) first(n.firstbad, more.firstbad);
    n.skipped += more.skipped;
    if (more.skipped > 0) first(n.firstskip, more.firstskip);
}

size_t fmtnotes(const bnotes& n, char* out, size_t size, NoteStyle style) {
    if (size == 0) return 0;
    out[0] = '\0';
    const bool brief = style == NOTES_BRIEF;
    const char* where = brief ? "line" : "bulletin line";
    size_t len = 0;
    if (n.badsums > 0) {
        len = brief ? clause(out, size, len, n.badsums, "bad checksum", "bad checksums", where, n.firstbad)
                    : clause(out, size, len, n.badsums, "set with a bad checksum", "sets with bad checksums", where,
                             n.firstbad);
    }
    if (n.skipped > 0) len = clause(out, size, len, n.skipped, "line skipped", "lines skipped", where, n.firstskip);
    return len;
}
