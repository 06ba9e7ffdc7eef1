#pragma once
#include "readers/formatops.h"

// TEXT/AMSAT keyword entries, and the listings LIST writes: rd_list for a
// window, textpass for the whole bulletin (filed by window, textfiled, once
// a "#" number jumps back), each entry listed by the place of its first line.
extern const formatops text_ops;
