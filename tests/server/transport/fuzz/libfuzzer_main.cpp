// libFuzzer entry point: build with clang and -fsanitize=fuzzer (see the
// option VERDANO_SERVER_FUZZER in this folder's CMakeLists.txt).
#include "packet_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzPacketInput(data, size);
  return 0;
}
