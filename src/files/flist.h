#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/findfile.h"

// One listed file: the last fields of the find block, in the same order and
// widths, so an entry is taken from a search result in one block copy.
struct fi {
    signed char fi_attrib;
    uint16_t fi_ftime;
    uint16_t fi_fdate;
    int32_t ff_fsize;
    char ff_name[FF_NAMELEN + 1];
};

static_assert(offsetof(ffblk, ff_ftime) - offsetof(ffblk, ff_attrib) == offsetof(fi, fi_ftime));
static_assert(offsetof(ffblk, ff_fdate) - offsetof(ffblk, ff_attrib) == offsetof(fi, fi_fdate));
static_assert(offsetof(ffblk, ff_fsize) - offsetof(ffblk, ff_attrib) == offsetof(fi, ff_fsize));
static_assert(offsetof(ffblk, ff_name) - offsetof(ffblk, ff_attrib) == offsetof(fi, ff_name));
static_assert(offsetof(ffblk, ff_name) + sizeof(ffblk::ff_name) - offsetof(ffblk, ff_attrib) == sizeof(fi));

// Entries per chunk: one chooser page of 22 rows of 6 names.
constexpr int FL_CHUNK = 132;

// A chunk of the listing. The first chunk is the static `flist` below; the
// further chunks are zero-filled heap blocks owned by the chain.
struct flist {
    struct flist* prev;
    struct flist* next;
    int16_t count;
    fi files[FL_CHUNK];
};

// The first chunk of every listing (the type is `struct flist`).
extern struct flist flist;

// The search block that carries every listing's search.
extern ffblk fblk;

// Filter options of getflist's option word, above the attribute mask.
enum : int {
    FL_NEEDATTR = 0x100,   // leave out entries with none of the attributes 0x1F
    FL_NOPROG = 0x200,     // leave out names holding ".EXE", ".COM" or ".BAT"
    FL_NOEMPTY = 0x400,    // leave out empty files
    FL_PROGONLY = 0x2000,  // leave out names holding none of them
};

// Lists the files matching the pattern `str` into the chain from `fl`, which
// must have no successor; `opt` & 0xFF is the search's attribute mask, the
// higher bits the filters above. Returns the number of entries of the last
// chunk, or -1 when a further chunk could not be allocated (the listing then
// holds the full chunks gathered so far).
int getflist(struct flist* fl, const char* str, int opt);
// 1 to leave the entry just found out of the listing, 0 to list it.
int ckex(const ffblk* fbptr, int opt);
// Releases every chunk after `base`; its count stays as it is.
void freefl(struct flist* base);

// Owns the further chunks of a listing built from `base`: they are released
// when the owner goes out of scope, whichever way the code using the listing
// is left, and the first chunk is then ready for the next listing.
class flist_owner {
public:
    explicit flist_owner(struct flist* base) : base_(base) {}
    ~flist_owner() { freefl(base_); }
    flist_owner(const flist_owner&) = delete;
    flist_owner& operator=(const flist_owner&) = delete;

private:
    struct flist* base_;
};
// Entry `idx` of the chain (a global index), or null when idx is past the end.
fi* getfl(struct flist* base, int idx);
// Name order: bytes compared with a to z folded onto A to Z.
int flcmp(const fi* a, const fi* b);
