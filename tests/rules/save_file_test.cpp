/*
 * Builds, damages, loads, overwrites and removes save files, and checks that a problem costs
 * neither the earlier save nor a clear answer about what went wrong. A fixture gives its tests a
 * fresh directory, where files are put either through the save code or as raw bytes; the tests
 * then compare the returned status, the loaded record and the directory listing. Two parameterized
 * suites cover the failures: one puts something unusable at the save path, the other makes one
 * step of a write fail. Expected file bytes are framed with a checksum routine kept in the test,
 * so the save code is not measured against itself.
 */
#include "rules/save_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace rules {
namespace {

namespace fs = std::filesystem;

// Fills fields of many kinds, so that one lost on the way to disk and back breaks the equality
// checks. Only the score varies, which tells a test which of two writes it is reading.
ProgressData gameRecord(int32_t score) {
  ProgressData r;
  r.playersCount = 2;
  r.boardData.emplace();
  // All 225 cells get an entry, blank ones an empty string; 112 is the middle of 0 to 224. The
  // Cyrillic letter takes more than one byte in UTF-8.
  for (int32_t cell = 0; cell < 225; ++cell) r.boardData->set(cell, cell == 112 ? "Ж" : "");
  r.LettersFeed = TextList{"А", "Б"};
  r.tilesOnHands.emplace();
  r.tilesOnHands->set(0, {"*", "В"});
  // The second rack is present but empty, so an empty list makes the round trip too.
  r.tilesOnHands->set(1, {});
  r.currentPlayer = 2;
  r.scores.emplace();
  r.scores->set(0, score);
  r.scores->set(1, 0);
  r.newTurnLetterIds = TextList{"112h"};
  r.lastTurnWords = "#skip#";
  r.hostFriendsGame = "false";
  r.gameRulesType = "fewWords";
  return r;
}

// The members are public because the lambdas in the UnreadableCase values call writeRaw from
// outside the class.
class SaveFileTest : public ::testing::Test {
 public:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "verdano-save-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer; afterwards
    // pattern holds the real directory name.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    file_ = dir_ / "lexorn_ru.dat";
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Goes around the save code: no checksum is added and no temporary file is used, and a file
  // already at p is replaced whole.
  void writeRaw(const fs::path& p, const Bytes& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // A file that cannot be opened reads as no bytes, the same as an empty one.
  Bytes readRaw(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // Lists directories as well as files. A set makes the comparison independent of the order in
  // which the file system returns names.
  std::set<std::string> filesInDir() {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
    return names;
  }

  fs::path dir_;
  // Only the path is set up; nothing exists there until a test puts it there.
  fs::path file_;
};

// "ua" has the bare name, and other accepted codes add a suffix, "de" included. A refused code
// gives no name at all instead of a cleaned-up one.
TEST(SaveFileName, FollowsTheLanguage) {
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"ua", "lexorn.dat"},
      {"ru", "lexorn_ru.dat"},
      {"en", "lexorn_en.dat"},
      {"de", "lexorn_de.dat"},
      // Codes that would leave the data directory or make odd names.
      {"", std::nullopt},
      {"../ru", std::nullopt},
      {"r/u", std::nullopt},
      {"RU", std::nullopt},
      {"ru.", std::nullopt},
      {"abcdefghi", std::nullopt},
      {std::string("r\0u", 3), std::nullopt},
  };
  for (const auto& [language, expected] : cases) {
    // PrintToString quotes and escapes the code, so the empty one and the one with a zero byte
    // inside can be told apart in a failure message.
    EXPECT_EQ(localSaveFileName(language), expected) << ::testing::PrintToString(language);
  }
  EXPECT_EQ(localSavePath("/data/app", "ua"), fs::path("/data/app/lexorn.dat"));
  EXPECT_EQ(localSavePath("/data/app", "x/"), std::nullopt);
}

TEST_F(SaveFileTest, WrittenRecordLoadsBackWhole) {
  ASSERT_TRUE(writeLocalProgress(file_, gameRecord(10)).ok);
  const LoadOutcome loaded = loadLocalProgress(file_);
  EXPECT_EQ(loaded.status, LoadStatus::Loaded) << loaded.reason;
  EXPECT_TRUE(loaded.reason.empty());
  EXPECT_EQ(loaded.record, gameRecord(10));
  // The listing shows that the temporary file of a successful write is gone as well.
  EXPECT_EQ(filesInDir(), std::set<std::string>{"lexorn_ru.dat"});
}

// Both saves are written before either is read, so if they shared a path the first check would
// find score 2 instead of 1.
TEST_F(SaveFileTest, EachLanguageKeepsItsOwnSave) {
  const fs::path ua = *localSavePath(dir_, "ua");
  const fs::path ru = *localSavePath(dir_, "ru");
  ASSERT_TRUE(writeLocalProgress(ua, gameRecord(1)).ok);
  ASSERT_TRUE(writeLocalProgress(ru, gameRecord(2)).ok);
  EXPECT_EQ(loadLocalProgress(ua).record, gameRecord(1));
  EXPECT_EQ(loadLocalProgress(ru).record, gameRecord(2));
  EXPECT_EQ(loadLocalProgress(*localSavePath(dir_, "en")).status, LoadStatus::Missing);
}

// Whatever lies at the save path, loading gives an empty record and a reason.
struct UnreadableCase {
  const char* name;
  // Puts the bad thing at the given path; it receives the fixture in order to use writeRaw.
  std::function<void(SaveFileTest&, const fs::path&)> prepare;
  LoadStatus expected;
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

class UnreadableSaves : public SaveFileTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableSaves, LoadAsAnEmptyRecord) {
  GetParam().prepare(*this, file_);
  const LoadOutcome loaded = loadLocalProgress(file_);
  EXPECT_EQ(loaded.status, GetParam().expected) << loaded.reason;
  EXPECT_FALSE(loaded.reason.empty());
  // The record must equal a default one, so nothing half decoded from a damaged file reaches the
  // caller.
  EXPECT_EQ(loaded.record, ProgressData{});
  EXPECT_FALSE(loaded.record.hasBoard());
}

// A good file held in memory, for the cases that damage it before it is written.
Bytes validFileBytes() { return saveFileBytes(gameRecord(10)).value(); }

// Bitwise CRC-32 (the zlib one), written apart from the table form in the code.
uint32_t referenceCrc32(const Bytes& bytes) {
  uint32_t c = 0xFFFFFFFFu;
  for (uint8_t x : bytes) {
    c ^= x;
    // Handles one bit per round, lowest first: when the bit shifted out is 1, the reversed
    // polynomial is folded in.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// body followed by its checksum, as a save file frames a record.
Bytes framed(Bytes body) {
  // The sum is taken before the loop, because the loop makes body longer.
  const uint32_t c = referenceCrc32(body);
  // The low byte goes first: a sum of 0xCBF43926 is appended as 26 39 F4 CB.
  for (int s = 0; s < 32; s += 8) body.push_back(static_cast<uint8_t>(c >> s));
  return body;
}

TEST(SaveFileBytes, AreTheEncodedRecordFramedByItsCrc32) {
  const Bytes check{'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  // The reference routine is proved first, and an assertion stops the test if it is wrong, since
  // the comparisons below would then mean nothing.
  ASSERT_EQ(referenceCrc32(check), 0xCBF43926u);  // the published check value
  for (const ProgressData& r : {ProgressData{}, gameRecord(10)}) {
    EXPECT_EQ(saveFileBytes(r).value(), framed(encodeRecord(r).value()));
  }
}

// The last argument turns each case's name into part of a test name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    SaveFile, UnreadableSaves,
    ::testing::Values(
        UnreadableCase{"Missing", [](auto&, const fs::path&) {}, LoadStatus::Missing},
        UnreadableCase{"Empty", [](auto& t, const fs::path& p) { t.writeRaw(p, {}); }, LoadStatus::Empty},
        UnreadableCase{"Garbage",
                       [](auto& t, const fs::path& p) {
                         // Eight bytes are long enough to hold a four-byte checksum, so length
                         // alone does not rule this file out.
                         t.writeRaw(p, Bytes{'h', 'e', 'l', 'l', 'o', '!', 0, 1});
                       },
                       LoadStatus::Corrupt},
        UnreadableCase{"ShorterThanAChecksum",
                       [](auto& t, const fs::path& p) {
                         t.writeRaw(p, Bytes{1, 2});
                       },
                       LoadStatus::Corrupt},
        UnreadableCase{"CutShort",
                       [](auto& t, const fs::path& p) {
                         Bytes b = validFileBytes();
                         // The cut takes the checksum away with the tail, so the last four bytes
                         // left are record data.
                         b.resize(b.size() / 2);
                         t.writeRaw(p, b);
                       },
                       LoadStatus::Corrupt},
        UnreadableCase{"OneBitFlipped",
                       [](auto& t, const fs::path& p) {
                         Bytes b = validFileBytes();
                         // The length stays the same and one bit changes, which a CRC-32 always
                         // detects.
                         b[b.size() / 2] ^= 0x04;
                         t.writeRaw(p, b);
                       },
                       LoadStatus::Corrupt},
        UnreadableCase{"RecordWithoutChecksum",
                       [](auto& t, const fs::path& p) { t.writeRaw(p, encodeRecord(gameRecord(10)).value()); },
                       LoadStatus::Corrupt},
        UnreadableCase{"ChecksumRightButNotARecord",
                       [](auto& t, const fs::path& p) {
                         // framed() gives these bytes a matching checksum, so the refusal has to
                         // come from decoding the record.
                         t.writeRaw(p, framed(Bytes{'V', 'D', 'R', 'C', 9, 0}));
                       },
                       LoadStatus::Corrupt},
        UnreadableCase{"AtTheSizeCapIsStillRead",
                       [](auto& t, const fs::path& p) { t.writeRaw(p, Bytes(kMaxSaveFileBytes, 0)); },
                       LoadStatus::Corrupt},
        UnreadableCase{"TooLarge", [](auto& t, const fs::path& p) { t.writeRaw(p, Bytes(kMaxSaveFileBytes + 1, 0)); },
                       LoadStatus::Unreadable},
        UnreadableCase{"ADirectory", [](auto&, const fs::path& p) { fs::create_directory(p); }, LoadStatus::Unreadable}),
    [](const auto& info) { return std::string(info.param.name); });

// A write that fails at any step leaves the earlier save as it was and no
// temporary file behind.
class FailedWrites : public SaveFileTest, public ::testing::WithParamInterface<WriteStep> {};

TEST_P(FailedWrites, LeaveTheEarlierSaveIntact) {
  ASSERT_TRUE(writeLocalProgress(file_, gameRecord(10)).ok);
  const Bytes before = readRaw(file_);
  const WriteStep failing = GetParam();
  // The hook is asked about a step and answers false to make that step fail; the others go ahead.
  const WriteOutcome out = writeLocalProgress(file_, gameRecord(99), [&](WriteStep s) { return s != failing; });
  EXPECT_FALSE(out.ok);
  EXPECT_FALSE(out.error.empty());
  // Comparing raw bytes is stricter than loading: even a rewrite with equal contents but another
  // encoding would show.
  EXPECT_EQ(readRaw(file_), before);
  EXPECT_EQ(loadLocalProgress(file_).record, gameRecord(10));
  EXPECT_EQ(filesInDir(), std::set<std::string>{"lexorn_ru.dat"});
}

// The steps are listed by hand, so a step added to WriteStep is tested only once it is added here.
INSTANTIATE_TEST_SUITE_P(SaveFile, FailedWrites,
                         ::testing::Values(WriteStep::CreateTemp, WriteStep::WriteBytes, WriteStep::Sync,
                                           WriteStep::Rename));

// No hook is passed here, so the failures come from the operating system.
TEST_F(SaveFileTest, RealFileSystemFailuresAreReported) {
  // No such directory: nothing can be created.
  const WriteOutcome noDir = writeLocalProgress(dir_ / "absent" / "lexorn.dat", gameRecord(1));
  EXPECT_FALSE(noDir.ok);
  EXPECT_FALSE(noDir.error.empty());
  // A directory stands where the file should go: the rename fails and the
  // temporary file is cleaned away.
  fs::create_directory(file_);
  const WriteOutcome overDir = writeLocalProgress(file_, gameRecord(1));
  EXPECT_FALSE(overDir.ok);
  EXPECT_TRUE(fs::is_directory(file_));
  EXPECT_EQ(filesInDir(), std::set<std::string>{"lexorn_ru.dat"});
}

TEST_F(SaveFileTest, RecordThatCannotBeEncodedIsNotWritten) {
  ASSERT_TRUE(writeLocalProgress(file_, gameRecord(10)).ok);
  ProgressData bad = gameRecord(20);
  // The byte 0xFF never occurs in valid UTF-8, so encoding this record fails.
  bad.lastTurnWords = "\xFF";
  const WriteOutcome out = writeLocalProgress(file_, bad);
  EXPECT_FALSE(out.ok);
  EXPECT_NE(out.error.find("UTF-8"), std::string::npos) << out.error;
  EXPECT_EQ(loadLocalProgress(file_).record, gameRecord(10));
}

TEST_F(SaveFileTest, TempFilesOfInterruptedWritesAreIgnoredThenSweptAway) {
  ASSERT_TRUE(writeLocalProgress(file_, gameRecord(10)).ok);
  // Left over by a crash mid-write: half a record, for this save and another.
  const Bytes whole = validFileBytes();
  // The file must be at least 40 bytes long, as the iterators are not checked against its end.
  const Bytes half(whole.begin(), whole.begin() + 40);
  // The part before ".tmp-" names the save a leftover belongs to: this one is file_'s, the next
  // belongs to lexorn.dat.
  writeRaw(dir_ / "lexorn_ru.dat.tmp-Ab12Cd", half);
  writeRaw(dir_ / "lexorn.dat.tmp-Zz99Yy", half);
  // Loading comes before the next write, so the leftovers are still there and must not be picked
  // up.
  EXPECT_EQ(loadLocalProgress(file_).record, gameRecord(10));

  ASSERT_TRUE(writeLocalProgress(file_, gameRecord(11)).ok);
  EXPECT_EQ(loadLocalProgress(file_).record, gameRecord(11));
  // Only this save's leftovers go; the other language's are not ours to touch.
  EXPECT_EQ(filesInDir(), (std::set<std::string>{"lexorn.dat.tmp-Zz99Yy", "lexorn_ru.dat"}));
}

// Removing does not delete the file: afterwards it loads normally, as Loaded and not Missing, with
// a record that has no board.
TEST_F(SaveFileTest, RemoveReplacesAnExistingSaveByAnEmptyRecord) {
  ASSERT_TRUE(writeLocalProgress(file_, gameRecord(10)).ok);
  const RemoveOutcome removed = removeLocalProgress(file_);
  EXPECT_EQ(removed.status, RemoveStatus::Replaced) << removed.error;
  ASSERT_TRUE(fs::exists(file_));
  const LoadOutcome loaded = loadLocalProgress(file_);
  EXPECT_EQ(loaded.status, LoadStatus::Loaded);
  EXPECT_EQ(loaded.record, ProgressData{});
  EXPECT_FALSE(loaded.record.hasBoard());
}

TEST_F(SaveFileTest, RemoveOfAMissingSaveDoesNothing) {
  const RemoveOutcome removed = removeLocalProgress(file_);
  EXPECT_EQ(removed.status, RemoveStatus::NoFile);
  // The empty record is written only over an existing save; here no file may appear.
  EXPECT_TRUE(filesInDir().empty());
}

TEST_F(SaveFileTest, FailedRemoveKeepsTheGame) {
  ASSERT_TRUE(writeLocalProgress(file_, gameRecord(10)).ok);
  // Removal goes through the same steps as a write, so refusing the rename must leave the old game
  // in place.
  const RemoveOutcome removed = removeLocalProgress(file_, [](WriteStep s) { return s != WriteStep::Rename; });
  EXPECT_EQ(removed.status, RemoveStatus::Failed);
  EXPECT_FALSE(removed.error.empty());
  EXPECT_EQ(loadLocalProgress(file_).record, gameRecord(10));
}

// The old contents need not be readable for a removal to succeed.
TEST_F(SaveFileTest, RemoveRepairsAnUnreadableSave) {
  writeRaw(file_, Bytes{'j', 'u', 'n', 'k'});
  EXPECT_EQ(removeLocalProgress(file_).status, RemoveStatus::Replaced);
  EXPECT_EQ(loadLocalProgress(file_).status, LoadStatus::Loaded);
}

}  // namespace
}  // namespace rules
