#pragma once
#include <cstdio>
#include <functional>

#include "engine/updreport.h"

// The report of a batch UPDATE or RELOAD, from its run and the working set.
// It begins with a line that tells appended reports apart: the time now in
// UTC (the program's clock), the command, the bulletin and the pair, as in
//   "2026-12-20T06:15:02Z update bulletin.txt -> stnmfile kepfile"
// Then one line for each slot of the range that changed, kept its own newer
// set, conflicted or was not found, such as
//   "89  OSCAR 7 (AO-7)    07530    02Dec2026  09Dec2026      2 days  updated"
// (slot, name, catalogue number, the date of its epoch before and after, the
// age of its set now, what happened, in columns of fixed width; for a slot
// that kept its own set, the date of the newest older one refused), then the
// summary line of the screen.
// A slot paired by number whose bulletin entry gives another name says so
// on its line, "(bulletin name: STARLINK 9002)". When slots of the range
// hold a set older than stale_days days, a line after the summary names
// them with their ages:
//   "stale: 2 slots older than 14 days: 12 COSMOS 2251 DEB (57 days), 40 X (15 days)"
// A dry run says on its first and last lines that nothing was written.
// Names and texts from the files have their control bytes as '?'. `lines`,
// when given, writes lines of its own right after the first one (what a
// select file asked for that was not copied).
void batch_report(FILE* out, const UpdReport& rep, bool dry_run, int stale_days,
                  const std::function<void()>& lines = {});

// The first line alone, for a command that stops before it has a report.
void batch_header(FILE* out, RunCommand command, bool dry_run);
