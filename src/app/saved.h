#pragma once
#include <string>

#include "store/znwrite.h"

// What the end of a run saved, for standard output once the screen is
// restored: "Saved stnmfile and kepfile; the old ones are stnmfile~ and
// kepfile~" (an old one named only where it was kept, kept[ZN_SF] and
// kept[ZN_KF]), or "Nothing needed saving: no slot changed".
std::string saved_text(const znreport& r, const bool kept[2]);

// Prints saved_text of a write-back that failed nowhere, with each NAME~
// looked for on disk.
void report_saved(const znreport& r);
