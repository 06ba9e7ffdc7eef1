#include "platform/terminal.h"

bool terminal_start(void (*)()) { return false; }
void terminal_stop() {}
