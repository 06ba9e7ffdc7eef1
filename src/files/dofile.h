#pragma once

// The FILE command of the main menu.
void dofile();
