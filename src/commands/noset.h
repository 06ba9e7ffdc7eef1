#pragma once

// A bulletin that gave not one element set: says so on the message row below
// the grid ("No element set in bulletin.txt", the name as the bulletin's
// descriptor has it), then the closing pause. The command has changed nothing.
void noset();

// A read or a seek of the bulletin that failed, errno value `err`: "Cannot
// read bulletin.txt: Input/output error: nothing changed" on the same row,
// then the closing pause. The command has changed nothing.
void unreadable(int err);
