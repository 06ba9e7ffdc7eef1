#pragma once
#include "readers/formatops.h"

// OMM bulletins in any of their four forms (CSV, JSON, XML, KVN), the form
// found by content: each record an element set, in bulletin order.
extern const formatops omm_ops;

// The format's negative errors. A cut or a fault of form shows only where
// the reader reaches it, so a run that meets one puts back what it changed.
enum : int {
    OMMF_CUT = -120,      // it ends inside a record: an incomplete download
    OMMF_SYNTAX = -121,   // not well formed; where and what in the message
    OMMF_READERR = -122,  // the stream could not be read
    OMMF_NOMEM = -123,    // memory ran out for the reader
    OMMF_NOFORM = -124,   // it is in none of the four forms
};
