/*
 * Sends each window to the reader of its format and words the NASA reader's refusals.
 */
#include "engine/rdwindow.h"

#include "readers/rd_list.h"
#include "readers/rd_nasa.h"

int rdwindow(FILE* chan, int type, int off, scratch& s) {
    if (type == FORMAT_NASA) return rd_nasa(chan, s, off);
    // Every type other than FORMAT_NASA lands here.
    return rd_list(chan, s, off);
}

const char* nasafault_what(int err) {
    if (err == NASA_NO_LINE1) return "line 1 of a set expected";
    if (err == NASA_NO_LINE2) return "line 2 of a set expected";
    return "catalogue numbers of line 1 and line 2 differ";
}
