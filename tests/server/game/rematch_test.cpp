// Rematch offers between the two players of a finished game: offered,
// hosted, listed in the addressee's menu, accepted or declined, repeated,
// crossing, expiring, and refused to anyone else.
#include "rules/game_engine.h"
#include "rules/random_source.h"
#include "service_fixture.h"

namespace game_test {
namespace {

namespace st = server::storage;

class Rematch : public ServiceTest {
 protected:
  // Ann (host) and Bob (guest) finish a game: Bob gives up on his first turn.
  st::Id finishedGame() {
    played_ = playGame("fewWords", 7);
    second_ = playGame("fewWords", 11);
    auto words = played_.words;
    words.insert(words.end(), second_.words.begin(), second_.words.end());
    allowWords(words);
    annId_ = newPlayer("host", "Ann");
    bobId_ = newPlayer("guest", "Bob");
    newPlayer("stranger", "Eve");
    const auto id = playUpTo(played_, 1, "host", "guest");
    auto before = played_.game.records[1];
    rules::SeededRandom random(1);
    rules::GameEngine engine(rules::GameKind::Internet, "en", random);
    before.youArePlayer = 2;
    EXPECT_TRUE(engine.StartGame(before).problem.ok());
    const auto gaveUp = engine.GiveUp();
    EXPECT_TRUE(gaveUp.record);
    EXPECT_EQ(send("guest", saveForm(*gaveUp.record, id))["game"], "end");
    return id;
  }
  Json act(const std::string& device, const std::string& action, st::Id finished) {
    return send(device, {{"action", action}, {"gameId", std::to_string(finished)}});
  }
  // The offerer's first turn of the friend game the offer hosts.
  Json hostRematch(const std::string& device, st::Id finished) {
    auto record = second_.game.records[1];
    record.hostFriendsGame = "true";
    Json form = saveForm(record, 0);
    form["rematchOf"] = std::to_string(finished);
    return send(device, form);
  }
  Json menu(const std::string& device, std::int64_t declinesAfter = 0) {
    return send(
        device,
        {{"action", "loadInfo"}, {"ratingsLoaded", "true"}, {"rematchDeclinesAfter", std::to_string(declinesAfter)}});
  }
  PlayedGame played_, second_;
  st::Id annId_ = 0, bobId_ = 0;
};

TEST_F(Rematch, AnOfferHostsAFriendGameThatTheOpponentSeesInHisMenuAndJoinsByAccepting) {
  const auto finished = finishedGame();
  const Json offered = act("host", "offerRematch", finished);
  ASSERT_EQ(offered.value("result", ""), "offered") << offered.dump();
  EXPECT_EQ(offered["rematchGameId"], 0);
  EXPECT_EQ(offered["language"], "en");
  EXPECT_EQ(offered["gameRulesType"], "fewWords");
  EXPECT_EQ(offered["opponentName"], "Bob");
  EXPECT_EQ(offered["host_friend_game"], "true");
  EXPECT_EQ(offered["player1_name"], "Ann");
  // Nothing to join before Ann's first move: Bob's menu lists no offer yet.
  // (Bob's device registers for push notices with it.)
  EXPECT_TRUE(send("guest", {{"action", "loadInfo"}, {"oneSignalUserId", "bob-push-0001"}})["rematchOffers"].empty());
  EXPECT_EQ(act("host", "offerRematch", finished)["result"], "offered") << "asking again changes nothing";

  const Json created = hostRematch("host", finished);
  ASSERT_EQ(created.value("game", ""), "new") << created.dump();
  const auto rematchId = created["game_id"].get<st::Id>();
  EXPECT_GT(created["invite_code"].get<std::int64_t>(), 0);
  // Bob's device is told at once.
  const auto notices = storage_->pushOutbox().noticesOf(bobId_);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, "rematch");
  EXPECT_EQ(notices[0].gameId, 0) << "the tap opens the menu, where the invitation is";
  EXPECT_EQ(notices[0].ref, finished);
  EXPECT_NE(notices[0].payload.find("Ann offers you a rematch."), std::string::npos) << notices[0].payload;

  // Bob was away meanwhile: his next menu has the invitation.
  const Json bobMenu = menu("guest");
  ASSERT_EQ(bobMenu["rematchOffers"].size(), 1u) << bobMenu.dump();
  const Json& invitation = bobMenu["rematchOffers"][0];
  EXPECT_EQ(invitation["gameId"], finished);
  EXPECT_EQ(invitation["rematchGameId"], rematchId);
  EXPECT_EQ(invitation["playerName"], "Ann");
  EXPECT_EQ(invitation["playerId"], annId_);
  EXPECT_EQ(invitation["language"], "en");
  EXPECT_EQ(invitation["gameRulesType"], "fewWords");
  EXPECT_EQ(invitation["timeout"], settings_.turnSeconds);
  EXPECT_TRUE(menu("host")["rematchOffers"].empty()) << "the offerer is not invited to his own game";
  // Offering again now points Ann at the game she made.
  EXPECT_EQ(act("host", "offerRematch", finished)["rematchGameId"], rematchId);
  // Bob offering at the same time learns of Ann's offer and its game.
  const Json crossed = act("guest", "offerRematch", finished);
  EXPECT_EQ(crossed["result"], "offeredToYou");
  EXPECT_EQ(crossed["rematchGameId"], rematchId);

