/*
 * Runs a read through the function table picked by form: omm_open allocates the reader and lets
 * the form set itself up, after which omm_next and omm_close pass straight through. A record is
 * built by build_start, then build_set for its fields, then build_done, which tells whether it is
 * given or skipped. The reader carries the state between records: the count, the first skip, and
 * the final result that omm_end fixes.
 */
#include "readers/omm/ommread.h"

#include <cstring>

#include "platform/heap.h"
#include "readers/omm/ommform.h"
#include "readers/omm/ommkeys.h"
#include "readers/omm/ommvalue.h"

namespace {

const ommops* ops_of(int form) {
    switch (form) {
    case OMM_CSV: return &OMM_CSV_OPS;
    case OMM_JSON: return &OMM_JSON_OPS;
    case OMM_XML: return &OMM_XML_OPS;
    case OMM_KVN: return &OMM_KVN_OPS;
    }
    return nullptr;
}

// The first required field a record lacks.
int lacking(uint16_t given) {
    // Goes up in key order, so with EPOCH (bit 3) and INCLINATION (bit 4) both missing, EPOCH is
    // the one named.
    for (int k = 0; k < OMMK_COUNT; k++) {
        const uint16_t bit = static_cast<uint16_t>(1u << k);
        if ((OMM_REQUIRED & bit) && !(given & bit)) return k;
    }
    return OMMK_NONE;
}

}  // namespace

ommreader* omm_open(FILE* chan, int form) {
    const ommops* ops = ops_of(form);
    if (!ops) return nullptr;
    auto* r = static_cast<ommreader*>(zalloc(sizeof(ommreader)));
    if (!r) return nullptr;
    r->ops = ops;
    r->chan = chan;
    // Key 0 is a real field, OBJECT_NAME, so "no field" has to be set explicitly.
    r->st.skips.key = OMMK_NONE;
    ommin_start(r->in, chan);
    r->origin = ommin_tell(r->in);
    // A failed open is not followed by ops->close: only the reader's own memory is freed here.
    if (!ops->open(*r)) {
        zfree(r);
        return nullptr;
    }
    return r;
}

int omm_next(ommreader* r, ommrec& rec, ommwhere& at) { return r->ops->next(*r, rec, at); }

const ommstatus& omm_status(const ommreader* r) { return r->st; }

void omm_close(ommreader* r) {
    if (!r) return;
    r->ops->close(*r);
    zfree(r);
}

int omm_reread(FILE* chan, int form, long long offset, ommrec& rec) {
    // An offset of -1 comes from a stream that cannot tell its place, so there is nothing to seek
    // to.
    if (offset < 0) return OMM_END;
    ommreader* r = omm_open(chan, form);
    if (!r) return OMM_NOMEM;
    r->one = true;
    int result = r->ops->seek(*r, offset);
    ommwhere at;
    if (result >= 0) result = omm_next(r, rec, at);
    // Another record than the one that begins there is none.
    if (result == OMM_GOT && at.offset != offset) result = OMM_END;
    omm_close(r);
    return result;
}

void omm_defer(ommreader* r, bool defer) { r->defer = defer; }

void build_start(const ommreader& r, ommbuild& b, ommrec& into, long long offset, long line) {
    b.rec = &into;
    omm_clear(into);
    // Taken once per record, so omm_defer never changes the treatment of a record half built.
    b.defer = r.defer;
    b.why = OMMW_OK;
    b.key = OMMK_NONE;
    b.at.offset = offset;
    b.at.line = line;
    b.at.record = 0;
}

void build_set(ommbuild& b, int key, std::string_view text, bool cut) {
    // The first fault stands: later fields of the record are passed over, and the skip names the
    // field that failed first.
    if (key == OMMK_NONE || b.why != OMMW_OK) return;
    int why;
    // A number cut short might still parse, but to a wrong value, so it is refused without a look;
    // a cut name is merely shorter.
    if (cut && key != OMMK_NAME) {
        why = key == OMMK_EPOCH ? OMMW_DATE : key == OMMK_NORAD ? OMMW_ID : OMMW_NUMBER;
    } else {
        why = b.defer ? omm_keep(*b.rec, key, text) : omm_set(*b.rec, key, text);
    }
    if (why == OMMW_OK) return;
    b.why = why;
    b.key = key;
}

bool build_done(ommreader& r, ommbuild& b) {
    // Counted before it is judged, so a skipped record uses up a number: if record 2 is skipped,
    // the next one is record 3.
    b.at.record = ++r.st.records;
    if (b.why == OMMW_OK && (b.rec->given & OMM_REQUIRED) != OMM_REQUIRED) {
        b.why = OMMW_LACKS;
        b.key = lacking(b.rec->given);
    }
    if (b.why == OMMW_OK) return true;
    ommskips& s = r.st.skips;
    if (s.count++ == 0) {
        s.first = b.at;
        s.why = b.why;
        s.key = b.key;
    }
    return false;
}

// Reading the byte before `offset` leaves the stream at `offset` again; for offset 0 the stream is
// not moved.
bool omm_line_start(FILE* chan, long long offset) {
    if (offset == 0) return true;
    if (std::fseek(chan, static_cast<long>(offset - 1), SEEK_SET) != 0) return false;
    return std::fgetc(chan) == '\n';
}

int omm_end(ommreader& r, int result, long line, long col, const char* what) {
    // The first result holds: a later call changes neither it nor the position and text stored
    // with it.
    if (r.over) return r.ended;
    r.over = true;
    r.ended = result;
    r.st.line = line;
    r.st.col = col;
    size_t n = strnlen(what, OMM_WHATMAX);
    std::memcpy(r.st.what, what, n);
    r.st.what[n] = '\0';
    return result;
}
