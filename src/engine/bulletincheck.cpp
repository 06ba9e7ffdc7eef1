#include "engine/bulletincheck.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/ascii.h"
#include "readers/chanfault.h"

namespace {

// The first bytes of a bulletin, where a web page or an answer shows itself.
constexpr size_t HEAD = 4096;

// The answers a provider gives instead of a bulletin, by the text they
// begin with, and what they mean.
struct answer {
    const char* begins;
    const char* means;
};
constexpr answer ANSWERS[] = {
    {"No GP data found", "no set matches the query"},
    {"GP data has not updated since your last successful", "nothing new since the last download"},
};
constexpr int NANSWERS = static_cast<int>(std::size(ANSWERS));

bool begins_nocase(std::string_view text, std::string_view with) {
    return text.size() >= with.size() && ascii_casecmp(text.substr(0, with.size()), with) == 0;
}

bool holds_nocase(std::string_view text, std::string_view what) {
    for (size_t at = 0; at + what.size() <= text.size(); at++) {
        if (begins_nocase(text.substr(at), what)) return true;
    }
    return false;
}

// The head from its first byte that is no white space (nor a UTF-8 byte order mark).
std::string_view content(const char* head, size_t n) {
    std::string_view t(head, n);
    if (t.substr(0, 3) == "\xEF\xBB\xBF") t.remove_prefix(3);
    while (!t.empty() && (t[0] == ' ' || t[0] == '\t' || t[0] == '\r' || t[0] == '\n')) t.remove_prefix(1);
    return t;
}

int what_head(std::string_view t) {
    const bool page = begins_nocase(t, "<!doctype html") || begins_nocase(t, "<head") || begins_nocase(t, "<body");
    if (page || (begins_nocase(t, "<") && holds_nocase(t, "<html"))) {
        return BULLETIN_HTML;
    }
    for (int k = 0; k < NANSWERS; k++) {
        if (t.substr(0, std::strlen(ANSWERS[k].begins)) == ANSWERS[k].begins) return BULLETIN_ANSWER - k;
    }
    return 0;
}

}  // namespace

int bulletin_check(const runsource& src, int* readerr) {
    int why = 0;
    if (!chan_seek(src.chan, 0, &why)) {
        // A stream that cannot be read again (a pipe) is read as it comes.
        if (why == ESPIPE) return 0;
        *readerr = why;
        return BULLETIN_UNREAD;
    }
    char head[HEAD];
    const size_t n = std::fread(head, 1, sizeof head, src.chan);
    int r = chan_failed(src.chan, &why) ? BULLETIN_UNREAD : what_head(content(head, n));
    const auto ends_inside = src.format->ops->ends_inside;
    if (r == 0 && ends_inside && ends_inside(src.chan, &why)) r = BULLETIN_CUT;
    if (why != 0 || !chan_seek(src.chan, 0, &why)) {
        *readerr = why;
        return BULLETIN_UNREAD;
    }
    return r;
}

bool bulletin_refused(int err) {
    return err == BULLETIN_CUT || err == BULLETIN_HTML || (err <= BULLETIN_ANSWER && err > BULLETIN_ANSWER - NANSWERS);
}

void bulletin_refusal(char* out, size_t size, int err, const char* name) {
    if (err == BULLETIN_CUT) {
        std::snprintf(out, size, "%s ends inside a set (an incomplete download?)", name);
    } else if (err == BULLETIN_HTML) {
        std::snprintf(out, size, "%s is a web page (HTML), not a bulletin", name);
    } else {
        std::snprintf(out, size, "%s is the provider's answer, not a bulletin: %s", name,
                      ANSWERS[BULLETIN_ANSWER - err].means);
    }
}
