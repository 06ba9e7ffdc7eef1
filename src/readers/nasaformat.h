#pragma once
#include "readers/formatops.h"

// NASA two- or three-line element sets: rd_nasa for a window, nasapass for
// the whole bulletin, each set listed by the place of its line 1.
extern const formatops nasa_ops;
