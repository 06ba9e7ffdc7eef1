/*
 * Holds the one shared copy of the working set and its marks.
 */
#include "store/tables.h"

sat_name znsn[NSLOTS];
kepfile znkep[NSLOTS];
uint16_t update[NSLOTS];
