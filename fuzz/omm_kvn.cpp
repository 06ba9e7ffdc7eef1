// OMM bulletins of any content read as KVN messages.
#include "omm_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return fuzz_omm(data, size, OMM_KVN); }
