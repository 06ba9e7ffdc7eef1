// The format recognised from bulletins of any content.
#include "readers/bformat.h"

#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStream s(data, size);
    if (!s.f) return 0;
    int fmt = bulletin_format(s.f);
    if (fmt != FORMAT_NASA && fmt != FORMAT_TEXT) std::abort();
    // Left at the start, for the reader that follows.
    if (std::ftell(s.f) != 0) std::abort();
    return 0;
}
