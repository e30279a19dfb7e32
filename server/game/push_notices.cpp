/*
 * Turns a game event into a notice in the game's language. queue is the way in: it gets the body
 * from noticeText, wraps it with the kind, game and title in a JSON payload, and hands a draft
 * with its creation and expiry times to the storage's outbox. isPushId stands apart and only
 * checks the form of an identifier.
 */
#include "game/push_notices.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>

namespace server::game::push {

namespace {

struct Texts {
  const char* ua;
  const char* ru;
  const char* en;
};

// "{0}" is the other player's nickname.
const std::map<std::string, Texts, std::less<>>& texts() {
  static const std::map<std::string, Texts, std::less<>> all = {
      {"turn", {"{0} зробив хід. Ваша черга!", "{0} сделал ход. Ваша очередь!", "{0} has moved. Your turn!"}},
      {"gameOver", {"Гру з {0} завершено.", "Игра с {0} окончена.", "The game with {0} is over."}},
      {"joined", {"{0} приєднався до вашої гри.", "{0} присоединился к вашей игре.", "{0} joined your game."}},
      {"rematch", {"{0} пропонує вам реванш.", "{0} предлагает вам реванш.", "{0} offers you a rematch."}},
      {"chat", {"{0} написав вам у чаті.", "{0} написал вам в чате.", "{0} sent you a chat message."}},
      {"reminder",
       {"Дві години до кінця вашого ходу в грі з {0}.", "Два часа до конца вашего хода в игре с {0}.",
        "Two hours left for your move against {0}."}},
  };
  return all;
}

}  // namespace

bool isPushId(std::string_view id) {
  if (id.size() < 8 || id.size() > 64) return false;
  return std::all_of(id.begin(), id.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  });
}

std::string noticeText(std::string_view kind, std::string_view language, std::string_view name) {
  // The map's less<> comparator lets find take the string_view without building a string.
  const auto it = texts().find(kind);
  // An unknown kind has no sentence, so its body is the bare name.
  if (it == texts().end()) return std::string(name);
  std::string t = language == "ua" ? it->second.ua : language == "ru" ? it->second.ru : it->second.en;
  // The inserted name is not scanned again: a nickname that itself contains {0} stays as it is.
  if (const auto at = t.find("{0}"); at != std::string::npos) t.replace(at, 3, name);
  return t;
}

void queue(storage::Storage& db, const Event& e, const verdano::transport::LogSink& log) {
  // 0 is the field's default and names no player.
  if (e.addressee == 0) return;
  nlohmann::json payload = {
      {"kind", e.kind}, {"gameId", e.gameId}, {"title", "Verdano"}, {"body", noticeText(e.kind, e.language, e.otherName)}};
  storage::NoticeDraft d;
  d.player = e.addressee;
  d.kind = e.kind;
  d.gameId = e.gameId;
  d.ref = e.ref;
  d.payload = payload.dump();
  d.created = e.now;
  // With no expiry given the notice lasts a day: now 1000 gives 1000 + 86400 = 87400.
  d.expires = e.expires > 0 ? e.expires : e.now + 24 * 3600;
  try {
    db.pushOutbox().enqueue(d);
  } catch (const std::exception& err) {
    if (log) {
      log(verdano::transport::LogLevel::Warning,
          "push notice not queued (" + e.kind + ", game " + std::to_string(e.gameId) + "): " + err.what());
    }
  }
}

}  // namespace server::game::push
