#include "packet_fuzz.h"

#include <string_view>

#include "transport/connection_protocol.h"

void fuzzPacketInput(const std::uint8_t* data, std::size_t size) {
  using namespace verdano::transport;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  parseEio(all);
  if (!all.empty()) parseSio(all.substr(1));
  jsonDepthWithin(all, kMaxJsonDepth);

  ConnectionProtocol protocol("FUZZ");
  std::string_view rest = all;
  while (true) {
    const auto cut = rest.find('\0');
    const auto step = protocol.onText(rest.substr(0, cut));
    if (step.request) {
      // What the handler's answer goes through on its way out.
      const auto frame = encodeEvent("response", *step.request);
      if (!parseSio(std::string_view(frame).substr(1))) __builtin_trap();
    }
    if (step.close || cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
}
