/*
 * Hands the command line to orbmend_main and returns its status.
 */
#include "app/toplevel.h"

int main(int argc, char** argv) { return orbmend_main(argc, argv); }
