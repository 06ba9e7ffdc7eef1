// XML: an <ndm> holding <omm> messages, or one bare <omm>, the fields as
// elements named by their keywords wherever they stand in the message, with
// or without a namespace prefix; attributes (units) are passed over. expat
// parses it, and stops after each message until the next is asked for. No
// entity is ever fetched, and a document that declares entities is not
// read: only the built-in ones and character references are expanded.
#include <expat.h>

#include <cstring>
#include <string_view>

#include "platform/heap.h"
#include "readers/blkstp.h"
#include "readers/omm/ommform.h"
#include "readers/omm/ommkeys.h"

namespace {

constexpr std::string_view MESSAGE = "omm";

// The longest encoding name kept from a document's declaration.
constexpr size_t ENCODING_MAX = 40;

struct xmlform {
    XML_Parser p;
    ommreader* r;
    int depth;       // the elements open
    int ommdepth;    // the depth of the <omm> open, 0 none
    int fielddepth;  // the depth of the field element whose text is gathered, 0 none
    int key;         // ... its key
    size_t n;        // the text gathered
    bool cut;        // ... and whether there was more, or other than text
    bool text;       // the bulletin so far holds more than white space
    bool got;        // a record is read whole and waits to be given
    bool suspended;  // expat stopped after it, in the middle of a block
    bool final;      // expat has been told the bulletin ended
    bool stop;       // the one record asked for is read
    long long fed;   // the bytes handed to expat
    long long last;  // where expat last reported something
    ommbuild b;
    ommrec rec;  // the record b builds
    char value[OMM_VALMAX];
};

xmlform& form_of(void* ud) { return *static_cast<xmlform*>(ud); }

// A name without its namespace prefix.
std::string_view local(const XML_Char* name) {
    std::string_view n(name);
    size_t colon = n.rfind(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

void event(xmlform& x) { x.last = XML_GetCurrentByteIndex(x.p); }

// Ends the read with a syntax error where expat stands, and stops it.
void fault(xmlform& x, const char* what) {
    omm_end(*x.r, OMM_SYNTAX, static_cast<long>(XML_GetCurrentLineNumber(x.p)),
            static_cast<long>(XML_GetCurrentColumnNumber(x.p)) + 1, what);
    XML_StopParser(x.p, XML_FALSE);
}

void XMLCALL on_start(void* ud, const XML_Char* name, const XML_Char**) {
    xmlform& x = form_of(ud);
    event(x);
    if (++x.depth > OMM_DEPTHMAX) {
        fault(x, "elements nested too deep");
        return;
    }
    // An element inside a field's element: the field holds no plain value.
    if (x.fielddepth) {
        x.cut = true;
        return;
    }
    const std::string_view n = local(name);
    if (!x.ommdepth) {
        if (n != MESSAGE) return;
        const long long at = XML_GetCurrentByteIndex(x.p);
        build_start(*x.r, x.b, x.rec, x.r->origin < 0 ? -1 : x.r->origin + at,
                    static_cast<long>(XML_GetCurrentLineNumber(x.p)));
        x.ommdepth = x.depth;
        return;
    }
    const int key = omm_key(n);
    if (key == OMMK_NONE) return;
    x.fielddepth = x.depth;
    x.key = key;
    x.n = 0;
    x.cut = false;
}

void XMLCALL on_end(void* ud, const XML_Char*) {
    xmlform& x = form_of(ud);
    event(x);
    const int d = x.depth--;
    if (d == x.fielddepth) {
        x.fielddepth = 0;
        build_set(x.b, x.key, std::string_view(x.value, x.n), x.cut);
    }
    if (d != x.ommdepth) return;
    x.ommdepth = 0;
    x.got = build_done(*x.r, x.b);
    x.stop = x.r->one;
    // Stopped after each record given, until the next is asked for; the
    // one record asked for ends the read.
    if (x.got) {
        XML_StopParser(x.p, XML_TRUE);
    } else if (x.stop) {
        XML_StopParser(x.p, XML_FALSE);
    }
}

void XMLCALL on_text(void* ud, const XML_Char* s, int len) {
    xmlform& x = form_of(ud);
    event(x);
    if (!x.fielddepth) return;
    const size_t n = static_cast<size_t>(len);
    const size_t room = sizeof x.value - x.n;
    std::memcpy(x.value + x.n, s, n < room ? n : room);
    x.n += n < room ? n : room;
    if (n > room) x.cut = true;
}

void XMLCALL on_comment(void* ud, const XML_Char*) { event(form_of(ud)); }

void XMLCALL on_cdata(void* ud) { event(form_of(ud)); }

void XMLCALL on_pi(void* ud, const XML_Char*, const XML_Char*) { event(form_of(ud)); }

void XMLCALL on_entity(void* ud, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                       const XML_Char*, const XML_Char*) {
    fault(form_of(ud), "a document that declares entities");
}

void handlers(xmlform& x) {
    XML_SetUserData(x.p, &x);
    XML_SetElementHandler(x.p, on_start, on_end);
    XML_SetCharacterDataHandler(x.p, on_text);
    XML_SetCommentHandler(x.p, on_comment);
    XML_SetCdataSectionHandler(x.p, on_cdata, on_cdata);
    XML_SetProcessingInstructionHandler(x.p, on_pi);
    XML_SetEntityDeclHandler(x.p, on_entity);
    XML_SetParamEntityParsing(x.p, XML_PARAM_ENTITY_PARSING_NEVER);
}

bool xml_open(ommreader& r) {
    auto* x = static_cast<xmlform*>(zalloc(sizeof(xmlform)));
    if (!x) return false;
    x->p = XML_ParserCreate(nullptr);
    if (!x->p) {
        zfree(x);
        return false;
    }
    x->r = &r;
    handlers(*x);
    r.form = x;
    return true;
}

// The errors expat gives for a document that ends before its elements are closed.
bool cut_off(XML_Error e) {
    return e == XML_ERROR_NO_ELEMENTS || e == XML_ERROR_UNCLOSED_TOKEN || e == XML_ERROR_PARTIAL_CHAR ||
           e == XML_ERROR_UNCLOSED_CDATA_SECTION;
}

bool holds_text(const char* s, size_t n) {
    for (size_t i = 0; i < n; i++) {
        if (!is_white(s[i])) return true;
    }
    return false;
}

int failed(ommreader& r, xmlform& x) {
    const XML_Error e = XML_GetErrorCode(x.p);
    // Stopped by a handler: at a fault it named, or after the one record asked for.
    if (e == XML_ERROR_ABORTED) return r.over ? r.ended : omm_end(r, OMM_END);
    if (x.final && cut_off(e)) {
        if (!x.text) return omm_end(r, OMM_END);
        return omm_end(r, OMM_CUT, x.ommdepth ? x.b.at.line : static_cast<long>(XML_GetCurrentLineNumber(x.p)));
    }
    return omm_end(r, OMM_SYNTAX, static_cast<long>(XML_GetCurrentLineNumber(x.p)),
                   static_cast<long>(XML_GetCurrentColumnNumber(x.p)) + 1, XML_ErrorString(e));
}

// Lets expat go on: after a stop, or with the next block.
XML_Status go_on(ommreader& r, xmlform& x) {
    if (x.suspended) {
        x.suspended = false;
        return XML_ResumeParser(x.p);
    }
    ommin& in = r.in;
    if (in.at == in.end && !ommin_fill(in)) {
        if (in.failed) {
            omm_end(r, OMM_READERR);
            return XML_STATUS_ERROR;
        }
        x.final = true;
        return XML_Parse(x.p, "", 0, XML_TRUE);
    }
    const size_t n = in.end - in.at;
    if (!x.text) x.text = holds_text(in.block + in.at, n);
    x.fed += static_cast<long long>(n);
    in.at = in.end;
    return XML_Parse(x.p, in.block + in.end - n, static_cast<int>(n), XML_FALSE);
}

int xml_next(ommreader& r, ommrec& rec, ommwhere& at) {
    xmlform& x = *static_cast<xmlform*>(r.form);
    for (;;) {
        if (x.got) {
            x.got = false;
            omm_copy(rec, x.rec);
            at = x.b.at;
            return OMM_GOT;
        }
        if (r.over) return r.ended;
        if (x.stop) return omm_end(r, OMM_END);
        const XML_Status st = go_on(r, x);
        if (r.over && st != XML_STATUS_SUSPENDED) return r.ended;
        if (st == XML_STATUS_SUSPENDED) {
            x.suspended = true;
        } else if (st == XML_STATUS_ERROR) {
            return failed(r, x);
        } else if (x.final) {
            return omm_end(r, OMM_END);
        } else if (x.fed - x.last > OMM_TOKENMAX) {
            // expat keeps a tag, a comment or a declaration until it ends.
            return omm_end(r, OMM_SYNTAX, static_cast<long>(XML_GetCurrentLineNumber(x.p)),
                           static_cast<long>(XML_GetCurrentColumnNumber(x.p)) + 1,
                           "a tag, comment or declaration longer than 65536 bytes");
        }
    }
}

void xml_close(ommreader& r) {
    auto* x = static_cast<xmlform*>(r.form);
    XML_ParserFree(x->p);
    zfree(x);
}

// The encoding the document declares in its first bytes: a message read
// on its own is read in it.
struct declared {
    char name[ENCODING_MAX + 1];
    XML_Parser p;
};

void XMLCALL on_decl(void* ud, const XML_Char*, const XML_Char* encoding, int) {
    auto& d = *static_cast<declared*>(ud);
    if (encoding) {
        size_t n = strnlen(encoding, ENCODING_MAX);
        std::memcpy(d.name, encoding, n);
        d.name[n] = '\0';
    }
    XML_StopParser(d.p, XML_FALSE);
}

// Anything but the declaration comes after it.
void XMLCALL on_past_decl(void* ud, const XML_Char*, const XML_Char**) {
    XML_StopParser(static_cast<declared*>(ud)->p, XML_FALSE);
}

void XMLCALL on_doctype(void* ud, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    XML_StopParser(static_cast<declared*>(ud)->p, XML_FALSE);
}

// False when memory runs out.
bool find_encoding(ommin& in, declared& d) {
    d.name[0] = '\0';
    d.p = XML_ParserCreate(nullptr);
    if (!d.p) return false;
    XML_SetUserData(d.p, &d);
    XML_SetXmlDeclHandler(d.p, on_decl);
    XML_SetStartElementHandler(d.p, on_past_decl);
    XML_SetStartDoctypeDeclHandler(d.p, on_doctype);
    if (ommin_fill(in)) XML_Parse(d.p, in.block, static_cast<int>(in.end), XML_FALSE);
    XML_ParserFree(d.p);
    return true;
}

// The one <omm> that begins at `offset`, read as a document of its own in
// the encoding of the whole.
int xml_seek(ommreader& r, long long offset) {
    xmlform& x = *static_cast<xmlform*>(r.form);
    if (std::fseek(r.chan, 0, SEEK_SET) != 0) return omm_end(r, OMM_READERR);
    ommin_start(r.in, r.chan);
    declared d;
    if (!find_encoding(r.in, d)) return omm_end(r, OMM_NOMEM);
    if (std::fseek(r.chan, static_cast<long>(offset), SEEK_SET) != 0) return omm_end(r, OMM_READERR);
    ommin_start(r.in, r.chan);
    r.origin = offset;
    if (!XML_ParserReset(x.p, d.name[0] ? d.name : nullptr)) return omm_end(r, OMM_NOMEM);
    handlers(x);
    return OMM_GOT;
}

}  // namespace

const ommops OMM_XML_OPS = {xml_open, xml_next, xml_close, xml_seek};
