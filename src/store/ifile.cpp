/*
 * Holds the four file descriptors and the shared line buffers, and sets the descriptors' start
 * names as the program starts.
 */
#include "store/ifile.h"

#include <cstring>

ifile df, sf, kf, lf;
char buf[81];
char bufa[81];

namespace {
void init_one(ifile& f, const char* name) {
    // Forgets the stream without closing it; close_chan has to come first when one is open.
    f = ifile{};
    std::strcpy(f.name, name);
}
}  // namespace

void mark_pair_changed() {
    sf.chflag = 1;
    kf.chflag = 1;
}

void close_chan(ifile& f) {
    if (f.chan) {
        std::fclose(f.chan);
        f.chan = nullptr;
    }
}

void ifile_reset() {
    init_one(df, "bulletin.txt");
    init_one(sf, "stnmfile");
    init_one(kf, "kepfile");
    init_one(lf, "kepdata.dmp");
}

namespace {
struct Init {
    Init() { ifile_reset(); }
} init;
}  // namespace
