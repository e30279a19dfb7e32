// libFuzzer entry point: build with clang and -fsanitize=fuzzer (see the
// option VERDANO_SERVER_FUZZER in the parent folder's CMakeLists.txt).
#include "request_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzRequestInput(data, size);
  return 0;
}
