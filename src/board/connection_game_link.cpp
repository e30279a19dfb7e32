#include "board/connection_game_link.h"

#include "net/connection.h"

namespace board {

void ConnectionGameLink::checkWords(const std::string& words) {
  if (Connection::instance) Connection::instance->checkWords(words);
}

void ConnectionGameLink::saveProgress(const rules::ProgressData& record) {
  if (Connection::instance) Connection::instance->saveProgress(record);
}

bool ConnectionGameLink::wordCheckInProgress() const {
  return Connection::instance && Connection::instance->wordCheckInProgress;
}

void ConnectionGameLink::checkForChangedTurn(int32_t gameId) {
  if (Connection::instance) Connection::instance->checkForChangedTurn(gameId);
}

void ConnectionGameLink::getTimeLine(int32_t gameId) {
  if (Connection::instance) Connection::instance->getTimeLine(gameId);
}

void ConnectionGameLink::loadGame(int32_t gameId) {
  if (Connection::instance) Connection::instance->loadGame(gameId);
}

void ConnectionGameLink::hideBanner() {
  if (Connection::instance) Connection::instance->hideBanner();
}

bool ConnectionGameLink::showInterstitialIfAppropriate() {
  return Connection::instance && Connection::instance->showInterstitialIfAppropriate();
}

bool ConnectionGameLink::connected() const { return Connection::instance && Connection::instance->connected; }

void ConnectionGameLink::offerRematch(int32_t finishedGameId) {
  if (Connection::instance) Connection::instance->offerRematch(finishedGameId);
}

}  // namespace board
