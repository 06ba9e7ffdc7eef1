#pragma once
#include <cstddef>
#include <cstdio>

// The printer stream: a pipe into the spooler command `lp -s`. Its output is
// thrown away; the first line of its errors is kept as the reason when it
// fails. One listing is one print job.

// Starts lp and returns the stream that feeds it, or null with the reason in
// why when lp cannot be started. One job at a time: prn_flush ends it. While
// the stream is open a broken pipe makes writes fail instead of ending the
// program.
FILE* prn_open(char* why, size_t whylen);

// Flushes the printer stream: closes the pipe and waits for lp to end.
// Returns 0 when lp took the whole listing and ended well; otherwise -1 with
// the reason in why: the first line lp wrote on its standard error, or how
// it ended when it wrote none. Does nothing but return 0 when no job is open.
int prn_flush(char* why, size_t whylen);
