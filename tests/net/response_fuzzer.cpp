// libFuzzer entry for open-ended runs (-DVERDANO_LIBFUZZER=ON with clang);
// CI runs the same target through process_response_fuzz_test.cpp.
#include "response_fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return net_fuzz::fuzzOneResponse(data, size);
}
