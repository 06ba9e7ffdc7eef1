#pragma once

// A bulletin that gave not one element set: says so on the message row below
// the grid ("No element set in bulletin.txt", the name as the bulletin's
// descriptor has it), then the closing pause. The command has changed nothing.
void noset();
