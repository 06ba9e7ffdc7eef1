#include "files/dofile.h"

// Not built yet: returns to the main menu.
void dofile() {}
