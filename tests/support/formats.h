#pragma once
// The rows of the format table that tests read bulletins in.
#include "readers/formats.h"

inline const bformat* nasa_format() { return format_named("nasa"); }
inline const bformat* text_format() { return format_named("amsat"); }
inline const bformat* omm_format() { return format_named("omm"); }
