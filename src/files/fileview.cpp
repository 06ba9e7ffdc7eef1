#include "commands/viewzn.h"
#include "files/fileacts.h"
#include "store/loadzn.h"
#include "store/tables.h"

// VIEW: the working set in the element viewer, loaded first if memory is
// not the newer copy. Only the pair has slots to show.
void fileview(int type) {
    if (type != 2) return;
    loadzn(1);
    viewzn(znsn, znkep, 0, NSLOTS - 1);
}
