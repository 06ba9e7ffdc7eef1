// CSV, as CelesTrak serves it and as spreadsheets save it: a header line
// naming the columns, then a row a record. Fields are separated by commas;
// a field in double quotes may hold commas, line ends and doubled quotes
// (RFC 4180). Lines end in LF or CRLF; a UTF-8 byte-order mark may come first.
#include <bit>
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
    int nwanted;  // the columns of a key, in order
    int16_t wanted[CSV_MAXCOLS];
    uint16_t ends[CSV_MAXCOLS + 1];  // where each field of a plain row ends
    long line;                       // the line of the next byte
    long long line_start;            // where that line begins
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

constexpr uint64_t COMMAS = 0x2C2C2C2C2C2C2C2Cull;
constexpr uint64_t QUOTES = 0x2222222222222222ull;
constexpr uint64_t LINE_FEEDS = 0x0A0A0A0A0A0A0A0Aull;

// The bytes of a word that equal the bytes of `pattern`, as their top bits.
uint64_t bytes_equal(uint64_t word, uint64_t pattern) {
    constexpr uint64_t LOW7 = 0x7F7F7F7F7F7F7F7Full;
    const uint64_t x = word ^ pattern;
    // The top bit of each byte that is not zero, without carries between bytes.
    return ~(((x & LOW7) + LOW7) | x) & ~LOW7;
}

// Splits the row that begins at `row`, within the `avail` bytes there: where
// each comma stands into ends[0 ..], and after the last the row's length,
// up to its line feed, also in *len. Returns the number of commas (at most
// CSV_MAXCOLS), or -1 when the row holds a quote or does not end within
// avail. Eight bytes at a time: a branch a byte costs most of the read.
int split_row(const char* row, size_t avail, uint16_t* ends, size_t* len) {
    int n = 0;
    for (size_t at = 0; at < avail; at += 8) {
        uint64_t word = 0;
        // A whole word in one load; only the last bytes one by one.
        if (avail - at >= 8) {
            std::memcpy(&word, row + at, 8);
        } else {
            std::memcpy(&word, row + at, avail - at);
        }
        if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
        uint64_t commas = bytes_equal(word, COMMAS);
        uint64_t quotes = bytes_equal(word, QUOTES);
        const uint64_t feeds = bytes_equal(word, LINE_FEEDS);
        // The row ends in this word: only the bytes before its line feed are its own.
        const uint64_t before = feeds != 0 ? (feeds & (0 - feeds)) - 1 : ~uint64_t{0};
        commas &= before;
        quotes &= before;
        if (quotes != 0) return -1;
        for (uint64_t m = commas; m != 0 && n < CSV_MAXCOLS; m &= m - 1) {
            ends[n++] = static_cast<uint16_t>(at + static_cast<size_t>(std::countr_zero(m)) / 8);
        }
        if (feeds != 0) {
            *len = at + static_cast<size_t>(std::countr_zero(feeds)) / 8;
            ends[n] = static_cast<uint16_t>(*len);
            return n;
        }
    }
    return -1;
}

// A row that lies whole in the block and holds no quote, split where it
// stands: each field the program takes handed to build_set, or, when the
// record keeps its numbers unread, kept where it lies in a copy of the row
// in the record's text room. False, with nothing taken, for any other row:
// read_row takes it.
bool plain_row(csvform& c, ommin& in, int* count, bool* blank) {
    const char* row = in.block + in.at;
    size_t len;
    const int n = split_row(row, in.end - in.at, c.ends, &len);
    ommbuild& b = c.b;
    if (n < 0 || (b.defer && len > sizeof b.rec->text)) return false;
    *count = n + 1;
    *blank = n == 0 && all_white(std::string_view(row, len));
    if (b.defer) {
        std::memcpy(b.rec->text, row, len);
        b.rec->textend = static_cast<uint16_t>(len);
    }
    for (int w = 0; w < c.nwanted && c.wanted[w] <= n; w++) {
        const int col = c.wanted[w];
        const size_t from = col == 0 ? 0 : c.ends[col - 1] + 1u;
        const size_t size = c.ends[col] - from;
        // A field longer than the reader keeps is cut, however it is read.
        const bool cut = size > sizeof c.val;
        if (b.defer && !cut) {
            build_keep(b, c.key[col], from, size);
        } else {
            build_set(b, c.key[col], std::string_view(row + from, cut ? sizeof c.val : size), cut);
        }
    }
    in.at += len + 1;
    c.line++;
    c.line_start = ommin_tell(in);
    return true;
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
                c.key[idx] = static_cast<int8_t>(omm_key(trim_white(text)));
            },
            &count, &blank);
        if (end == ROW_FAULT) return r.in.failed ? omm_end(r, OMM_READERR) : r.ended;
        if (end == ROW_NONE) return OMM_END;
        if (blank) continue;
        if (count > CSV_MAXCOLS) return omm_end(r, OMM_SYNTAX, line, 1, "a header of more than 256 columns");
        c.cols = count;
        c.nwanted = 0;
        for (int col = 0; col < count; col++) {
            if (c.key[col] != OMMK_NONE) c.wanted[c.nwanted++] = static_cast<int16_t>(col);
        }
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
        build_start(r, b, rec, ommin_tell(r.in), c.line);
        int count = 0;
        bool blank = true;
        const int cols = c.cols;
        auto field = [&](int idx, std::string_view text, bool cut) {
            if (idx < cols) build_set(b, c.key[idx], text, cut);
        };
        int end = ROW_LINE;
        if (!plain_row(c, r.in, &count, &blank)) {
            end = read_row(
                r, c, [&](int idx) { return idx < cols && c.key[idx] != OMMK_NONE; }, field, &count, &blank);
        }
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
