#include "readers/textfiled.h"

#include <cstring>

#include "platform/growblock.h"
#include "platform/heap.h"
#include "readers/linein.h"
#include "readers/textline.h"

namespace {

// A record's head: length, text offset, slot, cut flag.
constexpr size_t HEAD = 4;

// A window's first block of lines, and the first block of windows.
constexpr size_t FIRST_ITEMS = 16;

// Window w exists, with the windows before it (empty ones too).
bool reach(textfiled& f, int w) {
    if (static_cast<size_t>(w) < f.have) return true;
    // zalloc's zero bytes are empty windows.
    if (!grow_block(f.wins, f.have, f.cap, static_cast<size_t>(w + 1) - f.have, FIRST_ITEMS)) return false;
    f.have = static_cast<size_t>(w) + 1;
    return true;
}

bool file_line(textfiled& f, const char* line, const char* text, int entry, long headers) {
    int w = entry / NSLOTS;
    if (!reach(f, w)) return false;
    textwin& win = f.wins[w];
    size_t len = std::strlen(line);
    if (!grow_block(win.bytes, win.len, win.cap, HEAD + len, FIRST_ITEMS)) return false;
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
void release(textfiled& f) {
    for (size_t w = 0; w < f.have; w++) zfree(f.wins[w].bytes);
    zfree(f.wins);
    f.wins = nullptr;
    f.nwins = 0;
    f.have = 0;
    f.cap = 0;
}

// Where the open block's lines began in its window, to take them out again
// should the block prove no entry.
struct blockstart {
    int win;
    size_t len;
    long headers;
};

// Ends, in the filing, the block that ended before a line or with the
// bulletin: an entry makes its window one of the bulletin's, a block that
// proved no entry has its lines taken out of its window again, and the lines
// passed over are counted by the window that owns them.
void end_block_filed(textfiled& f, const textcount& c, const textend& end, const blockstart& b) {
    if (end.what == BLOCK_ENTRY) {
        size_t w = static_cast<size_t>(end.entry / NSLOTS);
        if (w + 1 > f.nwins) f.nwins = w + 1;
    }
    if (end.what == BLOCK_SKIPPED) {
        f.wins[b.win].len = b.len;
        f.wins[b.win].headers = b.headers;
    }
    // The window of the entry before them counts them; it has been made.
    note_add(f.wins[text_owner(c) / NSLOTS].notes, end.skipped);
}

}  // namespace

textfiled::~textfiled() { release(*this); }

int textfiled_read(textfiled& f, FILE* chan, int igflag, int elflag) {
    release(f);
    static linein in;
    linein_start(in, chan);
    textcount count;
    textcount_start(count, igflag, elflag);
    char line[LINEIN_MAX + 1];
    // Where the lines are read for the fields they give, which tell whether their block is an entry.
    static sat_name sn;
    static kepfile kep;
    long headers = 0;
    blockstart block{0, 0, 0};
    bool ok = reach(f, 0);
    f.nwins = 1;
    textend end;
    while (ok && linein_next(in, line) > 0) {
        bool header;
        char* text;
        if (!text_number(count, line, &header, &text, &end)) continue;
        end_block_filed(f, count, end, block);
        headers += header;
        if (count.entry < 0) continue;
        if (end.begins) {
            block.win = count.entry / NSLOTS;
            ok = reach(f, block.win);
            if (!ok) break;
            block.len = f.wins[block.win].len;
            block.headers = f.wins[block.win].headers;
        }
        ok = file_line(f, line, text, count.entry, headers);
        text_gave(count, text_parse(line, text, sn, kep));
    }
    if (ok) {
        text_finish(count, &end);
        end_block_filed(f, count, end, block);
        return 0;
    }
    release(f);
    return -1;
}

void textfiled_window(const textfiled& f, int w, scratch& s) {
    std::memset(s.dataflg, 0, sizeof s.dataflg);
    if (w < 0 || static_cast<size_t>(w) >= f.nwins) return;
    const textwin& win = f.wins[w];
    note_add(s.notes, win.notes);
    int last = -1;
    char line[LINEIN_MAX + 1];
    for (size_t at = 0; at < win.len;) {
        const unsigned char* r = win.bytes + at;
        size_t len = r[0];
        // A header line came since this window's line before: its last entry was cut there.
        if (r[3] && last >= 0) text_cut(s.tznsn[last], s.dataflg[last]);
        std::memcpy(line, r + HEAD, len);
        line[len] = '\0';
        last = r[2];
        s.dataflg[last] |= text_parse(line, line + r[1], s.tznsn[last], s.tznkep[last]);
        at += HEAD + len;
    }
    if (last >= 0) text_cut(s.tznsn[last], s.dataflg[last]);
}
