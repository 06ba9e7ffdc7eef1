#pragma once
#include <dirent.h>

#include <cstdint>

// Directory search in the style of the PC's find-first / find-next: the
// pattern's directory is read entry by entry and each match is reported in a
// find block. '*' matches any run of characters (dots too), '?' exactly one,
// without regard to ASCII case; a pattern ending in ".*" also matches names
// without a dot, so "*.*" matches every name.

// Attribute bits of an entry (0x04 system and 0x08 volume label never occur here).
enum : int {
    FA_RDONLY = 0x01,
    FA_HIDDEN = 0x02,
    FA_DIREC = 0x10,
    FA_ARCH = 0x20,
};

// Longest name an entry keeps, and the longest pattern a search takes.
constexpr int FF_NAMELEN = 255;

// Search state kept between find-first and find-next.
struct ff_search {
    DIR* dir;
    int attrib;
    char pattern[FF_NAMELEN + 1];
};

struct ffblk {
    ff_search ff_reserved;
    signed char ff_attrib;         // FA_ARCH, plus FA_RDONLY when the user cannot write it
    uint16_t ff_ftime;             // modification time, DOS packed form
    uint16_t ff_fdate;             // modification date, DOS packed form
    int32_t ff_fsize;              // size in bytes, clamped to 32 bits
    char ff_name[FF_NAMELEN + 1];  // the whole name
};

// Starts a search for `path` (a directory part, then a name pattern). The
// attribute mask 0 finds ordinary files only: regular files, following
// symbolic links, whose names do not begin with a dot. FA_DIREC adds
// directories, FA_HIDDEN names beginning with a dot ("." and ".." never).
// Returns 0 with the first match in `fb`, or -1 when there is none.
int findfirst(const char* path, ffblk* fb, int attrib);
// The next match of the search: 0, or -1 when the search is over.
int findnext(ffblk* fb);
// Ends a search that is given up before findnext has returned -1.
void findclose(ffblk* fb);

// 1 when `name` matches the wildcard pattern, else 0.
int wcmatch(const char* pattern, const char* name);

// The DOS packed date and time of a moment (local time; moments outside
// 1980 to 2107 are held at the nearest end).
void dos_stamp(int64_t seconds, uint16_t* date, uint16_t* time);
