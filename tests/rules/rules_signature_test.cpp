// The rules' signature: a fixed set of seeded self-play games in every
// language, variant and seat count, digested record by record. Any change of
// what the engine deals, accepts, scores or ends changes the number, so such
// a change is made on purpose: run this test, check that the difference is
// the one intended, and commit the printed number in data/rules_signature.
// (The deal uses std::uniform_int_distribution, so the number belongs to
// this toolchain's standard library.)
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "rules/record_codec.h"
#include "rules/self_play.h"

namespace {

// FNV-1a, 64 bits: small, and stable everywhere.
struct Digest {
  std::uint64_t value = 14695981039346656037ull;
  void add(std::uint8_t byte) {
    value ^= byte;
    value *= 1099511628211ull;
  }
  void add(std::int64_t number) {
    for (int i = 0; i < 8; ++i) add(static_cast<std::uint8_t>(static_cast<std::uint64_t>(number) >> (8 * i)));
  }
};

std::uint64_t playedSignature() {
  Digest digest;
  uint64_t seed = 0;  // one game per setup, each on its own seed
  for (const char* language : {"ua", "ru", "en"}) {
    for (const char* variant : {"oneLine", "fewWords"}) {
      for (const auto kind : {rules::GameKind::Internet, rules::GameKind::Local}) {
        for (int32_t players = 2; players <= (kind == rules::GameKind::Local ? 4 : 2); ++players) {
          {
            ++seed;
            rules::SelfPlayOptions o;
            o.kind = kind;
            o.players = players;
            o.gameRulesType = variant;
            o.language = language;
            o.seed = seed;
            const auto game = rules::playRandomGame(o);
            digest.add(static_cast<std::int64_t>(game.ended));
            for (std::size_t i = 0; i < game.records.size(); ++i) {
              const auto bytes = rules::encodeRecord(game.records[i]);
              EXPECT_TRUE(bytes.ok()) << language << " " << variant << " seed " << seed << " record " << i;
              if (!bytes.ok()) continue;
              for (const auto b : bytes.value()) digest.add(b);
              if (i > 0) digest.add(static_cast<std::int64_t>(game.movers[i - 1]));
            }
          }
        }
      }
    }
  }
  return digest.value;
}

std::string committedSignature() {
  std::ifstream in(VERDANO_TEST_DATA "/rules_signature");
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] != '#') return line;
  }
  return {};
}

TEST(RulesSignature, SelfPlayGamesDigestToTheCommittedNumber) {
  std::ostringstream played;
  played << playedSignature();
  const std::string committed = committedSignature();
  ASSERT_FALSE(committed.empty()) << "tests/rules/data/rules_signature has no number";
  EXPECT_EQ(played.str(), committed) << "the rules behave differently: if that is intended, put " << played.str()
                                     << " in tests/rules/data/rules_signature";
}

}  // namespace