  const auto hostPoll = [&] {
    return send("host", {{"action", "checkForChangedTurn"}, {"gameId", std::to_string(rematchId)}});
  };
  EXPECT_EQ(hostPoll()["seatTaken"], false);
  const Json accepted = act("guest", "acceptRematch", finished);
  ASSERT_EQ(accepted.value("game_id", st::Id{0}), rematchId) << accepted.dump();
  EXPECT_EQ(accepted["action"], "acceptRematch");
  EXPECT_EQ(accepted["youArePlayer"], 2);
  EXPECT_EQ(accepted["player1_name"], "Ann");
  EXPECT_EQ(accepted["player2_name"], "Bob");
  // Ann learns of it as of any friend joining: the seat is taken.
  EXPECT_EQ(hostPoll()["seatTaken"], true);
  EXPECT_EQ(storage_->games().game(rematchId)->player2, bobId_);

  // A repeated accept (a lost answer) gives the same game; the offer is spent.
  EXPECT_EQ(act("guest", "acceptRematch", finished).value("game_id", st::Id{0}), rematchId);
  EXPECT_TRUE(menu("guest")["rematchOffers"].empty());
  EXPECT_EQ(act("host", "offerRematch", finished)["result"], "alreadyRematched");
  EXPECT_EQ(act("guest", "offerRematch", finished)["result"], "alreadyRematched");
  EXPECT_EQ(act("guest", "declineRematch", finished)["result"], "alreadyRematched");
}

TEST_F(Rematch, ADeclinedOfferIsToldToTheOffererOnceAndNotMadeAgain) {
  const auto finished = finishedGame();
  ASSERT_EQ(act("guest", "offerRematch", finished)["result"], "offered");  // the loser offers
  ASSERT_EQ(hostRematch("guest", finished).value("game", ""), "new");
  ASSERT_EQ(menu("host")["rematchOffers"].size(), 1u);
  clock_->advance(60);
  const Json declined = act("host", "declineRematch", finished);
  ASSERT_EQ(declined.value("result", ""), "declined") << declined.dump();
  EXPECT_EQ(act("host", "declineRematch", finished)["result"], "declined") << "a repeat is harmless";
  EXPECT_TRUE(menu("host")["rematchOffers"].empty());

  const Json told = menu("guest");
  ASSERT_EQ(told["rematchDeclines"].size(), 1u) << told.dump();
  EXPECT_EQ(told["rematchDeclines"][0]["gameId"], finished);
  EXPECT_EQ(told["rematchDeclines"][0]["playerName"], "Ann");
  const auto answered = told["rematchDeclines"][0]["answered"].get<std::int64_t>();
  EXPECT_EQ(answered, kStart + 60);
  // The client sends the last decline it showed: it is not listed again.
  EXPECT_TRUE(menu("guest", answered)["rematchDeclines"].empty());

  EXPECT_EQ(act("guest", "offerRematch", finished)["result"], "declined") << "no pressing a declined offer";
  EXPECT_EQ(act("host", "offerRematch", finished)["result"], "declined");
  EXPECT_EQ(act("host", "acceptRematch", finished)["result"], "declined");
}

TEST_F(Rematch, AnOfferExpiresWithTheWaitOfItsGameAndCanThenBeMadeAfresh) {
  const auto finished = finishedGame();
  ASSERT_EQ(act("host", "offerRematch", finished)["result"], "offered");
  ASSERT_EQ(hostRematch("host", finished).value("game", ""), "new");
  clock_->advance(settings_.turnSeconds);
  EXPECT_TRUE(menu("guest")["rematchOffers"].empty());
  EXPECT_EQ(act("guest", "acceptRematch", finished)["result"], "gone");
  EXPECT_EQ(act("guest", "declineRematch", finished)["result"], "gone");
  // Bob may now offer himself: a new offer, with no game yet.
  const Json again = act("guest", "offerRematch", finished);
  EXPECT_EQ(again["result"], "offered");
  EXPECT_EQ(again["rematchGameId"], 0);
  EXPECT_EQ(again["player1_name"], "Bob");
}

TEST_F(Rematch, OnlyThePlayersOfAFinishedGameOfferAndOnlyTheAddresseeAnswers) {
  const auto finished = finishedGame();
  const auto running = playUpTo(second_, 2, "host", "guest");
  const struct {
    const char *device, *action;
    st::Id game;
    const char* reason;
  } refused[] = {
      {"stranger", "offerRematch", finished, "notYourGame"},
      {"host", "offerRematch", running, "gameNotFinished"},
      {"host", "offerRematch", 999999, "noSuchGame"},
      {"host", "offerRematch", 0, "badRequest"},
      {"guest", "acceptRematch", finished, "noRematchOffer"},  // nothing offered yet
      {"guest", "acceptRematch", 0, "badRequest"},
  };
  for (const auto& r : refused) {
    EXPECT_EQ(act(r.device, r.action, r.game).value("reason", ""), r.reason) << r.device << " " << r.action;
  }
  ASSERT_EQ(act("host", "offerRematch", finished)["result"], "offered");
  ASSERT_EQ(hostRematch("host", finished).value("game", ""), "new");
  for (const char* action : {"acceptRematch", "declineRematch"}) {
    EXPECT_EQ(act("stranger", action, finished).value("reason", ""), "noRematchOffer") << action;
    EXPECT_EQ(act("host", action, finished).value("reason", ""), "noRematchOffer") << "the offerer's own " << action;
  }
  EXPECT_TRUE(menu("stranger")["rematchOffers"].empty());
  // A save naming a game that Eve has no offer of ties nothing to it.
  const auto offer = storage_->rematches().offerOf(finished);
  ASSERT_TRUE(offer);
  EXPECT_EQ(offer->offerer, annId_);
  EXPECT_EQ(act("guest", "acceptRematch", finished).value("youArePlayer", 0), 2);
}

}  // namespace
}  // namespace game_test
