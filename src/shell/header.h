#pragma once

// Draws the four header lines; with cflag non-zero the screen is cleared first.
void pheader(int cflag);
