// Every request of the catalogue: its action and fields in order (the
// envelope that follows is the pipeline's, tested there).
#include <functional>
#include <optional>

#include "connection_fixture.h"

namespace net_test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;

// One row for each request variant. The name becomes the gtest suffix, so it must be unique and
// hold only letters, digits and underscores.
struct BuilderCase {
  const char* name;
  // May send several requests; the test compares the last one only.
  std::function<void(Connection&)> call;
  Fields expected;  // "action" first, then the action's own fields
};

// Uses WithParamInterface rather than TestWithParam, because the fixture already brings in
// testing::Test and a second copy of that base would be ambiguous.
class Builders : public ConnectionFixture, public ::testing::WithParamInterface<BuilderCase> {};

// The form's entries before the envelope's first key.
Fields ownFields(const Json& form) {
  Fields fields;
  for (const auto& [key, value] : form.items()) {
    // The cut works only because the form keeps its insertion order: own fields first, envelope
    // after. An own field added behind deviceModel would go unseen here.
    if (key == "deviceModel") break;
    // Reading a value that is not text throws, so this also checks that builders send numbers and
    // flags as strings: game 42 goes out as "42" and true as "true".
    fields.emplace_back(key, value.get<std::string>());
  }
  return fields;
}

TEST_P(Builders, SendTheActionAndItsFieldsInOrder) {
  connect();
  GetParam().call(*connection);
  // Stops the test when nothing was sent, since lastSent would have no message to read.
  ASSERT_FALSE(server().emitted.empty());
  EXPECT_EQ(ownFields(lastSent()), GetParam().expected);
}

