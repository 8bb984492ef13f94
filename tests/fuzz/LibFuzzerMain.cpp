// The libFuzzer entry of one target; MARBLE_FUZZ_BODY names its body (see FuzzTargets.h).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    return fuzz::MARBLE_FUZZ_BODY(data, size);
}
