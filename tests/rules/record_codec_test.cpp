/*
 * Checks the binary form of a saved game: encodeRecord turns a ProgressData into bytes,
 * decodeRecord reads them back, and a record has one encoding. The bytes start with a four-byte
 * magic and a two-byte version, followed by the fields in a fixed order, with numbers low byte
 * first. In version 1 a presence byte precedes an optional field, and a count precedes a list, map
 * or text. Whole and random records must survive the trip, while damaged encodings must be refused
 * with the matching reason. Stored files pin the layout itself.
 */
#include "rules/record_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace rules {
namespace {

// Every field away from its default, keys out of numeric order, texts in
// Cyrillic and beyond the BMP, the extremes of int32.
ProgressData fullRecord() {
  ProgressData r;
  r.game_id = 4711;
  r.playersCount = 3;
  r.youArePlayer = 2;
  r.currentTurn = 17;
  r.timeout = 86399;
  r.boardData.emplace();
  // Written from 224 down to 0, so a codec that sorted the keys would be noticed. Free cells are
  // entries with an empty text, not missing ones.
  for (int32_t cell = 224; cell >= 0; --cell) r.boardData->set(cell, cell == 112 ? "Ї" : "");
  r.LettersFeed = TextList{"А", "Ґ", "Z", "*"};
  r.tilesOnHands.emplace();
  r.tilesOnHands->set(2, {"Я", "*"});
  r.tilesOnHands->set(0, {});
  r.tilesOnHands->set(1, {"Q", "U", "E", "S", "T", "E", "D"});
  r.currentPlayer = 3;
  r.scores.emplace();
  r.scores->set(1, INT32_MIN);
  r.scores->set(0, INT32_MAX);
  r.scores->set(2, -1);
  r.newTurnLetterIds = TextList{"112h", "97v"};
  r.lastTurnWords = "ЇЖАК, ЖАБА";
  r.names.emplace();
  r.names->set(2, "Zoë 🦊");
  r.names->set(0, "");
  r.avatarsId.emplace();
  r.avatarsId->set(0, 77);
  r.avatarsId->set(2, 6);
  r.noOpponent = 1;
  r.pointsToAdd = 42;
  r.skipCount = 2;
  r.noWordsTurnsCount = 5;
  r.winnerId = 3;
  r.gameEndedDate = "23.12.2026 04:05";
  r.hostFriendsGame = "true";
  r.inviteCode = -123456;
  r.justCompletedPlay = true;
  r.language = "ru";
  r.gameRulesType = "oneLine";
  // With joker cells present and no seats, hints or review, this record is encoded as version 2.
  // Tests that need a version 1 record reset this field first.
  r.jokerCells = std::vector<int32_t>{112, INT32_MIN, 0};
  return r;
}

ProgressData roundTrip(const ProgressData& in) {
  auto bytes = encodeRecord(in);
  // The text after << is evaluated just when the expectation fails, so error() is not asked on a
  // good result.
  EXPECT_TRUE(bytes.ok()) << bytes.error().message;
  auto out = decodeRecord(bytes.value());
  EXPECT_TRUE(out.ok()) << out.error().message;
  // A failed decode is already reported above. The new record merely lets the calling test go on
  // to its own comparison.
  return out.ok() ? out.value() : ProgressData{};
}

TEST(RecordCodec, FullRecordComesBackUnchanged) { EXPECT_EQ(roundTrip(fullRecord()), fullRecord()); }

TEST(RecordCodec, MapEntriesKeepTheirWrittenOrder) {
  const ProgressData back = roundTrip(fullRecord());
  ASSERT_TRUE(back.boardData && back.scores && back.tilesOnHands);
  // The order is read off the entries themselves, so this test does not depend on whether
  // comparing two maps takes order into account.
  EXPECT_EQ(back.boardData->begin()->first, 224);
  std::vector<int32_t> scoreKeys, rackKeys;
  for (const auto& [k, v] : *back.scores) scoreKeys.push_back(k);
  for (const auto& [k, v] : *back.tilesOnHands) rackKeys.push_back(k);
  EXPECT_EQ(scoreKeys, (std::vector<int32_t>{1, 0, 2}));
  EXPECT_EQ(rackKeys, (std::vector<int32_t>{2, 0, 1}));
}

// Each optional field absent and present-but-empty, against a full record and
// against a new one, so that neither state leaks into the other.
struct OptionalField {
  const char* name;
  std::function<void(ProgressData&)> clear;  // make it absent
  std::function<void(ProgressData&)> empty;  // present, nothing in it
};

// A new optional field belongs in this list: the test below runs once per entry and also uses the
// whole list to build its all-empty record. The list is built on the first call, so it is ready
// when the suite is instantiated.
const std::vector<OptionalField>& optionalFields() {
  static const std::vector<OptionalField> fields = {
      {"boardData", [](auto& r) { r.boardData.reset(); }, [](auto& r) { r.boardData.emplace(); }},
      {"LettersFeed", [](auto& r) { r.LettersFeed.reset(); }, [](auto& r) { r.LettersFeed.emplace(); }},
      {"tilesOnHands", [](auto& r) { r.tilesOnHands.reset(); }, [](auto& r) { r.tilesOnHands.emplace(); }},
      {"scores", [](auto& r) { r.scores.reset(); }, [](auto& r) { r.scores.emplace(); }},
      {"newTurnLetterIds", [](auto& r) { r.newTurnLetterIds.reset(); }, [](auto& r) { r.newTurnLetterIds.emplace(); }},
      {"lastTurnWords", [](auto& r) { r.lastTurnWords.reset(); }, [](auto& r) { r.lastTurnWords.emplace(); }},
      {"names", [](auto& r) { r.names.reset(); }, [](auto& r) { r.names.emplace(); }},
      {"avatarsId", [](auto& r) { r.avatarsId.reset(); }, [](auto& r) { r.avatarsId.emplace(); }},
      {"gameEndedDate", [](auto& r) { r.gameEndedDate.reset(); }, [](auto& r) { r.gameEndedDate.emplace(); }},
      {"hostFriendsGame", [](auto& r) { r.hostFriendsGame.reset(); }, [](auto& r) { r.hostFriendsGame.emplace(); }},
      {"language", [](auto& r) { r.language.reset(); }, [](auto& r) { r.language.emplace(); }},
      {"gameRulesType", [](auto& r) { r.gameRulesType.reset(); }, [](auto& r) { r.gameRulesType.emplace(); }},
      {"jokerCells", [](auto& r) { r.jokerCells.reset(); }, [](auto& r) { r.jokerCells.emplace(); }},
      {"seats", [](auto& r) { r.seats.reset(); }, [](auto& r) { r.seats.emplace(); }},
      {"hintsLeft", [](auto& r) { r.hintsLeft.reset(); }, [](auto& r) { r.hintsLeft.emplace(); }},
      {"review", [](auto& r) { r.review.reset(); }, [](auto& r) { r.review.emplace(); }},
  };
  return fields;
}

// GoogleTest finds this by argument type and prints the name for a parameter. Without it a failure
// would show the raw bytes of the struct.
void PrintTo(const OptionalField& f, std::ostream* os) { *os << f.name; }

class AbsentVersusEmpty : public ::testing::TestWithParam<OptionalField> {};

TEST_P(AbsentVersusEmpty, EachStateSurvivesTheRoundTrip) {
  const auto& field = GetParam();
  std::vector<std::pair<std::string, ProgressData>> cases;
  for (const ProgressData& base : {fullRecord(), ProgressData{}}) {
    ProgressData absent = base, empty = base;
    field.clear(absent);
    field.empty(empty);
    cases.emplace_back("absent", absent);
    cases.emplace_back("empty", empty);
    // Guards the test itself: if the two states compared equal, the round trips below could mix
    // them up and still pass.
    ASSERT_NE(absent, empty);
  }
  // Every optional present and empty, and the same with this one absent.
  ProgressData allEmpty;
  for (const auto& f : optionalFields()) f.empty(allEmpty);
  // Leaving out jokerCells here gives a version 3 record without joker cells, because the seats,
  // hints and review stay present. The other fields get a lone absent one between present
  // neighbours, where a misplaced presence byte would shift what follows.
  ProgressData allEmptyButThisAbsent = allEmpty;
  field.clear(allEmptyButThisAbsent);
  cases.emplace_back("all empty", allEmpty);
  cases.emplace_back("all empty, this absent", allEmptyButThisAbsent);
  for (const auto& [label, record] : cases) {
    EXPECT_EQ(roundTrip(record), record) << label;
  }
}

INSTANTIATE_TEST_SUITE_P(RecordCodec, AbsentVersusEmpty, ::testing::ValuesIn(optionalFields()),
                         [](const auto& info) { return std::string(info.param.name); });

// Random records of every shape: presence, sizes, values and key orders drawn
// from a seeded generator.
ProgressData randomRecord(std::mt19937& rng) {
  // Both ends are included, so pick(0, 2) gives 0, 1 or 2.
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  // Half of the draws are one of the two int32 extremes. The rest are small numbers around zero or
  // any 32-bit value.
  auto num = [&] {
    switch (pick(0, 3)) {
      case 0: return INT32_MIN;
      case 1: return INT32_MAX;
      case 2: return pick(-3, 3);
      default: return static_cast<int32_t>(rng());
    }
  };
  // Nine pieces, matching the index range 0 to 8 in text below; a piece added here needs that
  // range widened. The last one is a text holding a single zero byte, built by length because the
  // literal would end at that byte and give an empty text.
  static const std::vector<std::string> pieces = {"", "a", "Ж", "ї", "€", "🦊", "#skip#", ", ", std::string(1, '\0')};
  auto text = [&] {
    std::string s;
    for (int n = pick(0, 4); n > 0; --n) s += pieces[static_cast<std::size_t>(pick(0, 8))];
    return s;
  };
  auto list = [&] {
    TextList l(static_cast<std::size_t>(pick(0, 6)));
    for (auto& s : l) s = text();
    return l;
  };
  // True in two of three draws on average, so most shapes mix absent and present fields.
  auto present = [&] { return pick(0, 2) != 0; };
  auto fillMap = [&](auto& m, auto value) {
    m.emplace();
    // The same key can be drawn twice, most easily an extreme. The record then survives the trip
    // only if set keeps one entry per key, since the decoder refuses a repeated key. The order in
    // which the two arguments are drawn is up to the compiler, so one seed may give different
    // records on different builds.
    for (int n = pick(0, 6); n > 0; --n) m->set(num(), value());
  };
  ProgressData r;
  r.game_id = num();
  r.playersCount = num();
  r.youArePlayer = num();
  r.currentTurn = num();
  r.timeout = num();
  if (present()) fillMap(r.boardData, text);
  if (present()) r.LettersFeed = list();
  if (present()) fillMap(r.tilesOnHands, list);
  r.currentPlayer = num();
  if (present()) fillMap(r.scores, num);
  if (present()) r.newTurnLetterIds = list();
  if (present()) r.lastTurnWords = text();
  if (present()) fillMap(r.names, text);
  if (present()) fillMap(r.avatarsId, num);
  r.noOpponent = num();
  r.pointsToAdd = num();
  r.skipCount = num();
  r.noWordsTurnsCount = num();
  r.winnerId = num();
  if (present()) r.gameEndedDate = text();
  if (present()) r.hostFriendsGame = text();
  r.inviteCode = num();
  r.justCompletedPlay = present();
  if (present()) r.language = text();
  if (present()) r.gameRulesType = text();
  if (present()) {
    // Drawn with zero to four cells. An empty list has to come back as present, which version 1
    // could not express, so its presence alone decides the version.
    r.jokerCells.emplace(static_cast<std::size_t>(pick(0, 4)));
    for (auto& c : *r.jokerCells) c = num();
  }
  return r;
}

TEST(RecordCodec, RandomRecordsComeBackUnchanged) {
  // A fixed seed makes a failing record number repeatable with the same compiler and library. The
  // distributions are not specified to give the same numbers in others.
  std::mt19937 rng(20261223);
  for (int i = 0; i < 500; ++i) {
    const ProgressData r = randomRecord(rng);
    ASSERT_EQ(roundTrip(r), r) << "record " << i;
  }
}

// Seats, hints and the review came with version 3, which has the joker
// cells optional: a record with any of them is version 3 with or without
// jokers, one without them keeps its older version, and a version 3 body
// that holds none of them is not this record's one encoding.
TEST(RecordCodec, SeatsHintsAndReviewMakeVersionThree) {
  ProgressData base = fullRecord();
  base.jokerCells.reset();
  const auto version = [](const ProgressData& r) {
    const Bytes b = encodeRecord(r).value();
    // Bytes 0 to 3 are the magic, 4 and 5 the version with the low byte first.
    return b[4] | (b[5] << 8);
  };
  EXPECT_EQ(version(base), 1);
  ProgressData seats = base;
  // The empty text between the seats must stay in place, as dropping it would move weak from the
  // fourth seat to the third.
  seats.seats = TextList{"person", "strong", "", "weak"};
  ProgressData all = seats;
  all.jokerCells = std::vector<int32_t>{7};
  all.hintsLeft = std::vector<int32_t>{3, 0, -1};
  all.review = TextList{"1\tmove\t12\tCAT\t112:C;113:A;114:T\t20\tTACO\t112:T", ""};
  for (const ProgressData& r : {seats, all}) {
    EXPECT_EQ(version(r), 3);
    EXPECT_EQ(roundTrip(r), r);
  }
  Bytes v1AsThree = encodeRecord(base).value();
  v1AsThree[4] = 3;
  // Four zero bytes stand for joker cells, seats, hints and review. The body is then well formed
  // for version 3, and the refusal comes from the rule that such a record is written as version 1.
  for (int k = 0; k < 4; ++k) v1AsThree.push_back(0);  // every version 3 field absent
  EXPECT_EQ(decodeRecord(v1AsThree).error().code, CodecError::UnsupportedVersion);
}

// The joker cells came with version 2: a record without them is still
// written as version 1, byte for byte as before, and one with them as
// version 1 followed by the list.
TEST(RecordCodec, JokerCellsMakeVersionTwoAndOnlyThem) {
  ProgressData without = fullRecord();
  without.jokerCells.reset();
  ProgressData with = without;
  with.jokerCells = std::vector<int32_t>{113, 7};
  const Bytes v1 = encodeRecord(without).value();
  const Bytes v2 = encodeRecord(with).value();
  EXPECT_EQ(v1[4] | (v1[5] << 8), 1);
  EXPECT_EQ(v2[4] | (v2[5] << 8), 2);
  // Four bytes of count and two cells of four bytes each make 12. Version 2 has no presence byte
  // before the list, because the version number already says that it is there.
  ASSERT_EQ(v2.size(), v1.size() + 4 + 2 * 4);
  EXPECT_TRUE(std::equal(v1.begin() + 6, v1.end(), v2.begin() + 6)) << "version 1 fields unchanged";
  EXPECT_EQ(Bytes(v2.end() - 12, v2.end()), (Bytes{2, 0, 0, 0, 113, 0, 0, 0, 7, 0, 0, 0}));

  // Each version read with the other's body is refused, never misread.
  Bytes v1AsTwo = v1;
  // The version 1 body ends where version 2 expects the count, so the read runs out of bytes.
  v1AsTwo[4] = 2;
  EXPECT_EQ(decodeRecord(v1AsTwo).error().code, CodecError::Truncated);
  Bytes v2AsOne = v2;
  // Read as version 1, the record is complete before the list, and its 12 bytes are left over.
  v2AsOne[4] = 1;
  EXPECT_EQ(decodeRecord(v2AsOne).error().code, CodecError::TrailingBytes);
  Bytes hugeList = v2;
  // v2 is v1 plus the list, so the old size is the offset of the count's low byte. Three cells
  // need 12 bytes and 8 are there.
  hugeList[v1.size()] = 3;  // three cells, two follow
  EXPECT_EQ(decodeRecord(hugeList).error().code, CodecError::LengthOutOfRange);
}

// Byte offset where a field's encoding starts: the first byte that differs
// between a new record and one where only that field was changed.
std::size_t fieldStart(const std::function<void(ProgressData&)>& change) {
  // Works for version 1 fields. A change that raises the version, such as setting jokerCells,
  // would already differ at byte 4 in the header. For an optional field the result is its presence
  // byte, with the count or length starting one byte later.
  ProgressData changed;
  change(changed);
  const Bytes a = encodeRecord(ProgressData{}).value();
  const Bytes b = encodeRecord(changed).value();
  std::size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

void putU32(Bytes& bytes, std::size_t at, uint32_t v) {
  // Overwrites four bytes in place, low byte first: 1000 is 0x3E8 and becomes E8 03 00 00. The
  // caller must pass an offset with four bytes left.
  for (int k = 0; k < 4; ++k) bytes[at + static_cast<std::size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
}

// One damaged encoding and the reason it must be refused for. make runs inside the test, not while
// the suite is being registered.
struct BrokenInput {
  const char* name;
  std::function<Bytes()> make;
  CodecError expected;
};

Bytes encoded(const ProgressData& r) { return encodeRecord(r).value(); }

// Keeps the given order, which lets a test work out the byte offset of a particular entry.
ProgressData withScores(std::initializer_list<std::pair<int32_t, int32_t>> entries) {
  ProgressData r;
  r.scores.emplace();
  for (auto [k, v] : entries) r.scores->set(k, v);
  return r;
}

void PrintTo(const BrokenInput& b, std::ostream* os) { *os << b.name; }

ProgressData withAvatars(std::size_t entries) {
  ProgressData r;
  r.avatarsId.emplace();
  // Keys run from 0 upwards without repeats, and an entry takes 8 bytes: four for the key and four
  // for the value.
  for (std::size_t k = 0; k < entries; ++k) r.avatarsId->set(static_cast<int32_t>(k), 6);
  return r;
}

class BrokenInputs : public ::testing::TestWithParam<BrokenInput> {};

TEST_P(BrokenInputs, AreRefusedWithTheirReason) {
  const Bytes bytes = GetParam().make();
  auto result = decodeRecord(bytes);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().code, GetParam().expected) << result.error().message;
  // The offset may equal the size, as it must for empty input, where 0 is the only offset allowed.
  EXPECT_LE(result.error().offset, bytes.size());
  EXPECT_FALSE(result.error().message.empty());
}

// Most cases take a valid encoding and change one spot, so that the expected reason is the first
// thing the decoder can object to. A new field at the end of the layout would move the offsets
// that are counted back from b.size().
INSTANTIATE_TEST_SUITE_P(
    RecordCodec, BrokenInputs,
    ::testing::Values(BrokenInput{"Nothing", [] { return Bytes{}; }, CodecError::BadMagic},
                      BrokenInput{"HalfAMagic",
                                  [] {
                                    // Too short for the magic counts as a wrong magic, not as a
                                    // truncated record.
                                    return Bytes{'V', 'D'};
                                  },
                                  CodecError::BadMagic},
                      BrokenInput{"OtherMagic",
                                  [] {
                                    Bytes b = encoded(fullRecord());
                                    b[3] = 'X';
                                    return b;
                                  },
                                  CodecError::BadMagic},
                      BrokenInput{"NoVersion",
                                  [] {
                                    // The magic is whole here, but the version has one of its two
                                    // bytes, so this input is truncated.
                                    return Bytes{'V', 'D', 'R', 'C', 1};
                                  },
                                  CodecError::Truncated},
                      BrokenInput{"NextVersion",
                                  [] {
                                    Bytes b = encoded(fullRecord());
                                    // Changes the low byte of the version and leaves the body as
                                    // it was. Taking the number from the constant keeps this case
                                    // one ahead when the format grows.
                                    b[4] = kRecordFormatVersion + 1;
                                    return b;
                                  },
                                  CodecError::UnsupportedVersion},
                      BrokenInput{"VersionZero",
                                  [] {
                                    Bytes b = encoded(ProgressData{});
                                    b[4] = 0;
                                    return b;
                                  },
                                  CodecError::UnsupportedVersion},
                      BrokenInput{"TrailingByte",
                                  [] {
                                    Bytes b = encoded(fullRecord());
                                    b.push_back(0);
                                    return b;
                                  },
                                  CodecError::TrailingBytes},
                      BrokenInput{"TwoRecordsInARow",
                                  [] {
                                    Bytes b = encoded(ProgressData{});
                                    Bytes again = b;
                                    // Both halves are valid alone. The decoder must still refuse
                                    // them, since one input holds one record.
                                    b.insert(b.end(), again.begin(), again.end());
                                    return b;
                                  },
                                  CodecError::TrailingBytes},
                      BrokenInput{"PresenceByteTwo",
                                  [] {
                                    Bytes b = encoded(ProgressData{});
                                    // The byte at this offset is 0 for an absent board. Presence
                                    // bytes know 0 and 1, so 2 is refused instead of being taken
                                    // for true.
                                    b[fieldStart([](auto& r) { r.boardData.emplace(); })] = 2;
                                    return b;
                                  },
                                  CodecError::BadFlag},
                      BrokenInput{"FlagByteTwo",
                                  [] {
                                    Bytes b = encoded(ProgressData{});
                                    b[fieldStart([](auto& r) { r.justCompletedPlay = true; })] = 2;
                                    return b;
                                  },
                                  CodecError::BadFlag},
                      BrokenInput{"CountOfFourBillion",
                                  [] {
                                    ProgressData r;
                                    r.boardData.emplace();
                                    Bytes b = encoded(r);
                                    // The 1 skips the presence byte, so the count is overwritten.
                                    // The reason must be the count itself, not the missing entries
                                    // that a decoder would run into by trusting it.
                                    putU32(b, fieldStart([](auto& x) { x.boardData.emplace(); }) + 1, 0xFFFFFFFFu);
                                    return b;
                                  },
                                  CodecError::LengthOutOfRange},
                      BrokenInput{"ListCountBeyondTheEnd",
                                  [] {
                                    ProgressData r;
                                    r.LettersFeed = TextList{"a"};
                                    Bytes b = encoded(r);
                                    // 1000 texts need at least 4000 bytes; far fewer are left.
                                    putU32(b, fieldStart([](auto& x) { x.LettersFeed.emplace(); }) + 1, 1000);
                                    return b;
                                  },
                                  CodecError::LengthOutOfRange},
                      BrokenInput{"TextLengthBeyondTheEnd",
                                  [] {
                                    ProgressData r;
                                    r.gameRulesType = "fewWords";
                                    Bytes b = encoded(r);
                                    // The rules text is the last field of a version 1 record: its
                                    // 8 bytes end the encoding and the 4 bytes of its length stand
                                    // before them. A length of 9 asks for one byte more than is
                                    // left.
                                    putU32(b, b.size() - 8 - 4, 9);
                                    return b;
                                  },
                                  CodecError::LengthOutOfRange},
                      BrokenInput{"TextThatIsNotUtf8",
                                  [] {
                                    ProgressData r;
                                    r.gameRulesType = "ab";
                                    Bytes b = encoded(r);
                                    // The last two bytes are the text ab. Replacing them keeps the
                                    // length right, so the text's content is the one thing to
                                    // refuse.
                                    b[b.size() - 2] = 0xC0;  // overlong lead byte
                                    b[b.size() - 1] = 0xAF;
                                    return b;
                                  },
                                  CodecError::InvalidText},
                      BrokenInput{"SameKeyTwice",
                                  [] {
                                    Bytes b = encoded(withScores({{1, 5}, {2, 6}}));
                                    // From the start of the field: 1 presence byte, 4 bytes of
                                    // count and 8 bytes for the first entry lead to the second
                                    // key. Setting it to 1 repeats the first key.
                                    const std::size_t secondKey = fieldStart([](auto& r) { r.scores.emplace(); }) + 1 +
                                                                  4 + 8;
                                    putU32(b, secondKey, 1);
                                    return b;
                                  },
                                  CodecError::DuplicateKey},
                      BrokenInput{"MapBeyondTheCap",
                                  [] {
                                    // A well-formed map, one entry longer than any map may be.
                                    Bytes b = encoded(withAvatars(kMaxMapEntries));
                                    const std::size_t start = fieldStart([](auto& r) { r.avatarsId.emplace(); });
                                    // The count is raised by one and a matching entry is inserted
                                    // behind the last one, so the bytes add up and the cap is the
                                    // sole reason to refuse. The encoder would not write such a
                                    // map, so it is put together by hand.
                                    putU32(b, start + 1, kMaxMapEntries + 1);
                                    // Key -1 is not among the keys from 0 upwards, which rules out
                                    // a refusal as a duplicate.
                                    const Bytes extra{0xFF, 0xFF, 0xFF, 0xFF, 6, 0, 0, 0};  // key -1 -> 6
                                    b.insert(b.begin() + static_cast<std::ptrdiff_t>(start + 1 + 4 + 8 * kMaxMapEntries),
                                             extra.begin(), extra.end());
                                    return b;
                                  },
                                  CodecError::LengthOutOfRange}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RecordCodec, EveryCutOfAValidEncodingIsRefused) {
  const Bytes full = encoded(fullRecord());
  // Stops one short of the full size, so the longest prefix lacks just the last byte.
  for (std::size_t len = 0; len < full.size(); ++len) {
    auto result = decodeRecord(std::span(full).first(len));
    ASSERT_FALSE(result.ok()) << "prefix of " << len << " bytes decoded";
    const CodecError code = result.error().code;
    if (len < 4) {
      EXPECT_EQ(code, CodecError::BadMagic) << len;
    } else {
      // Which of the two comes up depends on the cut: inside a number the bytes run out, inside a
      // text or list the count before it no longer fits what is left.
      EXPECT_TRUE(code == CodecError::Truncated || code == CodecError::LengthOutOfRange)
          << len << ": " << codecErrorName(code);
    }
  }
}

TEST(RecordCodec, TextsThatAreNotUtf8AreNotEncoded) {
  const std::string bad = "\xD0";  // first half of a Cyrillic letter
  // One bad text in each kind of place: a map value, a list, a list inside a map and plain
  // optional texts. The lambdas reach into the optionals directly, so they need a record where
  // these fields are present.
  const std::vector<std::pair<const char*, std::function<void(ProgressData&)>>> cases = {
      {"board", [&](auto& r) { r.boardData->set(112, bad); }},
      {"feed", [&](auto& r) { r.LettersFeed->push_back(bad); }},
      {"rack",
       [&](auto& r) {
         r.tilesOnHands->set(1, {"A", bad});
       }},
      {"words", [&](auto& r) { r.lastTurnWords = bad; }},
      {"name", [&](auto& r) { r.names->set(0, bad); }},
      {"rules", [&](auto& r) { r.gameRulesType = bad; }},
  };
  for (const auto& [label, spoil] : cases) {
    ProgressData r = fullRecord();
    spoil(r);
    // The encoder has to refuse what the decoder would refuse, or a game could be saved and then
    // not be loaded.
    auto result = encodeRecord(r);
    ASSERT_FALSE(result.ok()) << label;
    EXPECT_EQ(result.error().code, CodecError::InvalidText) << label;
  }
}

TEST(RecordCodec, MapsUpToTheCapAreKeptAndLargerOnesRefused) {
  // The cap itself is still allowed. One entry more is TooLarge when encoding, while the decoder
  // reports such a count as LengthOutOfRange.
  EXPECT_EQ(roundTrip(withAvatars(kMaxMapEntries)), withAvatars(kMaxMapEntries));
  auto tooBig = encodeRecord(withAvatars(kMaxMapEntries + 1));
  ASSERT_FALSE(tooBig.ok());
  EXPECT_EQ(tooBig.error().code, CodecError::TooLarge);
}

// The committed corpus was written by an independent script that follows the
// documented layout; the codec must read those files and write them back
// byte for byte. A layout change that breaks existing saves fails here.
std::filesystem::path corpusDir() {
  // Goes two levels up from the directory the build passes in. That path must not end in a slash,
  // as the first parent_path would then remove just the slash.
  return std::filesystem::path(VERDANO_TEST_DATA).parent_path().parent_path() / "fuzz" / "corpus" / "record";
}

Bytes readFile(const std::filesystem::path& p) {
  // Binary mode keeps the bytes as they are; text mode would change line ends on Windows.
  std::ifstream in(p, std::ios::binary);
  // A missing file is reported here with its path and then read as empty. Tests that expect a
  // refusal therefore still fail instead of passing on the empty input.
  EXPECT_TRUE(in) << p;
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

TEST(RecordCodec, DocumentedLayoutFilesDecodeAndReencodeExactly) {
  for (const char* name : {"valid_new.bin", "valid_local_game.bin", "valid_internet_game.bin",
                           "valid_empty_collections.bin", "valid_jokers.bin"}) {
    // Comparing bytes with bytes also catches what a decoded record might hide, such as entries
    // put into another order or an empty field written as absent.
    const Bytes bytes = readFile(corpusDir() / name);
    auto decoded = decodeRecord(bytes);
    ASSERT_TRUE(decoded.ok()) << name << ": " << decoded.error().message;
    auto again = encodeRecord(decoded.value());
    ASSERT_TRUE(again.ok()) << name;
    EXPECT_EQ(again.value(), bytes) << name;
  }
}

TEST(RecordCodec, DocumentedLayoutFilesHoldTheirValues) {
  auto local = decodeRecord(readFile(corpusDir() / "valid_local_game.bin"));
  ASSERT_TRUE(local.ok());
  const ProgressData& l = local.value();
  ASSERT_TRUE(l.boardData && l.tilesOnHands && l.scores);
  EXPECT_EQ(l.boardData->size(), 225u);
  EXPECT_EQ(l.boardData->get(113), "І");
  // A free cell is stored as an empty text, which is why the map has all 225 entries.
  EXPECT_EQ(l.boardData->get(0), "");
  EXPECT_EQ(l.tilesOnHands->get(0), (TextList{"О", "*", "Н", "Я"}));
  EXPECT_EQ(l.currentPlayer, 2);
  EXPECT_EQ(l.lastTurnWords, "КІТ");
  EXPECT_FALSE(l.language.has_value());
  EXPECT_FALSE(l.jokerCells.has_value()) << "a version 1 file knows no jokers";

  auto jokers = decodeRecord(readFile(corpusDir() / "valid_jokers.bin"));
  ASSERT_TRUE(jokers.ok()) << jokers.error().message;
  EXPECT_EQ(jokers.value().jokerCells, (std::vector<int32_t>{113}));
  ProgressData same = jokers.value();
  // With the joker cells taken out, the version 2 file must equal the version 1 file field by
  // field, so both describe the same game.
  same.jokerCells.reset();
  EXPECT_EQ(same, l) << "the other fields as in the version 1 file";

  auto net = decodeRecord(readFile(corpusDir() / "valid_internet_game.bin"));
  ASSERT_TRUE(net.ok());
  const ProgressData& n = net.value();
  ASSERT_TRUE(n.scores && n.names);
  // Seat 1 was written before seat 0, and the decoded map must keep that order.
  EXPECT_EQ(n.scores->begin()->first, 1);
  EXPECT_EQ(n.scores->get(1), -15);
  EXPECT_EQ(n.scores->get(0), INT32_MAX);
  EXPECT_EQ(n.inviteCode, INT32_MIN);
  EXPECT_EQ(n.names->get(1), "Zoë 🦊");
  EXPECT_TRUE(n.justCompletedPlay);
  EXPECT_EQ(n.gameEndedDate, "23.12.2026 04:05");
}

TEST(RecordCodec, CommittedBrokenFilesAreRefused) {
  const std::vector<std::pair<const char*, CodecError>> cases = {
      {"bad_magic.bin", CodecError::BadMagic},     {"future_version.bin", CodecError::UnsupportedVersion},
      {"trailing.bin", CodecError::TrailingBytes}, {"huge_count.bin", CodecError::LengthOutOfRange},
      {"bad_utf8.bin", CodecError::InvalidText},   {"duplicate_key.bin", CodecError::DuplicateKey},
  };
  for (const auto& [name, code] : cases) {
    auto result = decodeRecord(readFile(corpusDir() / name));
    ASSERT_FALSE(result.ok()) << name;
    EXPECT_EQ(result.error().code, code) << name << ": " << result.error().message;
  }
  // Just the refusal is asked for here, since the reason depends on where the file was cut.
  EXPECT_FALSE(decodeRecord(readFile(corpusDir() / "truncated.bin")).ok());
}

}  // namespace
}  // namespace rules
