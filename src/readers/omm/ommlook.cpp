/*
 * Decides from a bulletin's first bytes which OMM form it is in, or which notice stands in its
 * place, and how sure that is. A byte order mark and white space are dropped and two plain-text
 * notices tested; then the first character picks JSON or markup, and anything else is tried as
 * KVN, then as CSV. The helpers pass views into the caller's buffer, so nothing is copied and that
 * buffer must outlive the look.
 */
#include "readers/omm/ommlook.h"

#include <string_view>

#include "platform/ascii.h"
#include "readers/blkstp.h"
#include "readers/omm/ommread.h"

namespace {

using sv = std::string_view;

constexpr sv BOM = "\xEF\xBB\xBF";
constexpr sv NOT_UPDATED = "GP data has not updated since your last successful";
constexpr sv NO_DATA = "No GP data found";
constexpr sv KVN_FIRST = "CCSDS_OMM_VERS";
constexpr sv CSV_WORDS[] = {"OBJECT_NAME", "NORAD_CAT_ID", "EPOCH"};

sv skip_white(sv t) {
    while (!t.empty() && is_white(t.front())) t.remove_prefix(1);
    return t;
}

bool begins_nocase(sv t, sv word) {
    if (t.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); i++) {
        if (ascii_lower(t[i]) != ascii_lower(word[i])) return false;
    }
    return true;
}

// substr clamps to what is left, so a text shorter than the word compares unequal.
bool begins(sv t, sv word) { return t.substr(0, word.size()) == word; }

// The text after the first line.
sv next_line(sv t) {
    size_t nl = t.find('\n');
    return nl == sv::npos ? sv() : t.substr(nl + 1);
}

// Past the XML declaration, processing instructions, comments and white
// space before the first element or doctype.
sv past_prolog(sv t) {
    for (;;) {
        t = skip_white(t);
        sv close;
        if (begins(t, "<?")) {
            close = "?>";
        } else if (begins(t, "<!--")) {
            close = "-->";
        } else {
            return t;
        }
        size_t end = t.find(close);
        // A construct not closed within the head leaves an empty text, in which no element is
        // found.
        if (end == sv::npos) return sv();
        t.remove_prefix(end + close.size());
    }
}

bool html(sv t) {
    t = past_prolog(t);
    return begins_nocase(t, "<!doctype html") || begins_nocase(t, "<html");
}

// The name of the first element, without its namespace prefix.
sv root_name(sv t) {
    t = past_prolog(t);
    if (begins(t, "<!")) {
        size_t end = t.find('>');
        t = end == sv::npos ? sv() : past_prolog(t.substr(end + 1));
    }
    if (!begins(t, "<")) return sv();
    size_t n = 1;
    while (n < t.size() && !is_white(t[n]) && t[n] != '>' && t[n] != '/') n++;
    sv name = t.substr(1, n - 1);
    // From "<a:omm id=" the name is first "a:omm", then "omm" after the colon.
    size_t colon = name.rfind(':');
    return colon == sv::npos ? name : name.substr(colon + 1);
}

// A KVN message, after its comments and blank lines.
bool kvn(sv t) {
    // Each turn drops a whole line; a last comment without a line end leaves an empty text, which
    // ends the loop.
    for (t = skip_white(t); begins(t, "COMMENT"); t = skip_white(next_line(t))) {
    }
    return begins(t, KVN_FIRST);
}

// A CSV header: its first line holds a comma, and one of its words names
// OBJECT_NAME, NORAD_CAT_ID or EPOCH.
bool csv(sv t) {
    sv line = t.substr(0, t.find('\n'));
    if (line.find(',') == sv::npos) return false;
    // After a trailing comma, at equals the size: one last empty word, still in range for substr.
    for (size_t at = 0; at <= line.size();) {
        size_t comma = line.find(',', at);
        sv word = trim_white(line.substr(at, comma == sv::npos ? sv::npos : comma - at));
        // A lone quote is both front and back; without the size test, size() - 2 would wrap
        // around.
        if (word.size() >= 2 && word.front() == '"' && word.back() == '"') word = word.substr(1, word.size() - 2);
        for (sv w : CSV_WORDS) {
            if (word == w) return true;
        }
        if (comma == sv::npos) break;
        at = comma + 1;
    }
    return false;
}

ommlook found(int form, int score) { return {form, OMMA_NONE, score}; }

}  // namespace

ommlook omm_look(const char* head, size_t n) {
    sv t(head, n < OMM_LOOKMAX ? n : OMM_LOOKMAX);
    if (begins(t, BOM)) t.remove_prefix(BOM.size());
    t = skip_white(t);
    if (t.empty()) return found(0, OMM_SCORE_NONE);
    if (begins(t, NOT_UPDATED)) return {0, OMMA_NOT_UPDATED, OMM_SCORE_SURE};
    if (begins(t, NO_DATA)) return {0, OMMA_NO_DATA, OMM_SCORE_SURE};
    switch (t.front()) {
    case '[':
    case '{': {
        sv inside = skip_white(t.substr(1));
        // So "[]" and "[{" are sure, while "[1" and "{}" are only likely.
        const bool sure = begins(inside, "\"") || begins(inside, "{") || (t.front() == '[' && begins(inside, "]"));
        return found(OMM_JSON, sure ? OMM_SCORE_SURE : OMM_SCORE_LIKELY);
    }
    case '<': {
        // A web page also begins with '<', so it must be ruled out before the XML answer.
        if (html(t)) return {0, OMMA_HTML, OMM_SCORE_SURE};
        sv root = root_name(t);
        const bool sure = begins(t, "<?xml") || root == "ndm" || root == "omm";
        return found(OMM_XML, sure ? OMM_SCORE_SURE : OMM_SCORE_LIKELY);
    }
    }
    if (kvn(t)) return found(OMM_KVN, OMM_SCORE_SURE);
    if (csv(t)) return found(OMM_CSV, OMM_SCORE_SURE);
    return found(0, OMM_SCORE_NONE);
}

ommlook omm_look_stream(FILE* chan) {
    char head[OMM_LOOKMAX];
    size_t n = std::fread(head, 1, sizeof head, chan);
    // Returns to the stream's start, not to where it stood, and clears the end-of-file mark a
    // short bulletin sets.
    std::rewind(chan);
    return omm_look(head, n);
}
