#pragma once
#include <cstddef>

#include "engine/updwindows.h"

// What every run checks of a bulletin before it reads a set, whatever its
// format: a download that is no bulletin (a web page, a provider's answer)
// or one cut short changes nothing. The refusals are negative errors beside
// the formats' own, and travel where those do.
enum : int {
    BULLETIN_CUT = -100,     // it ends inside a set: an incomplete download
    BULLETIN_HTML = -101,    // a web page
    BULLETIN_UNREAD = -102,  // a seek or a read failed: the run's read error
    // A provider's text answer: BULLETIN_ANSWER - k for the k-th known answer.
    BULLETIN_ANSWER = -110,
};

// 0 when the bulletin of src may be read, else its refusal. The stream is
// put back at its start; one that cannot seek is not checked. A seek or read
// that fails gives BULLETIN_UNREAD, with its reason in *readerr.
int bulletin_check(const runsource& src, int* readerr);

// Whether err is one of the refusals of bulletin_check.
bool bulletin_refused(int err);

// The message of refusal err for the bulletin shown as `name`, terminated,
// in out.
void bulletin_refusal(char* out, size_t size, int err, const char* name);
