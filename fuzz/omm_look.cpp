// The OMM form and the provider's answers recognised from bulletins of any content.
#include "fuzz_common.h"
#include "readers/omm/ommlook.h"
#include "readers/omm/ommread.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzStream s(data, size);
    if (!s.f) return 0;
    const ommlook l = omm_look_stream(s.f);
    if (l.form < 0 || l.form > OMM_KVN || l.answer < OMMA_NONE || l.answer > OMMA_NO_DATA) std::abort();
    // A form or an answer, never both; a score for either, and none without.
    if ((l.form != 0 && l.answer != OMMA_NONE) || ((l.form != 0 || l.answer != OMMA_NONE) != (l.score > 0)))
        std::abort();
    if (std::ftell(s.f) != 0) std::abort();
    return 0;
}
