#include "readers/listfile.h"

#include <cstring>

#include "platform/heap.h"
#include "readers/linein.h"
#include "readers/listline.h"

namespace {

// A record's head: length, text offset, slot, cut flag.
constexpr size_t HEAD = 4;

// Makes room for `need` more items in a block of `len` used out of `cap`,
// doubling it. Returns false when memory runs out. zalloc's zero bytes are
// empty items (an empty window).
template <typename T>
bool room(T*& block, size_t len, size_t& cap, size_t need) {
    if (len + need <= cap) return true;
    size_t ncap = cap ? cap : 16;
    while (ncap < len + need) ncap *= 2;
    T* nb = static_cast<T*>(zalloc(ncap * sizeof(T)));
    if (!nb) return false;
    if (block) std::memcpy(static_cast<void*>(nb), block, len * sizeof(T));
    zfree(block);
    block = nb;
    cap = ncap;
    return true;
}

// Window w exists, with the windows before it (empty ones too).
bool reach(listfile& f, int w) {
    if (static_cast<size_t>(w) < f.nwins) return true;
    if (!room(f.wins, f.nwins, f.cap, static_cast<size_t>(w + 1) - f.nwins)) return false;
    f.nwins = static_cast<size_t>(w) + 1;
    return true;
}

bool file_line(listfile& f, const char* line, const char* text, int entry, long headers) {
    int w = entry / NSLOTS;
    if (!reach(f, w)) return false;
    listwin& win = f.wins[w];
    size_t len = std::strlen(line);
    if (!room(win.bytes, win.len, win.cap, HEAD + len)) return false;
    unsigned char* r = win.bytes + win.len;
    r[0] = static_cast<unsigned char>(len);
    r[1] = static_cast<unsigned char>(text - line);
    r[2] = static_cast<unsigned char>(entry % NSLOTS);
    r[3] = headers != win.headers;
    std::memcpy(r + HEAD, line, len);
    win.len += HEAD + len;
    win.headers = headers;
    return true;
}

// Gives the memory back; f then holds nothing.
void release(listfile& f) {
    for (size_t w = 0; w < f.nwins; w++) zfree(f.wins[w].bytes);
    zfree(f.wins);
    f.wins = nullptr;
    f.nwins = 0;
    f.cap = 0;
}

}  // namespace

listfile::~listfile() { release(*this); }

int listfile_read(listfile& f, FILE* chan, int igflag) {
    release(f);
    static linein in;
    linein_start(in, chan);
    listcount count;
    listcount_start(count, igflag);
    char line[LINEIN_MAX + 1];
    long headers = 0;
    bool ok = reach(f, 0);
    while (ok && linein_next(in, line) > 0) {
        bool header;
        char* text;
        if (!list_number(count, line, &header, &text)) continue;
        headers += header;
        if (count.entry >= 0) ok = file_line(f, line, text, count.entry, headers);
    }
    if (ok) return 0;
    release(f);
    return -1;
}

void listfile_window(const listfile& f, int w, scratch& s) {
    std::memset(s.dataflg, 0, sizeof s.dataflg);
    if (w < 0 || static_cast<size_t>(w) >= f.nwins) return;
    const listwin& win = f.wins[w];
    int last = -1;
    char line[LINEIN_MAX + 1];
    for (size_t at = 0; at < win.len;) {
        const unsigned char* r = win.bytes + at;
        size_t len = r[0];
        // A header line came since this window's line before: its last entry was cut there.
        if (r[3] && last >= 0) list_cut(s.tznsn[last], s.dataflg[last]);
        std::memcpy(line, r + HEAD, len);
        line[len] = '\0';
        last = r[2];
        list_parse(line, line + r[1], s.tznsn[last], s.tznkep[last], s.dataflg[last]);
        at += HEAD + len;
    }
    if (last >= 0) list_cut(s.tznsn[last], s.dataflg[last]);
}
