// The format recognised from bulletins of any content.
#include "readers/formats.h"

#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStream s(data, size);
    if (!s.f) return 0;
    const bformat* fmt = format_guess(s.f);
    if (!fmt || fmt < FORMATS || fmt >= FORMATS + NFORMATS) std::abort();
    // Left at the start, for the reader that follows.
    if (std::ftell(s.f) != 0) std::abort();
    return 0;
}
