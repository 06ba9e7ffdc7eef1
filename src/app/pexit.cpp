#include "app/pexit.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/attrs.h"
#include "platform/console.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "shell/header.h"
#include "store/ifile.h"
#include "store/tables.h"
#include "store/znfiles.h"

namespace {
// The report goes to the terminal too: a name picked from a directory may hold
// control bytes, shown as on the screen.
void report(const char* name, int err) {
    char shown[sizeof sf.name];
    shown_fname(shown, name);
    std::fprintf(stderr, "orbmend: cannot write %s: %s\n", shown, std::strerror(err));
}
}  // namespace

void pexit(int code) {
    for (ifile* f : {&df, &sf, &kf, &lf}) close_chan(*f);
    int sf_err = sf.chflag ? znsave_sf(sf.name, znsn) : 0;
    int kf_err = kf.chflag ? znsave_kf(kf.name, znkep) : 0;

    textattr(ATTR_NORMAL);
    clrscr();
    setcursortype(CURSOR_NORMAL);
    terminal_stop();

    if (sf_err) report(sf.name, sf_err);
    if (kf_err) report(kf.name, kf_err);
    proc_exit(sf_err || kf_err ? 2 : code);
}
