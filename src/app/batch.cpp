#include "app/batch.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/cmdline.h"
#include "commands/listzn.h"
#include "shell/getrange.h"
#include "store/loadzn.h"
#include "store/tables.h"

namespace {

// The two numbers of the range text, smaller first; cmdline has checked it.
void batch_range(int* lo, int* hi) {
    int a = 0, b = 0;
    rangenums(batch.range, BATCH_RANGE_MAX, &a, &b);
    *lo = std::min(a, b);
    *hi = std::max(a, b);
}

// Standard output, where the report or the listing goes, must have taken it.
int flush_stdout() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return BATCH_OK;
    std::fprintf(stderr, "orbmend: cannot write standard output: %s\n", std::strerror(errno));
    return BATCH_FAILED;
}

// LIST f, to standard output.
int batch_list() {
    int lo, hi;
    batch_range(&lo, &hi);
    loadzn(1);
    listzn(znsn, znkep, lo, hi, stdout, 1);
    return flush_stdout();
}

}  // namespace

int runbatch() {
    switch (batch.mode) {
        case BATCH_LIST: return batch_list();
        default: return BATCH_FAILED;
    }
}
