/*
 * Gathers the results of a directory search into a chain of fixed-size chunks and finds entries in
 * it by global index. getflist runs each find result through ckex and copies those that pass into
 * the current chunk, linking a new one when that is full. The heap chunks stay until freefl cuts
 * the chain back to its base.
 */
#include "files/flist.h"

#include <cstring>

#include "platform/ascii.h"
#include "platform/heap.h"

struct flist flist;
ffblk fblk;

namespace {

// The entry is the tail of the find block, from the attribute byte on.
void take(fi* entry, const ffblk* fb) {
    std::memcpy(entry, reinterpret_cast<const char*>(fb) + offsetof(ffblk, ff_attrib), sizeof *entry);
}

bool holds_program(const char* name) {
    // The match is case-sensitive and may fall anywhere in the name, not just at its end.
    return std::strstr(name, ".EXE") || std::strstr(name, ".COM") || std::strstr(name, ".BAT");
}

}  // namespace

int ckex(const ffblk* fbptr, int opt) {
    if ((opt & FL_NEEDATTR) && !(fbptr->ff_attrib & 0x1F)) return 1;
    if ((opt & FL_NOPROG) && holds_program(fbptr->ff_name)) return 1;
    if ((opt & FL_NOEMPTY) && fbptr->ff_fsize == 0) return 1;
    if ((opt & FL_PROGONLY) && !holds_program(fbptr->ff_name)) return 1;
    return 0;
}

int getflist(struct flist* fl, const char* str, int opt) {
    struct flist* cur = fl;
    int index = 0;
    if (findfirst(str, &fblk, opt & 0xFF) == 0) {
        if (!ckex(&fblk, opt)) take(&cur->files[index++], &fblk);
        while (findnext(&fblk) == 0) {
            if (ckex(&fblk, opt)) continue;
            // A chunk is added only once a further entry is in hand, so 132 entries leave one full
            // chunk with no empty page after it; the 133rd opens the second.
            if (index == FL_CHUNK) {
                cur->count = FL_CHUNK;
                auto* more = static_cast<struct flist*>(zalloc(sizeof(struct flist)));
                if (!more) {
                    findclose(&fblk);
                    return -1;
                }
                more->count = 0;
                cur->next = more;
                more->prev = cur;
                cur = more;
                index = 0;
            }
            take(&cur->files[index++], &fblk);
        }
    }
    cur->count = static_cast<int16_t>(index);
    return index;
}

void freefl(struct flist* base) {
    struct flist* c = base->next;
    while (c) {
        struct flist* n = c->next;
        zfree(c);
        c = n;
    }
    base->next = nullptr;
}

fi* getfl(struct flist* base, int idx) {
    struct flist* c = base;
    // Index 140 with a full first chunk becomes 140 - 132 = 8 in the second.
    while (idx >= c->count) {
        if (!c->next) return nullptr;
        idx -= c->count;
        c = c->next;
    }
    return &c->files[idx];
}

int flcmp(const fi* a, const fi* b) { return ascii_casecmp(a->ff_name, b->ff_name); }
