#pragma once

// The signals that ask a run without a screen to end: SIGTERM (a `timeout`
// in a cron line), SIGHUP and SIGINT. One that the program was started with
// ignored (nohup) stays ignored.

// From here on, until stopsignals_hold, one of them ends the program at
// once with status 1, after "orbmend: stopped by SIGTERM: nothing written"
// on standard error. Nothing may have been written yet: the run is reading,
// and a read that waits on a pipe must not keep it from ending.
void stopsignals_arm();

// From here on they are held until the program ends: a save is never cut.
void stopsignals_hold();

// They are no longer held: one that arrived meanwhile ends the program now,
// as while reading. For a run that must read again after a save that wrote
// nothing.
void stopsignals_release();

// Whether they are held.
bool stopsignals_holding();

// The first of them that arrived while held (taken, so it is not delivered
// later), or 0 for none.
int stopsignals_taken();

// "SIGTERM", "SIGHUP" or "SIGINT".
const char* stopsignal_name(int sig);
