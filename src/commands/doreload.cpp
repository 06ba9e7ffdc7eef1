#include "commands/commands.h"

// Not built yet: returns to the main menu.
void doreload() {}
