#include "app/cmdline.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/mainloop.h"
#include "platform/process.h"
#include "platform/shown.h"
#include "store/ifile.h"
#include "store/znroles.h"

void usage() {
    std::fputs("Usage: orbmend [-x] [bulletin.txt] [stnmfile kepfile]\n", stderr);
    std::fputs("       -x = exit after one operation\n\n", stderr);
    proc_exit(1);
}

namespace {
// A cut name would open or write another file, so a long one is refused; an
// empty one names no file, and changed slots could never be written to it.
void take_name(ifile& f, const char* arg) {
    if (arg[0] == '\0') {
        std::fputs("orbmend: an empty file name names no file\n", stderr);
        proc_exit(1);
    }
    if (std::strlen(arg) >= sizeof f.name) {
        std::string shown;
        for (const char* c = arg; *c; c++) shown += shown_char(*c);
        std::fprintf(stderr, "orbmend: file name longer than %zu characters: %s\n", sizeof f.name - 1, shown.c_str());
        proc_exit(1);
    }
    std::strcpy(f.name, arg);
}
}  // namespace

void cmdline(int argc, char** argv) {
    int a = 1;
    while (a < argc && argv[a][0] == '-') {
        if (argv[a][1] == 'x') {
            xflag = 0;
        } else {
            usage();
        }
        a++;
    }
    char** p = argv + a;
    int npos = argc - a;
    if (npos >= 1) take_name(df, p[0]);
    if (npos >= 3) {
        take_name(sf, p[1]);
        take_name(kf, p[2]);
    }
    if (npos >= 4) take_name(lf, p[3]);
    char clash[2 * sizeof df.name + 80];
    if (role_clash(df.name, sf.name, kf.name, lf.name, clash, sizeof clash)) {
        std::fprintf(stderr, "orbmend: %s\n", clash);
        proc_exit(1);
    }
    for (ifile* f : {&df, &sf, &kf, &lf}) std::strcpy(f->dname, f->name);
}
