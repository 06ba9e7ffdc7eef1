/*
 * Sorts a chained listing in place with a quicksort that keeps its waiting ranges on an explicit
 * stack instead of recursing. qsdir sizes the stack with stackemp, splits ranges with partition
 * and leaves short ones to insertion. Entries are reached by index through getfl, so a range may
 * span several blocks of the chain. The stack lives in the globals lrstack and lrptr, so two sorts
 * cannot overlap.
 */
#include "files/qsdir.h"

#include <algorithm>

#include "platform/heap.h"

int* lrstack;
int* lrptr;

namespace {

// Ranges shorter than this are sorted by straight insertion.
constexpr int QS_SMALL = 10;

void insertion(struct flist* base, int il, int ir) {
    fi fir;
    for (int j = il + 1; j <= ir; j++) {
        fir = *getfl(base, j);
        int i = j - 1;
        // The bound is tested before the entry is read, and the strict comparison keeps equal
        // names in order.
        while (i >= il && flcmp(getfl(base, i), &fir) > 0) {
            *getfl(base, i + 1) = *getfl(base, i);
            i--;
        }
        *getfl(base, i + 1) = fir;
    }
}

// Partitions il..ir around the median of three and returns where the pivot
// came to rest.
int partition(struct flist* base, int il, int ir) {
    fi fir;
    int iq = qsmedian(base, il, ir);
    fir = *getfl(base, iq);
    *getfl(base, iq) = *getfl(base, il);
    // The pivot is held in fir, so slot il is free; each move fills the free slot and frees the
    // one it came from.
    int i = il;
    int j = ir;
    for (;;) {
        while (flcmp(&fir, getfl(base, j)) < 0) j--;
        if (j <= i) {
            *getfl(base, i) = fir;
            return i;
        }
        *getfl(base, i) = *getfl(base, j);
        i++;
        while (flcmp(getfl(base, i), &fir) < 0) i++;
        if (j <= i) {
            *getfl(base, j) = fir;
            return j;
        }
        *getfl(base, j) = *getfl(base, i);
        j--;
    }
}

}  // namespace

int stackemp(int count) {
    int e = 0;
    // Counts the bits of count: 100 gives 7, so the block holds 7 pairs, or 14 values.
    for (unsigned c = count > 0 ? static_cast<unsigned>(count) : 0; c; c >>= 1) e++;
    if (lrstack) {
        zfree(lrstack);
        lrstack = nullptr;
    }
    lrptr = nullptr;
    if (e >= 1) {
        lrstack = static_cast<int*>(zalloc(sizeof(int) * 2 * static_cast<unsigned>(e)));
        if (!lrstack) return -1;
    }
    lrptr = lrstack;
    return 0;
}

int pushlr(int l, int r) {
    *lrptr++ = l;
    *lrptr++ = r;
    return static_cast<int>(lrptr - lrstack);
}

int poplr(int* l, int* r) {
    if (lrptr == lrstack) return -1;
    *r = *--lrptr;
    *l = *--lrptr;
    return static_cast<int>(lrptr - lrstack);
}

int qsmedian(struct flist* base, int l, int r) {
    int m = (l + r) / 2;
    int later = r;
    int earlier = l;
    if (flcmp(getfl(base, l), getfl(base, r)) >= 0) {
        later = l;
        earlier = r;
    }
    // With C, A, B at l, m, r, later is l and earlier is r; A sorts before both, so r is returned.
    if (flcmp(getfl(base, later), getfl(base, m)) <= 0) return later;
    return flcmp(getfl(base, earlier), getfl(base, m)) < 0 ? m : earlier;
}

void qsdir(struct flist* base, int* peak) {
    int n = base->count;
    if (n <= 0) return;
    for (struct flist* c = base->next; c; c = c->next) n += c->count;
    if (n <= 0) return;
    if (stackemp(n) != 0) return;
    int most = 0;
    int il = 0;
    int ir = n - 1;
    do {
        while (ir - il >= QS_SMALL - 1) {
            int i = partition(base, il, ir);
            // Go on with the shorter side and keep the longer for later, so
            // fewer ranges wait than the stack has room for.
            if (ir - i >= i - il) {
                most = std::max(most, pushlr(i + 1, ir));
                ir = i - 1;
            } else {
                most = std::max(most, pushlr(il, i - 1));
                il = i + 1;
            }
        }
        // At most nine entries remain; an empty range or a single entry passes through unchanged.
        insertion(base, il, ir);
    } while (poplr(&il, &ir) >= 0);
    stackemp(0);
    if (peak) *peak = most;
}
