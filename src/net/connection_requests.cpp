// The request builders: one form per action, fields in their order; the
// pipeline adds the envelope.
#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/word_case.h"
#include "net/connection.h"
#include "platform/preferences.h"
#include "platform/push.h"
#include "platform/services.h"
#include "state/global_data.h"

using net::RequestForm;

namespace {

// The comma goes before each item but the first, so A, an empty text and B give "A,,B", and an
// empty list gives an empty text. Items are not escaped.
std::string joined(const rules::TextList& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    out += list[i];
  }
  return out;
}

// The key under which the retry is queued, so that a new check can cancel the one still pending.
constexpr const char* kCheckWordsRetry = "checkWords";
constexpr double kCheckWordsRetrySeconds = 3;

}  // namespace

void Connection::loadInfo(int ratingsDataLoaded) {
  RequestForm form("loadInfo");
  form.addFlag("ratingsLoaded", ratingsDataLoaded == 1);
  // Cleared when the form is built, not when it is answered: a later call leaves the field out
  // even if this request is still waiting offline.
  if (menuInfoLoadFirstTime == 1) {
    form.add("loadFirstTime", std::string("true"));
    menuInfoLoadFirstTime = 0;
  }
  // Read again on each call, since the id may differ from the one stored at registration; without
  // a push service the stored one is used.
  if (services_.push) oneSignalUserId = services_.push->userId();
  if (!oneSignalUserId.empty()) form.add("oneSignalUserId", oneSignalUserId);
  // Rematch offers declined after this were not shown yet.
  form.add("rematchDeclinesAfter", services_.preferences->getString("rematchDeclinesSeen", "0"));
  loadData(std::move(form));
}

void Connection::loadGame(int gameId) { loadData(std::move(RequestForm("loadGame").add("gameId", gameId))); }

void Connection::tryJoinGame(const std::string& gameRulesType) {
  // Forgets a rematch offered earlier; otherwise saveProgress would send the old finished game's
  // number with the first move of this new game.
  rematchOf = 0;
  loadData(std::move(RequestForm("joinOrLoadGame").add("gameRulesType", gameRulesType)));
}

void Connection::hostFriendsGame(const std::string& gameRulesType) {
  rematchOf = 0;
  RequestForm form("joinOrLoadGame");
  // Shares its action with tryJoinGame; this extra field is what tells hosting for a friend from
  // joining.
  form.add("hostFriendsGame", std::string("true")).add("gameRulesType", gameRulesType);
  loadData(std::move(form));
}

void Connection::joinFriendsGame(const std::string& code) {
  rematchOf = 0;
  loadData(std::move(RequestForm("joinFriendsGame").add("code", code)));
}

void Connection::checkForChangedTurn(int gameId) {
  loadData(std::move(RequestForm("checkForChangedTurn").add("gameId", gameId)));
}

void Connection::setPlayerName(const std::string& name, bool newPlayer) {
  RequestForm form("setPlayerName");
  form.add("playerName", name).addFlag("newPlayer", newPlayer);
  loadData(std::move(form));
}

void Connection::setPlayerAvatar(int index) {
  loadData(std::move(RequestForm("setPlayerAvatar").add("avatarIndex", index)));
}

void Connection::getTimeLine(int gameId) { loadData(std::move(RequestForm("getTimeLine").add("gameId", gameId))); }

void Connection::getPlayerStats(int playerId) {
  loadData(std::move(RequestForm("getPlayerStats").add("playerId", playerId)));
}

void Connection::readAllHistoryItems() { loadData(RequestForm("readAllHistoryItems")); }

void Connection::sendProposal(const std::string& proposal) {
  // The words of a proposal are compared with the lists: a phone's ’ or ʼ is their '.
  loadData(std::move(RequestForm("sendProposal").add("proposal", dictionary::plainApostrophes(proposal))));
}

void Connection::sendChatMessage(int gameId, int player, const std::string& message) {
  RequestForm form("sendChatMessage");
  form.add("gameId", gameId).add("player", player).add("message", message);
  loadData(std::move(form));
}

// Unlike the other requests here, this one is dropped by loadData while offline instead of being
// kept for the reconnect.
void Connection::getChatMessages(int gameId, int iAmPlayer, int lastMessageId) {
  RequestForm form("getChatMessages");
  form.add("gameId", gameId).add("iAmPlayer", iAmPlayer).add("lastMessageId", lastMessageId);
  loadData(std::move(form));
}

void Connection::readChatMessages(int gameId, int iAmPlayer) {
  RequestForm form("readChatMessages");
  form.add("gameId", gameId).add("iAmPlayer", iAmPlayer);
  loadData(std::move(form));
}

void Connection::reportChatMessage(int gameId, int64_t messageId) {
  RequestForm form("reportChatMessage");
  // Sent as text, which keeps all digits of a 64-bit id.
  form.add("gameId", gameId).add("messageId", std::to_string(messageId));
  loadData(std::move(form));
}

