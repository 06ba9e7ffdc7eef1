// CSV, as CelesTrak serves it and as spreadsheets save it: a header line
// naming the columns, then a row a record. Fields are separated by commas;
// a field in double quotes may hold commas, line ends and doubled quotes
// (RFC 4180). Lines end in LF or CRLF; a UTF-8 byte-order mark may come first.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/heap.h"
#include "readers/blkstp.h"
#include "readers/omm/ommform.h"
#include "readers/omm/ommkeys.h"
#include "readers/omm/ommvalue.h"

namespace {

// The most columns a header may name.
constexpr int CSV_MAXCOLS = 256;

constexpr char BOM[] = "\xEF\xBB\xBF";

struct csvform {
    int cols;  // the header's fields; 0 until it is read
    int8_t key[CSV_MAXCOLS];
    long line;             // the line of the next byte
    long long line_start;  // where that line begins
    ommbuild b;
    char val[OMM_VALMAX];
};

// How a row ended.
enum : int {
    ROW_LINE,   // at a line end
    ROW_EOF,    // at the end of the bulletin, without a line end
    ROW_NONE,   // there was no row: the bulletin ended
    ROW_FAULT,  // the read ended (a syntax error, a cut quote)
};

bool all_white(std::string_view t) {
    for (char ch : t) {
        if (!is_white(ch)) return false;
    }
    return true;
}

// A field that is not quoted and ends within the block, taken where it
// stands: its text and the byte that ends it (a comma or a line feed).
// False when the field is quoted or goes on past the block.
bool plain_field(ommin& in, std::string_view* text, int* ch) {
    const char* from = in.block + in.at;
    const char* end = in.block + in.end;
    const char* q = from;
    while (q < end && *q != ',' && *q != '\n' && *q != '"') q++;
    if (q == end || *q == '"') return false;
    *text = std::string_view(from, static_cast<size_t>(q - from));
    *ch = *q;
    in.at = static_cast<size_t>(q - in.block) + 1;
    return true;
}

// One row, its fields handed to `field(index, text, cut)`; `keep(index)`
// tells whether a field's text is wanted at all. The field count goes to
// *count, and whether the row held nothing but white space to *blank.
template <typename Keep, typename Field>
int read_row(ommreader& r, csvform& c, Keep keep, Field field, int* count, bool* blank) {
    ommin& in = r.in;
    int idx = 0;
    bool white = true;  // the row so far holds nothing but white space
    if (ommin_peek(in) < 0) return r.in.failed ? ROW_FAULT : ROW_NONE;
    for (;;) {
        const bool wanted = keep(idx);
        std::string_view text;
        bool cut = false;
        int ch;
        if (in.at < in.end && plain_field(in, &text, &ch)) {
            if (white && !all_white(text)) white = false;
            cut = text.size() > sizeof c.val;
            if (cut) text = text.substr(0, sizeof c.val);
        } else {
            size_t n = 0;
            auto put = [&](int b) {
                if (!wanted) return;
                if (n < sizeof c.val) {
                    c.val[n++] = static_cast<char>(b);
                } else {
                    cut = true;
                }
            };
            ch = ommin_get(in);
            if (ch == '"') {
                white = false;
                for (;;) {
                    ch = ommin_get(in);
                    if (ch < 0) {
                        if (in.failed) return ROW_FAULT;
                        omm_end(r, OMM_CUT, c.line);
                        return ROW_FAULT;
                    }
                    if (ch == '"') {
                        if (ommin_peek(in) != '"') break;
                        ommin_get(in);
                    } else if (ch == '\n') {
                        c.line++;
                        c.line_start = ommin_tell(in);
                    }
                    put(ch);
                }
                ch = ommin_get(in);
                if (ch == '\r' && ommin_peek(in) == '\n') ch = ommin_get(in);
                if (ch != ',' && ch != '\n' && ch >= 0) {
                    omm_end(r, OMM_SYNTAX, c.line, static_cast<long>(ommin_tell(in) - c.line_start),
                            "a closing quote not followed by a comma or the line's end");
                    return ROW_FAULT;
                }
            } else {
                for (; ch != ',' && ch != '\n' && ch >= 0; ch = ommin_get(in)) {
                    if (ch == '"') {
                        omm_end(r, OMM_SYNTAX, c.line, static_cast<long>(ommin_tell(in) - c.line_start),
                                "a quote inside a field that is not quoted");
                        return ROW_FAULT;
                    }
                    if (white && !is_white(static_cast<char>(ch))) white = false;
                    put(ch);
                }
            }
            text = std::string_view(c.val, n);
        }
        if (ch == ',') white = false;
        field(idx, text, cut);
        idx++;
        if (ch == ',') continue;
        *count = idx;
        *blank = white;
        if (ch == '\n') {
            c.line++;
            c.line_start = ommin_tell(in);
            return ROW_LINE;
        }
        return in.failed ? ROW_FAULT : ROW_EOF;
    }
}

// The header: the first row that is not blank, after a byte-order mark.
int read_header(ommreader& r, csvform& c) {
    ommin& in = r.in;
    const size_t bom = sizeof BOM - 1;
    if (ommin_peek(in) >= 0 && in.end - in.at >= bom && std::memcmp(in.block + in.at, BOM, bom) == 0) in.at += bom;
    c.line_start = ommin_tell(in);
    for (;;) {
        int count = 0;
        bool blank = true;
        const long line = c.line;
        int end = read_row(
            r, c, [](int) { return true; },
            [&](int idx, std::string_view text, bool) {
                if (idx >= CSV_MAXCOLS) return;
                while (!text.empty() && is_white(text.back())) text.remove_suffix(1);
                while (!text.empty() && is_white(text.front())) text.remove_prefix(1);
                c.key[idx] = static_cast<int8_t>(omm_key(text));
            },
            &count, &blank);
        if (end == ROW_FAULT) return r.in.failed ? omm_end(r, OMM_READERR) : r.ended;
        if (end == ROW_NONE) return OMM_END;
        if (blank) continue;
        if (count > CSV_MAXCOLS) return omm_end(r, OMM_SYNTAX, line, 1, "a header of more than 256 columns");
        c.cols = count;
        return OMM_GOT;
    }
}

bool csv_open(ommreader& r) {
    auto* c = static_cast<csvform*>(zalloc(sizeof(csvform)));
    if (!c) return false;
    c->line = 1;
    c->line_start = ommin_tell(r.in);
    r.form = c;
    return true;
}

int csv_next(ommreader& r, ommrec& rec, ommwhere& at) {
    csvform& c = *static_cast<csvform*>(r.form);
    if (r.over) return r.ended;
    if (c.cols == 0) {
        int h = read_header(r, c);
        if (h != OMM_GOT) return omm_end(r, h);
    }
    for (;;) {
        ommbuild& b = c.b;
        build_start(b, ommin_tell(r.in), c.line);
        int count = 0;
        bool blank = true;
        const int cols = c.cols;
        int end = read_row(
            r, c, [&](int idx) { return idx < cols && c.key[idx] != OMMK_NONE; },
            [&](int idx, std::string_view text, bool cut) {
                if (idx < cols) build_set(b, c.key[idx], text, cut);
            },
            &count, &blank);
        if (end == ROW_FAULT) return r.in.failed ? omm_end(r, OMM_READERR) : r.ended;
        if (end == ROW_NONE) return omm_end(r, OMM_END);
        if (blank) continue;
        // A last row cut short is a download that stopped inside it.
        if (count < cols && end == ROW_EOF) return omm_end(r, OMM_CUT, b.at.line);
        if (count != cols && b.why == OMMW_OK) {
            b.why = OMMW_FIELDS;
            b.key = OMMK_NONE;
        }
        if (build_done(r, b)) {
            rec = b.rec;
            at = b.at;
            if (r.one) omm_end(r, OMM_END);
            return OMM_GOT;
        }
        if (r.one) return omm_end(r, OMM_END);
    }
}

void csv_close(ommreader& r) { zfree(r.form); }

// The header from the start of the bulletin, then the row at `offset`.
int csv_seek(ommreader& r, long long offset) {
    csvform& c = *static_cast<csvform*>(r.form);
    if (std::fseek(r.chan, 0, SEEK_SET) != 0) return omm_end(r, OMM_READERR);
    ommin_start(r.in, r.chan);
    int h = read_header(r, c);
    if (h != OMM_GOT) return h == OMM_END ? omm_end(r, OMM_END) : h;
    if (!omm_line_start(r.chan, offset)) return omm_end(r, OMM_END);
    if (std::fseek(r.chan, static_cast<long>(offset), SEEK_SET) != 0) return omm_end(r, OMM_READERR);
    ommin_start(r.in, r.chan);
    c.line_start = offset;
    return OMM_GOT;
}

}  // namespace

const ommops OMM_CSV_OPS = {csv_open, csv_next, csv_close, csv_seek};