// Several values are picked to show that arguments arrive unchanged: the code 0815 keeps its
// leading zero, -3 its sign, 2147483647 is the largest 32-bit signed number, and Cyrillic words
// keep their letters, case, commas and spaces.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, Builders,
    ::testing::Values(
        BuilderCase{"loadInfo_first",
                    [](Connection& c) { c.loadInfo(0); },
                    {{"action", "loadInfo"}, {"loadFirstTime", "true"}, {"rematchDeclinesAfter", "0"}}},
        BuilderCase{"loadInfo_ratings_loaded",
                    [](Connection& c) { c.loadInfo(1); },
                    {{"action", "loadInfo"},
                     {"ratingsLoaded", "true"},
                     {"loadFirstTime", "true"},
                     {"rematchDeclinesAfter", "0"}}},
        BuilderCase{"loadInfo_second_time",
                    [](Connection& c) {
                      // The first call uses up loadFirstTime. Only the second form is compared,
                      // and it must no longer hold that field, while rematchDeclinesAfter is still
                      // sent.
                      c.loadInfo(0);
                      c.loadInfo(0);
                    },
                    {{"action", "loadInfo"}, {"rematchDeclinesAfter", "0"}}},
        BuilderCase{"loadGame", [](Connection& c) { c.loadGame(42); }, {{"action", "loadGame"}, {"gameId", "42"}}},
        BuilderCase{"tryJoinGame",
                    [](Connection& c) { c.tryJoinGame("oneLine"); },
                    {{"action", "joinOrLoadGame"}, {"gameRulesType", "oneLine"}}},
        BuilderCase{"hostFriendsGame",
                    [](Connection& c) { c.hostFriendsGame("fewWords"); },
                    {{"action", "joinOrLoadGame"}, {"hostFriendsGame", "true"}, {"gameRulesType", "fewWords"}}},
        BuilderCase{"joinFriendsGame",
                    [](Connection& c) { c.joinFriendsGame("0815"); },
                    {{"action", "joinFriendsGame"}, {"code", "0815"}}},
        BuilderCase{
            "offerRematch", [](Connection& c) { c.offerRematch(41); }, {{"action", "offerRematch"}, {"gameId", "41"}}},
        BuilderCase{"acceptRematch",
                    [](Connection& c) { c.acceptRematch(41); },
                    {{"action", "acceptRematch"}, {"gameId", "41"}}},
        BuilderCase{"declineRematch",
                    [](Connection& c) { c.declineRematch(41); },
                    {{"action", "declineRematch"}, {"gameId", "41"}}},
        BuilderCase{"checkForChangedTurn",
                    [](Connection& c) { c.checkForChangedTurn(-3); },
                    {{"action", "checkForChangedTurn"}, {"gameId", "-3"}}},
        BuilderCase{"setPlayerName_new",
                    [](Connection& c) { c.setPlayerName("Оля", true); },
                    {{"action", "setPlayerName"}, {"playerName", "Оля"}, {"newPlayer", "true"}}},
        BuilderCase{"setPlayerName_change",
                    [](Connection& c) { c.setPlayerName("Bob", false); },
                    {{"action", "setPlayerName"}, {"playerName", "Bob"}}},
        BuilderCase{"setPlayerAvatar",
                    [](Connection& c) { c.setPlayerAvatar(77); },
                    {{"action", "setPlayerAvatar"}, {"avatarIndex", "77"}}},
        BuilderCase{
            "getTimeLine", [](Connection& c) { c.getTimeLine(5); }, {{"action", "getTimeLine"}, {"gameId", "5"}}},
        BuilderCase{"getPlayerStats",
                    [](Connection& c) { c.getPlayerStats(2147483647); },
                    {{"action", "getPlayerStats"}, {"playerId", "2147483647"}}},
        BuilderCase{
            "readAllHistoryItems", [](Connection& c) { c.readAllHistoryItems(); }, {{"action", "readAllHistoryItems"}}},
        BuilderCase{"sendProposal",
                    [](Connection& c) { c.sendProposal("кіт, пес"); },
                    {{"action", "sendProposal"}, {"proposal", "кіт, пес"}}},
        BuilderCase{"sendChatMessage",
                    [](Connection& c) { c.sendChatMessage(8, 2, "hi"); },
                    {{"action", "sendChatMessage"}, {"gameId", "8"}, {"player", "2"}, {"message", "hi"}}},
        BuilderCase{"getChatMessages",
                    [](Connection& c) { c.getChatMessages(8, 1, 30); },
                    {{"action", "getChatMessages"}, {"gameId", "8"}, {"iAmPlayer", "1"}, {"lastMessageId", "30"}}},
        BuilderCase{"readChatMessages",
                    [](Connection& c) { c.readChatMessages(8, 1); },
                    {{"action", "readChatMessages"}, {"gameId", "8"}, {"iAmPlayer", "1"}}},
        BuilderCase{"checkWords",
                    [](Connection& c) { c.checkWords("КІТ,ПЕС"); },
                    {{"action", "checkWords"}, {"words", "КІТ,ПЕС"}}},
        BuilderCase{"getBoardMeanings",
                    [](Connection& c) { c.getBoardMeanings(8, "112h,97v"); },
                    {{"action", "getBoardMeanings"}, {"gameId", "8"}, {"lastTurnWords", "112h,97v"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionFixture, LoadInfoSendsThePushIdentifierWhenThereIsOne) {
  struct Push : platform::Push {
    bool launch(const std::string&, std::string&) override { return true; }
    std::string userId() const override { return "push-1"; }
  } push;
  // The push service and its scope are put in place before build and connect, so the connection
  // under test works with them from its start.
  services.push = &push;
  platform::ServicesScope withPush(services);
  build();
  connect();
  connection->loadInfo(0);
  EXPECT_EQ(lastSent()["oneSignalUserId"], "push-1");
  // The identifier is also kept on the connection, not only written into the form.
  EXPECT_EQ(connection->oneSignalUserId, "push-1");
}

class SaveForm : public ConnectionFixture {
 protected:
  // A two-player record whose maps are filled against the order they are sent in: cells from 224
  // down to 0, racks and scores with key 1 before key 0. A builder that just walked the maps would
  // fail the order test. Tests change single fields of the returned copy.
  static rules::ProgressData record() {
    rules::ProgressData p;
    p.game_id = 0;
    p.playersCount = 2;
    p.currentTurn = 6;
    rules::OrderedMap<std::int32_t, std::string> board;
    for (int n = 224; n >= 0; --n) board.appendNew(n, n == 112 ? "К" : n == 113 ? "І" : "");
    p.boardData = board;
    // The empty entry in the middle must survive joining: the form holds "А,,Б", not "А,Б".
    p.LettersFeed = rules::TextList{"А", "", "Б"};
    p.newTurnLetterIds = rules::TextList{"112h"};
    rules::OrderedMap<std::int32_t, rules::TextList> racks;
    racks.appendNew(1, {"В", "Г"});
    racks.appendNew(0, {"Д"});
    p.tilesOnHands = racks;
    p.currentPlayer = 2;
    p.lastTurnWords = "112h";
    p.pointsToAdd = 14;
    p.skipCount = 1;
    // A zero count is still sent, as "0", and not taken for a missing value.
    p.noWordsTurnsCount = 0;
    // This field goes out under the shorter key hostFriend, unlike the key hostFriendsGame that
    // the hostFriendsGame request uses.
    p.hostFriendsGame = "true";
    p.gameRulesType = "oneLine";
    rules::OrderedMap<std::int32_t, std::int32_t> scores;
    scores.appendNew(1, 30);
    scores.appendNew(0, 44);
    p.scores = scores;
    p.names = rules::OrderedMap<std::int32_t, std::string>{};
    return p;
  }
  // Sends the record over a connected socket and returns the saveGame form's own fields, cut off
  // before the envelope.
  Fields save(const rules::ProgressData& p) {
    connect();
    connection->saveProgress(p);
    return ownFields(lastSent());
  }
};

TEST_F(SaveForm, HoldsEveryFieldInItsOrder) {
  auto p = record();
  p.justCompletedPlay = true;
  // automaticCurrentTurn is expected although record() sets no such member; it follows currentTurn
  // directly.
  Fields expected{{"action", "saveGame"},
                  {"game_id", "0"},
                  {"playersCount", "2"},
                  {"currentTurn", "6"},
                  {"automaticCurrentTurn", "true"}};
  // Each of the 225 cells has its own field, empty ones included: boardCell_0 holds "",
  // boardCell_112 "К" and boardCell_113 "І".
  for (int n = 0; n < 225; ++n) {
    expected.emplace_back("boardCell_" + std::to_string(n), n == 112 ? "К" : n == 113 ? "І" : "");
  }
  const Fields tail{{"lettersFeed", "А,,Б"},      {"newLettersIds", "112h"},
                    {"tilesOnHands_0", "Д"},      {"tilesOnHands_1", "В,Г"},
                    {"currentPlayer", "2"},       {"lastTurnWords", "112h"},
                    {"pointsToAdd", "14"},        {"skipCount", "1"},
                    {"noWordsTurnsCount", "0"},   {"hostFriend", "true"},
                    {"gameRulesType", "oneLine"}, {"justCompletedPlay", "true"},
                    {"scores_0", "44"},           {"scores_1", "30"}};
  expected.insert(expected.end(), tail.begin(), tail.end());
  // Comparing vectors checks order and length too, so a moved, doubled or extra field fails as
  // well as a wrong value.
  EXPECT_EQ(save(p), expected);
}

// The joker cells go last, comma-joined; a record that does not know them
// sends no member, one without jokers an empty one.
TEST_F(SaveForm, SendsTheJokerCellsTheRecordKnows) {
  // A null text means that no jokerCells field may appear at all, which differs from an empty
  // text, where the field must be there. The last case also shows that cells keep the record's
  // order: 113 stays before 7.
  const std::pair<std::optional<std::vector<std::int32_t>>, const char*> cases[] = {
      {std::nullopt, nullptr}, {std::vector<std::int32_t>{}, ""}, {std::vector<std::int32_t>{113, 7}, "113,7"}};
  for (const auto& [cells, text] : cases) {
    auto p = record();
    p.jokerCells = cells;
    const Fields fields = save(p);
    const auto it = std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f.first == "jokerCells"; });
    if (!text) {
      EXPECT_EQ(it, fields.end());
      continue;
    }
    // Guards the dereference below; the text tells which case failed.
    ASSERT_NE(it, fields.end()) << text;
    EXPECT_EQ(it->second, text);
    EXPECT_EQ(it, fields.end() - 1) << "after the scores";
  }
}

TEST_F(SaveForm, LeavesOutJustCompletedPlayWhenNotSetAndSendsNoNamesOrAvatars) {
  const Fields fields = save(record());
  int cells = 0;
  for (const auto& [key, value] : fields) {
    EXPECT_NE(key, "justCompletedPlay");
    // Searches the whole key, so a key such as player1_name would be caught as well as one that
    // starts with "name".
    EXPECT_EQ(key.find("name"), std::string::npos);
    EXPECT_EQ(key.find("avatar"), std::string::npos);
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (key.rfind("boardCell_", 0) == 0) ++cells;
  }
  EXPECT_EQ(cells, 225);
}

TEST_F(SaveForm, SparseOrMissingBoardStillGivesAllCells) {
  auto p = record();
  // Leaves a board that knows cell 224 alone, so the form has to supply the other 224 cells
  // itself.
  p.boardData = rules::OrderedMap<std::int32_t, std::string>{};
  p.boardData->appendNew(224, "Я");
  p.boardData->appendNew(999, "X");  // not a cell: not sent
  Fields fields = save(p);
  EXPECT_EQ(
      std::count_if(fields.begin(), fields.end(), [](const auto& f) { return f.first.rfind("boardCell_", 0) == 0; }),
      225);
  EXPECT_EQ(std::find(fields.begin(), fields.end(), std::pair<std::string, std::string>("boardCell_224", "Я")) !=
                fields.end(),
            true);
  // Looks at values, not keys, so the text of entry 999 may not turn up under another name either.
  EXPECT_EQ(std::find_if(fields.begin(), fields.end(), [](const auto& f) { return f.second == "X"; }), fields.end());
}

}  // namespace
}  // namespace net_test