// Sends the words and arms a retry that comes back here through the overload without arguments, so
// the check repeats every 3 seconds while wordsToCheck is not empty and the timer is not
// cancelled. Cancelling first keeps a single timer when new words replace the old ones.
void Connection::checkWords(const std::string& words) {
  invoker_.cancel(kCheckWordsRetry);
  wordsToCheck = words;
  wordCheckInProgress = true;
  invoker_.invoke(kCheckWordsRetry, kCheckWordsRetrySeconds, [this] { checkWords(); });
  loadData(std::move(RequestForm("checkWords").add("words", words)));
}

void Connection::checkWords() {
  // Empty words end the retry chain, because only the other overload arms the timer. The copy
  // keeps its argument apart from the member it assigns.
  if (!wordsToCheck.empty()) checkWords(std::string(wordsToCheck));
}

void Connection::getBoardMeanings(int gameId, const std::string& lastTurnWords) {
  RequestForm form("getBoardMeanings");
  form.add("gameId", gameId).add("lastTurnWords", lastTurnWords);
  loadData(std::move(form));
}

// Flattens the record into a form and keeps a copy of it until the answer comes, so that
// sendQueuedOnConnect can send the move again after a lost connection. Absent optional parts
// become empty texts or are left out, as each field below decides.
void Connection::saveProgress(const rules::ProgressData& p) {
  RequestForm form("saveGame");
  form.add("game_id", p.game_id);
  form.add("playersCount", p.playersCount);
  form.add("currentTurn", p.currentTurn);
  form.add("automaticCurrentTurn", std::string("true"));
  // Every cell, free ones as empty texts, whatever the record holds.
  for (int n = 0; n < 225; ++n) {
    // A missing board or cell gives null here and goes out as an empty text, so the form has
    // boardCell_0 to boardCell_224 in each save.
    const std::string* cell = p.boardData ? p.boardData->find(n) : nullptr;
    form.add("boardCell_" + std::to_string(n), cell ? *cell : std::string());
  }
  form.add("lettersFeed", p.LettersFeed ? joined(*p.LettersFeed) : std::string());
  form.add("newLettersIds", p.newTurnLetterIds ? joined(*p.newTurnLetterIds) : std::string());
  if (p.tilesOnHands) {
    // Sorted by player so that the field order does not depend on how the container iterates:
    // racks met as 1, 0 go out as tilesOnHands_0, then tilesOnHands_1.
    std::vector<std::pair<std::int32_t, std::string>> racks;
    for (const auto& [player, tiles] : *p.tilesOnHands) racks.emplace_back(player, joined(tiles));
    std::sort(racks.begin(), racks.end());
    for (auto& [player, text] : racks) form.add("tilesOnHands_" + std::to_string(player), std::move(text));
  }
  form.add("currentPlayer", p.currentPlayer);
  form.add("lastTurnWords", p.lastTurnWords.value_or(std::string()));
  form.add("pointsToAdd", p.pointsToAdd);
  form.add("skipCount", p.skipCount);
  form.add("noWordsTurnsCount", p.noWordsTurnsCount);
  // Only the exact text "true" counts; an absent or different value is sent as "false".
  form.add("hostFriend", std::string(p.hostFriendsGame.value_or("false") == "true" ? "true" : "false"));
  form.add("gameRulesType", p.gameRulesType.value_or(std::string()));
  form.addFlag("justCompletedPlay", p.justCompletedPlay);
  if (p.scores) {
    std::vector<std::pair<std::int32_t, std::int32_t>> scores(p.scores->begin(), p.scores->end());
    std::sort(scores.begin(), scores.end());
    for (const auto& [player, score] : scores) form.add("scores_" + std::to_string(player), score);
  }
  // Cell numbers, comma-joined; left out when the record does not know them.
  if (p.jokerCells) {
    std::string cells;
    // Cells 7 and 112 give "7,112". A known but empty list still sends the field, as an empty
    // text, which differs from leaving it out.
    for (const std::int32_t c : *p.jokerCells) cells += (cells.empty() ? "" : ",") + std::to_string(c);
    form.add("jokerCells", std::move(cells));
  }
  // Only a game without a number yet, that is a first move, can carry the rematch; later saves
  // have a nonzero game_id and skip it.
  if (p.game_id == 0 && rematchOf > 0) form.add("rematchOf", rematchOf);
  // Must be copied before the form is moved away below. The envelope is added later to the
  // pipeline's own form, so a repeat gets fresh device and sign-in fields. A newer save replaces
  // an older unanswered one.
  unansweredSave_ = form;
  // The game screen was made from the application's record of this game.
  unansweredSaveOpponent_.clear();
  if (const auto* g = GlobalData::Instance; g && g->progress.game_id == p.game_id && g->progress.names) {
    // Names are indexed from 0 while youArePlayer counts from 1: player 2 takes entry 0, and
    // player 1 takes entry 1. A missing entry gives an empty name, and saveRefusedAway then uses
    // its wording without an opponent.
    unansweredSaveOpponent_ = g->progress.names->get(g->progress.youArePlayer == 2 ? 0 : 1, "");
  }
  loadData(std::move(form));
}
