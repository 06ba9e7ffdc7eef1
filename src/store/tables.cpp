#include "store/tables.h"

sat_name znsn[NSLOTS];
kepfile znkep[NSLOTS];
sat_name tznsn[NSLOTS];
kepfile tznkep[NSLOTS];
uint16_t dataflg[NSLOTS];
uint16_t update[NSLOTS];
