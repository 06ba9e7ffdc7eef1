// JSON: an array of objects, one a record, or a single object; values as
// CelesTrak writes them (numbers) or as Space-Track does (strings, and null
// for an empty one). yajl parses it: the bulletin is handed over in slices,
// and the records a slice completes wait in a short queue until they are
// asked for.
#include <yajl/yajl_parse.h>

#include <cstring>
#include <string_view>

#include "platform/heap.h"
#include "readers/blkstp.h"
#include "readers/omm/ommform.h"
#include "readers/omm/ommkeys.h"

namespace {

// The bytes handed to the library at a time.
constexpr size_t SLICE = 4096;

// The shortest record that is not skipped: the fields every set has, each
// with the shortest value (a record whose numbers are kept unread is given
// before its epoch is known to be a date).
constexpr size_t MIN_RECORD = sizeof(R"({"EPOCH":1,"MEAN_MOTION":1,"ECCENTRICITY":0,"INCLINATION":0,)"
                                     R"("RA_OF_ASC_NODE":0,"ARG_OF_PERICENTER":0,"MEAN_ANOMALY":0})") -
                              1;
// A slice is handed over only when the queue is empty; the records it
// completes, one of them begun before it, and the one it leaves begun (built
// in the queue's next place) all fit.
constexpr int QUEUE = 40;
static_assert(SLICE / MIN_RECORD + 2 <= QUEUE, "a slice completes no more records than the queue holds");

struct jsonform {
    yajl_handle h;
    ommreader* r;
    int depth;     // the objects and arrays open
    char top;      // the outermost: '[' or '{', 0 before it opened
    bool inrec;    // a record object is open, at depth `recdepth`
    int recdepth;  // 1 for a single object, 2 in an array
    bool keyed;    // a key of the record waits for its value ...
    int key;       // ... this one
    bool text;     // the bulletin so far holds more than white space
    bool stop;     // the one record asked for is read
    ommbuild b;
    ommrec q[QUEUE];
    ommwhere qat[QUEUE];
    int qfirst, qcount;
    // Where the slice being parsed begins, counted from the start of the
    // read, and where the block it lies in begins.
    long long slice_pos, block_pos;
    long long last;        // where the library last reported something
    long line;             // the line of byte `counted`
    long long counted;     // newlines are counted up to here
    long long line_start;  // where that line begins
};

jsonform& form_of(void* ctx) { return *static_cast<jsonform*>(ctx); }

// Where the library stands now, from the start of the read.
long long now(const jsonform& j) { return j.slice_pos + static_cast<long long>(yajl_get_bytes_consumed(j.h)); }

// Counts the lines of the block up to position p (in the block being read).
void count_to(jsonform& j, long long p) {
    const ommin& in = j.r->in;
    while (j.counted < p) {
        const char* from = in.block + (j.counted - j.block_pos);
        const size_t n = static_cast<size_t>(p - j.counted);
        const void* nl = std::memchr(from, '\n', n);
        if (!nl) {
            j.counted = p;
            break;
        }
        j.counted += static_cast<const char*>(nl) - from + 1;
        j.line++;
        j.line_start = j.counted;
    }
}

// Where position p stands in the stream.
long long stream_offset(const jsonform& j, long long p) { return j.r->origin < 0 ? -1 : j.r->origin + p; }

// Ends the read with a syntax error at position p of the block being read.
int fault(jsonform& j, long long p, const char* what) {
    count_to(j, p);
    omm_end(*j.r, OMM_SYNTAX, j.line, static_cast<long>(p - j.line_start) + 1, what);
    return 0;
}

void event(jsonform& j) { j.last = now(j); }

// A value that stands where a record should, `width` bytes before where the library stands.
int not_object(jsonform& j, long long width) {
    return fault(j, now(j) - width, "an element of the array that is not an object");
}

// The value of the key waiting, when it is no text or number: no value of a field.
void bad_value(jsonform& j) {
    if (j.keyed) build_set(j.b, j.key, "", true);
    j.keyed = false;
}

int opened(jsonform& j) {
    event(j);
    if (++j.depth > OMM_DEPTHMAX) return fault(j, now(j) - 1, "objects or arrays nested too deep");
    if (j.inrec && j.depth == j.recdepth + 1) bad_value(j);
    return 1;
}

int on_start_map(void* ctx) {
    jsonform& j = form_of(ctx);
    if (!opened(j)) return 0;
    const bool single = j.depth == 1 && j.top == 0;
    if (single) j.top = '{';
    if (single || (j.depth == 2 && j.top == '[')) {
        const long long p = now(j) - 1;
        count_to(j, p);
        build_start(*j.r, j.b, j.q[(j.qfirst + j.qcount) % QUEUE], stream_offset(j, p), j.line);
        j.inrec = true;
        j.recdepth = j.depth;
        j.keyed = false;
    }
    return 1;
}

int on_start_array(void* ctx) {
    jsonform& j = form_of(ctx);
    if (!opened(j)) return 0;
    if (j.depth == 1 && j.top == 0) j.top = '[';
    if (j.depth == 2 && j.top == '[') return not_object(j, 1);
    return 1;
}

int on_end_map(void* ctx) {
    jsonform& j = form_of(ctx);
    event(j);
    if (j.inrec && j.depth == j.recdepth) {
        j.inrec = false;
        // The record was built in the queue's next place.
        if (build_done(*j.r, j.b)) j.qat[(j.qfirst + j.qcount++) % QUEUE] = j.b.at;
        j.stop = j.r->one;
    }
    j.depth--;
    return 1;
}

int on_end_array(void* ctx) {
    jsonform& j = form_of(ctx);
    event(j);
    j.depth--;
    return 1;
}

int on_key(void* ctx, const unsigned char* s, size_t n) {
    jsonform& j = form_of(ctx);
    event(j);
    if (j.inrec && j.depth == j.recdepth) {
        j.key = omm_key(std::string_view(reinterpret_cast<const char*>(s), n));
        j.keyed = true;
    }
    return 1;
}

// A text, a number or null (`s` null): the value of the key waiting. It
// took `width` bytes of the bulletin (as far as a text without escapes goes).
int scalar(jsonform& j, const char* s, size_t n, size_t width) {
    event(j);
    const auto w = static_cast<long long>(width);
    if (j.depth == 0) return fault(j, now(j) - w, "neither an object nor an array of objects");
    if (j.depth == 1 && j.top == '[') return not_object(j, w);
    if (j.inrec && j.depth == j.recdepth && j.keyed) {
        if (s) build_set(j.b, j.key, std::string_view(s, n < OMM_VALMAX ? n : OMM_VALMAX), n > OMM_VALMAX);
        j.keyed = false;
    }
    return 1;
}

int on_null(void* ctx) { return scalar(form_of(ctx), nullptr, 0, sizeof "null" - 1); }

int on_boolean(void* ctx, int b) {
    jsonform& j = form_of(ctx);
    if (j.inrec && j.depth == j.recdepth) bad_value(j);
    return scalar(j, nullptr, 0, b ? sizeof "true" - 1 : sizeof "false" - 1);
}

int on_number(void* ctx, const char* s, size_t n) { return scalar(form_of(ctx), s, n, n); }

int on_string(void* ctx, const unsigned char* s, size_t n) {
    return scalar(form_of(ctx), reinterpret_cast<const char*>(s), n, n + 2);
}

const yajl_callbacks CALLBACKS = {
    on_null,      on_boolean, nullptr,    nullptr,        on_number,    on_string,
    on_start_map, on_key,     on_end_map, on_start_array, on_end_array,
};

bool json_open(ommreader& r) {
    auto* j = static_cast<jsonform*>(zalloc(sizeof(jsonform)));
    if (!j) return false;
    j->h = yajl_alloc(&CALLBACKS, nullptr, j);
    if (!j->h) {
        zfree(j);
        return false;
    }
    j->r = &r;
    j->line = 1;
    r.form = j;
    return true;
}

// The library's own words for a syntax error, without its "parse error: ".
void library_words(jsonform& j, const unsigned char* text, size_t n, char* out, size_t size) {
    unsigned char* e = yajl_get_error(j.h, 0, text, n);
    const char* w = e ? reinterpret_cast<const char*>(e) : "not well formed";
    const char* colon = std::strstr(w, ": ");
    if (colon) w = colon + 2;
    size_t len = strnlen(w, size - 1);
    std::memcpy(out, w, len);
    out[len] = '\0';
    blkstp(out);
    if (e) yajl_free_error(j.h, e);
}

// Whether a slice holds anything but white space.
bool holds_text(const char* s, size_t n) {
    for (size_t i = 0; i < n; i++) {
        if (!is_white(s[i])) return true;
    }
    return false;
}

// The end of the bulletin: whatever is still open was cut off.
int finish(ommreader& r, jsonform& j) {
    if (r.in.failed) return omm_end(r, OMM_READERR);
    const yajl_status st = yajl_complete_parse(j.h);
    if (st == yajl_status_client_canceled) return r.ended;
    if (st == yajl_status_ok || !j.text) return omm_end(r, OMM_END);
    return omm_end(r, OMM_CUT, j.inrec ? j.b.at.line : j.line);
}

// Hands the library the next slice; false when the read has ended.
bool feed(ommreader& r, jsonform& j) {
    ommin& in = r.in;
    if (in.at == in.end) {
        count_to(j, j.slice_pos);
        if (!ommin_fill(in)) {
            finish(r, j);
            return false;
        }
        j.block_pos = j.slice_pos;
    }
    const size_t n = in.end - in.at < SLICE ? in.end - in.at : SLICE;
    const auto* text = reinterpret_cast<const unsigned char*>(in.block + in.at);
    // A bulletin of white space alone holds no record, cut or whole.
    if (!j.text) j.text = holds_text(in.block + in.at, n);
    const yajl_status st = yajl_parse(j.h, text, n);
    if (st == yajl_status_error) {
        char words[OMM_WHATMAX + 1];
        library_words(j, text, n, words, sizeof words);
        // The library stands past the byte it stopped at.
        const long long at = now(j);
        fault(j, at > j.slice_pos ? at - 1 : at, words);
        return false;
    }
    if (st == yajl_status_client_canceled) return false;
    in.at += n;
    j.slice_pos += static_cast<long long>(n);
    // The library keeps a text until it ends: a longer one is refused where it has got to.
    if (j.slice_pos - j.last > OMM_TOKENMAX) {
        fault(j, j.slice_pos, "a text longer than 65536 bytes");
        return false;
    }
    return true;
}

int json_next(ommreader& r, ommrec& rec, ommwhere& at) {
    jsonform& j = *static_cast<jsonform*>(r.form);
    for (;;) {
        if (j.qcount > 0) {
            omm_copy(rec, j.q[j.qfirst]);
            at = j.qat[j.qfirst];
            j.qfirst = (j.qfirst + 1) % QUEUE;
            j.qcount--;
            return OMM_GOT;
        }
        if (r.over) return r.ended;
        if (j.stop) return omm_end(r, OMM_END);
        feed(r, j);
    }
}

void json_close(ommreader& r) {
    auto* j = static_cast<jsonform*>(r.form);
    yajl_free(j->h);
    zfree(j);
}

// The one object that begins at `offset`, whatever follows it.
int json_seek(ommreader& r, long long offset) {
    jsonform& j = *static_cast<jsonform*>(r.form);
    if (std::fseek(r.chan, static_cast<long>(offset), SEEK_SET) != 0) return omm_end(r, OMM_READERR);
    ommin_start(r.in, r.chan);
    r.origin = offset;
    yajl_config(j.h, yajl_allow_trailing_garbage, 1);
    return OMM_GOT;
}

}  // namespace

const ommops OMM_JSON_OPS = {json_open, json_next, json_close, json_seek};
