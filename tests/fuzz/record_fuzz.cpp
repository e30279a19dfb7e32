// Fuzz target: the game record decoder and the save-file reader.
// Properties: nothing crashes; every accepted input is canonical (encoding
// what was decoded gives back the very same bytes), so decode -> encode ->
// decode is stable; the save-file reader agrees with the decoder.
#include <algorithm>
#include <span>

#include "fuzz_target.h"
#include "rules/record_codec.h"
#include "rules/save_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  auto decoded = rules::decodeRecord(input);
  if (decoded.ok()) {
    auto encoded = rules::encodeRecord(decoded.value());
    FUZZ_REQUIRE(encoded.ok());
    FUZZ_REQUIRE(std::equal(encoded.value().begin(), encoded.value().end(), input.begin(), input.end()));
    auto again = rules::decodeRecord(encoded.value());
    FUZZ_REQUIRE(again.ok() && again.value() == decoded.value());
  } else {
    FUZZ_REQUIRE(decoded.error().offset <= size);
    FUZZ_REQUIRE(!decoded.error().message.empty());
  }

  // The same bytes read as a whole save file (record + checksum).
  const rules::LoadOutcome loaded = rules::parseSaveFileBytes(input);
  if (loaded.status == rules::LoadStatus::Loaded) {
    FUZZ_REQUIRE(size >= 4);
    auto body = rules::decodeRecord(input.first(size - 4));
    FUZZ_REQUIRE(body.ok() && body.value() == loaded.record);
  } else {
    FUZZ_REQUIRE(loaded.record == rules::ProgressData{});
    FUZZ_REQUIRE(!loaded.reason.empty());
  }
  return 0;
}
