#include "packet_fuzz.h"

#include <string_view>

#include "text/json_nesting.h"
#include "transport/connection_protocol.h"

void fuzzPacketInput(const std::uint8_t* data, std::size_t size) {
  using namespace verdano::transport;
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  parseEio(all);
  if (!all.empty()) parseSio(all.substr(1));
  // parseJson, its quick reading of flat objects too, builds what the library builds.
  const auto parsesAsTheLibrary = [](std::string_view text) {
    if (!text::jsonNestsAtMost(text, kMaxJsonDepth)) return;
    const auto ours = parseJson(text);
    const Json library = Json::parse(text, nullptr, false);
    if (ours.has_value() == library.is_discarded()) __builtin_trap();
    if (ours && dumpJson(*ours) != dumpJson(library)) __builtin_trap();
  };
  parsesAsTheLibrary(all);

  // The quick reading of ["message","<text>"] must agree with the full parser.
  if (all.size() > 1 && all[0] == '2') {
    const auto quick = scanTextEvent(all.substr(1));
    if (quick && quick->name == "message") {
      parsesAsTheLibrary(quick->text);
      const auto full = parseSio(all);
      if (full) {
        const Json& args = *full->data;
        if (args.size() != 2 || !args[1].is_string() || args[1].get<std::string>() != quick->text) __builtin_trap();
      } else {
        const auto request = parseJson(quick->text);
        if (request && request->is_object()) __builtin_trap();  // one path would serve what the other refuses
      }
    }
  }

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
