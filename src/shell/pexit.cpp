/*
 * Ends the program: closes open streams, writes whichever of the two tables is flagged as changed,
 * clears the screen and exits.
 */
#include "shell/pexit.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "platform/console.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "shell/ifile.h"
#include "store/tables.h"
#include "store/znfiles.h"

void pexit(int code) {
    for (ifile* f : {&df, &sf, &kf, &lf}) close_chan(*f);
    int sf_err = sf.chflag ? znsave_sf(sf.name, znsn) : 0;
    int kf_err = kf.chflag ? znsave_kf(kf.name, znkep) : 0;

    textattr(7);
    clrscr();
    setcursortype(CURSOR_NORMAL);
    terminal_stop();

    // Save errors are held until the terminal is stopped, then printed; either one replaces the
    // exit status with 2.
    if (sf_err) std::fprintf(stderr, "orbmend: cannot write %s: %s\n", sf.name[0] ? sf.name : "<No File>", std::strerror(sf_err));
    if (kf_err) std::fprintf(stderr, "orbmend: cannot write %s: %s\n", kf.name[0] ? kf.name : "<No File>", std::strerror(kf_err));
    proc_exit(sf_err || kf_err ? 2 : code);
}
