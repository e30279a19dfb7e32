#pragma once
// What the game actions need to know beyond the storage: the client
// credential, the version announced as latest and the limits of game life.
#include <string>

namespace server::game {

struct GameSettings {
  // "auth" must equal "Basic " + base64(clientId + ":" + clientSecret). Both
  // empty: no credential is asked for (local development only).
  std::string clientId;
  std::string clientSecret;
  // Clients whose "version" is older get "thereIsNewVersion"; empty: never.
  std::string latestVersion;
  int maxSessions = 5;               // running Internet sessions per player (the menu's value)
  int newPlayersPerAddress = 30;     // players made from one network address in an hour; 0: no limit
  int wrongCodesPerAddress = 50;     // wrong invite codes from one network address in 10 minutes; 0: no limit
  int turnSeconds = 24 * 3600;       // time to move, also the wait for an opponent
  int finishedListLimit = 30;        // finished games in the "loadInfo" list
  int ratingRows = 10;               // rows per period in "ratings" (the trophy places)
  int ratingsIntervalSeconds = 600;  // how often the ratings are recomputed
  // Chat: a seat sends at most chatBurst messages in any chatWindowSeconds (2 a
  // second, bursts of 10); a game keeps its newest chatKeep messages; one
  // "getChatMessages" answer carries at most the newest chatAnswerMessages
  // (some 110 KB at 500 four-byte characters each, far below the queue cap).
  int chatBurst = 10;
  int chatWindowSeconds = 5;
  int chatKeep = 500;
  int chatAnswerMessages = 50;
  // Test builds only: the "testAdvanceClock" action moves the server clock.
  bool clockControl = false;
};

}  // namespace server::game
