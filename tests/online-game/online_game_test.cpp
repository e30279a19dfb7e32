// Two client cores play Internet games through our server over TLS: a
// friend game, a game to the end of play, random pairing, and a save whose
// answer is lost with the connection.
#include "online_game_fixture.h"

#include <optional>

namespace online_test {

std::unique_ptr<LocalServer> OnlineGame::server;
std::unique_ptr<ServerProbe> OnlineGame::probe;
std::unique_ptr<test_support::MoveFinder> OnlineGame::finder;

namespace {

// A friend game: the host's invite code comes with the answer to its first
// save; a wrong code shows the error line; the opponent's turns arrive by
// the 5 s poll; one gives up, both menus list the finished game, and the
// winner's statistics of the other list it too.
TEST_F(OnlineGame, FriendGameUntilOneGivesUp) {
  Device a("hostA", *server, 11);
  Device b("guestB", *server, 12);
  World world({&a, &b});
  startNamed(world, a, "Alice");
  startNamed(world, b, "Bob");

  startOnline(world, a, "friendCreateButton", "fewWordsButton");
  EXPECT_EQ(screen()->engine.inviteCode, 0) << "no code before the first save";
  playTurn(world, a);
  ASSERT_TRUE(world.runUntil(a, [&] { return screen() && screen()->engine.inviteCode > 0; }))
      << "the save's answer has the code; " << describe(a, 20);
  const std::string code = std::to_string(screen()->engine.inviteCode);
  EXPECT_TRUE(world.runUntil(a,
                             [&] {
                               return screen() && screen()->notYourTurnPanel.activeSelf() &&
                                      screen()->notYourTurnText.text().find(code) != std::string::npos;
                             }))
      << "the waiting panel shows the code: " << (screen() ? screen()->notYourTurnText.text() : "(no game screen)");

  joinWithCode(b, "1" + code);
  ASSERT_TRUE(world.runUntil(b, [&] { return b.find("wrongCodeErrorMessage").activeSelf(); }))
      << "a wrong code shows the error line";
  EXPECT_EQ(b.scene(), "menu");
  joinWithCode(b, code);
  ASSERT_TRUE(world.runUntil(b, [&] { return b.scene() == "game" && screen(); })) << "the right code opens the game";
  world.runFor(b, 1);
  EXPECT_EQ(screen()->engine.you_are_player, 2) << describe(b, 20);
  EXPECT_FALSE(screen()->engine.board.slot(moves[0].cells.front())->free) << "the host's first move is on the board";
  // Before the friend moves, the host's poll tells of the join: his name
  // replaces "???" and the panel gives the friend's time to move.
  ASSERT_TRUE(world.runUntil(
      a, [&] { return screen() && screen()->players[1].playerName.text() == "Bob" && screen()->engine.noOpponent == 0; }))
      << "the host sees his friend: '" << (screen() ? screen()->players[1].playerName.text() : "(no game screen)")
      << "'";
  EXPECT_EQ(screen()->timeLinePlayer2Nick.text(), "Bob");
  EXPECT_EQ(screen()->notYourTurnText.text().find(code), std::string::npos) << screen()->notYourTurnText.text();

  for (int round = 0; round < 2; ++round) {
    const int pollsBefore = countSent(a, "checkForChangedTurn");
    playTurn(world, b);
    playTurn(world, a);
    EXPECT_GT(countSent(a, "checkForChangedTurn"), pollsBefore) << "the host's turn came by the poll";
  }
  // The host's last move reached the guest by the poll.
  ASSERT_TRUE(world.runUntil(b, myTurn, 30));
  for (int cell : moves.back().cells) EXPECT_FALSE(screen()->engine.board.slot(cell)->free) << cell;
  giveUp(world, b);
  // The host's poll brings the end: the panel says the game is finished.
  ASSERT_TRUE(world.runUntil(a, finished)) << "the host learns the game is over: '"
                                           << (screen() ? screen()->notYourTurnText.text() : "(no game screen)") << "'";
  EXPECT_EQ(screen()->engine.winnerId, 1);
  ASSERT_TRUE(world.runUntil(a, [] { return screen() && screen()->GameOverUI.activeSelf(); })) << "the result shows";
  EXPECT_EQ(screen()->gameOverText.text(), "YOU WON!");

  toMenu(world, a);
  toMenu(world, b);
  expectHistory(world, a, {"Victory"});
  expectHistory(world, b, {"Defeat"});
  for (Device* d : {&a, &b}) {
    d->activate();
    EXPECT_TRUE(d->find("GamesList").children().empty()) << d->name() << " lists no running session";
  }
  // From the finished game's avatar Alice opens Bob's statistics: the game
  // between them is listed, her victory with her score first.
  a.activate();
  a.find("GamesHistoryList").children().at(0).find("avatar").performClick();
  ASSERT_TRUE(world.runUntil(a, [&] { return a.find("statsScroll").activeSelf(); })) << describe(a, 20);
  EXPECT_EQ(a.find("playerDetailsDialog").find("nickName").text(), "Bob");
  ASSERT_TRUE(a.find("headToHead").activeSelf());
  const auto games = a.find("headToHeadList").children();
  ASSERT_EQ(games.size(), 1u);
  EXPECT_EQ(games[0].find("resultText").text(), "<color=green>Victory</color>");
}

// The socket is cut after a save reached the server and before its answer is
// handled: after the reconnect the save goes again, the server takes it as
// the same save, and the move is on both devices and in the server's game.
TEST_F(OnlineGame, ASaveWhoseAnswerIsLostIsSentAgainAfterTheReconnect) {
  Device a("cutHostA", *server, 21);
  Device b("cutGuestB", *server, 22);
  World world({&a, &b});
  startNamed(world, a, "Carol");
  startNamed(world, b, "Dave");
  hostAndJoin(world, a, b);
  ASSERT_FALSE(HasFailure());

  ASSERT_TRUE(world.runUntil(b, myTurn, 30)) << describe(b);
  const int gameId = screen()->engine.game_id;
  ASSERT_GT(gameId, 0) << describe(b, 30);
  const int turnBefore = screen()->engine.currentTurn;
  const auto move = layFoundMove(world, b, *finder);
  ASSERT_FALSE(move.cells.empty());
  b.sockets.cutBeforeAnswer([](const std::string& answer) { return answer.find("saveGame") != std::string::npos; });
  b.find("confirmBtnYes").performClick();
  ASSERT_TRUE(world.runUntil(b, [&] { return b.sockets.cutDone(); })) << "the save's answer came and was cut off";
  EXPECT_TRUE(Connection::instance->saveAwaitingAnswer());
  EXPECT_TRUE(world.runUntil(
      b, [&] { return screen() && screen()->notYourTurnText.text() == "Loading..."; }, 5))
      << "the waiting panel shows the loading text while the save is unanswered, not '"
      << (screen() ? screen()->notYourTurnText.text() : "(no game screen)") << "'";

  ASSERT_TRUE(world.runUntil(
      b, [&] { return !Connection::instance->saveAwaitingAnswer(); }, 30))
      << "the save is answered after the reconnect";
  EXPECT_EQ(countSent(b, "saveGame"), 2) << "sent once more after the reconnect";
  ASSERT_TRUE(world.runUntil(b,
                             [&] {
                               return screen() && screen()->engine.currentTurn == turnBefore + 1 &&
                                      screen()->notYourTurnText.text() != "Loading...";
                             }))
      << "the guest's panel shows the opponent's turn: '"
      << (screen() ? screen()->notYourTurnText.text() : "(no game screen)") << "'; " << describe(b, 40);

  const auto stored = probe->request({{"action", "loadGame"}, {"gameId", gameId}}, a.identifier());
  ASSERT_EQ(stored.value("currentTurn", -1), turnBefore + 1) << "one turn, not two: " << stored.dump();
  EXPECT_EQ(stored.value("currentPlayer", -1), 1);
  for (int cell : move.cells) {
    EXPECT_NE(stored["board_tiles"].at(static_cast<std::size_t>(cell)).get<std::string>(), "") << "cell " << cell;
  }
  ASSERT_TRUE(world.runUntil(a, myTurn, 30)) << "the move reaches the host by the poll";
  for (int cell : move.cells) EXPECT_FALSE(screen()->engine.board.slot(cell)->free) << "host, cell " << cell;
  EXPECT_EQ(screen()->engine.players[1].score, move.score) << "the guest's points, counted once";
  b.activate();
  for (int cell : move.cells) EXPECT_FALSE(screen()->engine.board.slot(cell)->free) << "guest, cell " << cell;
}

// Random pairing: a known player picks a random opponent and plays the first
// turn; a new device is asked for its nickname, picks a random opponent of
// the same language and variant, and is given that game.
TEST_F(OnlineGame, RandomOpponentsOfOneLanguageAndVariantArePaired) {
  Device c("randomC", *server, 31);
  Device d("randomD", *server, 32);
  World world({&c, &d});
  startNamed(world, c, "Erin");
  startOnline(world, c, "randomOpponentStartButton", "oneLineButton");
  EXPECT_EQ(screen()->engine.gameRulesType, "oneLine");
  playTurn(world, c);
  ASSERT_TRUE(world.runUntil(c, [&] { return screen() && screen()->engine.game_id > 0; }));
  const int gameId = screen()->engine.game_id;
  EXPECT_EQ(screen()->engine.inviteCode, 0) << "a random game has no invite code";

  // The new device: the nickname dialog comes first.
  startNamed(world, d, "Frank");
  startOnline(world, d, "randomOpponentStartButton", "oneLineButton");
  EXPECT_EQ(screen()->engine.game_id, gameId) << "paired with the waiting game";
  EXPECT_EQ(screen()->engine.you_are_player, 2) << describe(d, 20);
  EXPECT_EQ(screen()->engine.gameRulesType, "oneLine");
  EXPECT_EQ(d.find("timeLinePlayer1Nick").text(), "Erin");
  for (int cell : moves[0].cells)
    EXPECT_FALSE(screen()->engine.board.slot(cell)->free) << "the first move, cell " << cell;
  playTurn(world, d);

  ASSERT_TRUE(world.runUntil(c, myTurn, 30)) << "the opponent's turn reaches the first device";
  EXPECT_EQ(screen()->engine.noOpponent, 0);
  EXPECT_EQ(c.find("timeLinePlayer2Nick").text(), "Frank");
  for (int cell : moves[1].cells) EXPECT_FALSE(screen()->engine.board.slot(cell)->free) << cell;
}

// The rack the device sent with its last save, as the server was told it.
std::optional<std::string> lastSentRack(Device& d, int player) {
  std::optional<std::string> rack;
  for (const auto& text : d.sockets.sentForms()) {
    const auto form = Json::parse(text, nullptr, false);
    if (form.is_object() && form.value("action", std::string()) == "saveGame") {
      rack = form.value("tilesOnHands_" + std::to_string(player - 1), std::string());
    }
  }
  return rack;
}

std::string rackOnScreen(int player) {
  std::string out;
  for (const auto& l :
       board::GameController::data->engine.players[static_cast<std::size_t>(player - 1)].rack.savedLetters()) {
    out += (out.empty() ? "" : ",") + l;
  }
  return out;
}

// A game to the end of play: the player whose opponent has gone out gets the
// last-chance turn with error 10 when the record opens; the save that ends
// play is answered with "game" "end"; a win and a loss in the two histories
// and in the players' statistics.
TEST_F(OnlineGame, AGameToTheEndOfPlayWithTheLastChanceTurn) {
  Device a("endHostA", *server, 41);
  Device b("endGuestB", *server, 42);
  World world({&a, &b});
  startNamed(world, a, "Gina");
  startNamed(world, b, "Hank");
  hostAndJoin(world, a, b);
  ASSERT_FALSE(HasFailure());

  Device* lastChance = nullptr;
  std::string lastChanceText;
  for (int turn = 0; turn < 120; ++turn) {
    Device& mover = turn % 2 == 0 ? b : a;
    ASSERT_TRUE(world.runUntil(
        mover, [] { return myTurn() || finished(); }, 30))
        << describe(mover) << ", turn " << turn;
    if (finished()) break;
    if (screen()->ErrorAlert.activeSelf()) {
      lastChance = &mover;
      lastChanceText = mover.find("errorAlertTxt").text();
      mover.find("errorAlertCloseButton").performClick();
    }
    playTurn(world, mover);
    ASSERT_FALSE(HasFailure()) << "turn " << turn;
  }
  ASSERT_TRUE(world.runUntil(a, finished)) << "the host's game ends";
  ASSERT_TRUE(world.runUntil(b, finished)) << "the guest's game ends";
  ASSERT_NE(lastChance, nullptr) << "one player had the last-chance turn";
  EXPECT_EQ(lastChanceText, "OPPONENT HAS NO LETTERS ANYMORE. THIS IS THE LAST CHANCE");
  EXPECT_TRUE(saveAnsweredWithGameEnd(*lastChance)) << "the last save is answered with game end";

  a.activate();
  const int winner = screen()->engine.winnerId;
  const int hostPoints = screen()->engine.players[0].score;
  const int guestPoints = screen()->engine.players[1].score;
  ASSERT_TRUE(winner == 1 || winner == 2) << "a winner, no draw: " << hostPoints << " to " << guestPoints;
  EXPECT_EQ(winner, hostPoints > guestPoints ? 1 : 2);
  // Both devices show the result with the same final scores.
  const std::string scores = "Gina: " + std::to_string(hostPoints) + "\nHank: " + std::to_string(guestPoints);
  for (Device* d : {&a, &b}) {
    ASSERT_TRUE(world.runUntil(*d, [] { return screen() && screen()->GameOverUI.activeSelf(); })) << d->name();
    EXPECT_EQ(screen()->gameOverText.text(), screen()->engine.you_are_player == winner
                                                 ? "YOU WON!"
                                                 : std::string(winner == 1 ? "Gina" : "Hank") + " WON")
        << d->name();
    EXPECT_EQ(screen()->gameOverScoresText.text(), scores) << d->name();
  }
  toMenu(world, a);
  toMenu(world, b);
  const std::vector<std::string> win{"Victory"}, loss{"Defeat"};
  expectHistory(world, a, winner == 1 ? win : loss);
  expectHistory(world, b, winner == 2 ? win : loss);

  const auto host = statsOf(a);
  const auto guest = statsOf(b);
  EXPECT_EQ(host.value("wins", -1), winner == 1 ? 1 : 0) << host.dump();
  EXPECT_EQ(host.value("losts", -1), winner == 1 ? 0 : 1);
  EXPECT_EQ(guest.value("wins", -1), winner == 2 ? 1 : 0) << guest.dump();
  EXPECT_EQ(guest.value("losts", -1), winner == 2 ? 0 : 1);
}

// The guest shuffles his rack before each of his turns, in a whole game with
// words, exchanges and skips: every save is accepted, and the game, reloaded
// from the server at each turn, gives him back his own order. The jokers laid
// score 0 and show no score on both boards after all those reloads.
TEST_F(OnlineGame, AShuffledRackIsAcceptedEveryTurnAndJokersStayAtZero) {
  Device a("shuffleHostA", *server, 51);
  Device b("shuffleGuestB", *server, 52);
  World world({&a, &b});
  startNamed(world, a, "Ivy");
  startNamed(world, b, "Jack");
  hostAndJoin(world, a, b);
  ASSERT_FALSE(HasFailure());

  int shuffles = 0;
  for (int turn = 0; turn < 120; ++turn) {
    Device& mover = turn % 2 == 0 ? b : a;
    ASSERT_TRUE(world.runUntil(
        mover, [] { return myTurn() || finished(); }, 30))
        << mover.name() << ", turn " << turn;
    if (finished()) break;
    if (screen()->ErrorAlert.activeSelf()) mover.find("errorAlertCloseButton").performClick();
    if (&mover == &b) {
      if (const auto sent = lastSentRack(b, 2)) {
        EXPECT_EQ(rackOnScreen(2), *sent) << "the guest's own order after the reload, turn " << turn;
      }
      b.find("shuffleButton").performClick();
      ++shuffles;
    }
    playTurn(world, mover);
    ASSERT_FALSE(HasFailure()) << "turn " << turn;
  }
  ASSERT_TRUE(world.runUntil(a, finished)) << "the game ends";
  EXPECT_GT(shuffles, 5);
  int saves = 0;
  for (Device* d : {&a, &b}) {
    for (const auto& text : d->sockets.answers()) {
      auto answer = Json::parse(text, nullptr, false);
      if (answer.is_string()) answer = Json::parse(answer.get<std::string>(), nullptr, false);
      if (!answer.is_object() || answer.value("action", std::string()) != "saveGame") continue;
      ++saves;
      EXPECT_FALSE(answer.contains("failed")) << d->name() << ": " << answer.dump();
    }
  }
  EXPECT_GT(saves, 2 * shuffles - 2) << "the saves' answers were read";

  const auto stored = probe->request({{"action", "loadGame"}, {"gameId", screen()->engine.game_id}}, b.identifier());
  const auto jokers = stored.value("joker_cells", Json::array());
  ASSERT_FALSE(jokers.empty()) << "the game laid a joker: " << stored.dump().substr(0, 200);
  for (Device* d : {&a, &b}) {
    d->activate();
    for (const auto& cell : jokers) {
      const auto* slot = screen()->engine.board.slot(cell.get<int>());
      ASSERT_TRUE(slot && slot->tile) << d->name() << ", cell " << cell;
      EXPECT_EQ(slot->tile->score, 0) << d->name() << ", cell " << cell;
      int shown = 0;
      for (const auto* bt : screen()->BoardTiles) {
        if (bt->currentslot != cell.get<int>() || !bt->object) continue;
        EXPECT_EQ(bt->scoreText.text(), "") << d->name() << ", cell " << cell;
        ++shown;
      }
      EXPECT_EQ(shown, 1) << d->name() << ", cell " << cell;
    }
  }
}

}  // namespace
}  // namespace online_test
