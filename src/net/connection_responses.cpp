// The answers of the server: the failure rules and the dispatch by action.
#include <cstdlib>

#include "dictionary/word_case.h"
#include "net/answer_parser.h"
#include "net/connection.h"
#include "net/game_records.h"
#include "net/online_game_sync.h"
#include "platform/preferences.h"
#include "platform/scenes.h"
#include "platform/services.h"
#include "platform/sign_in.h"
#include "state/global_data.h"

namespace {

constexpr const char* kCheckWordsRetryKey = "checkWords";

bool needsMenu(const std::string& action) {
  return action == "joinOrLoadGame" || action == "joinFriendsGame" || action == "loadInfo" || action == "loadGame" ||
         action == "setPlayerName" || action == "getPlayerStats" || action == "readAllHistoryItems" ||
         action == "offerRematch" || action == "acceptRematch" || action == "declineRematch";
}

}  // namespace

void Connection::OnSocketResponse(const std::string& payload) {
  socketRequestTime = 0;
  socketRequestInProgress = false;
  processResponse(std::string(), net::firstArgument(payload));
}

void Connection::processResponse(std::string action, const std::string& text) {
  log("response " + action + " " + text);
  auto parsed = net::parseAnswer(text);
  if (!parsed.value || !parsed.value->is_object()) {
    log("response parse error: " + (parsed.value ? std::string("not an object") : parsed.error));
    reloadMenuSceneInSeconds(1);
    return;
  }
  const net::Json& object = *parsed.value;
  const net::JsonReader answer(object);
  if (action.empty()) action = answer.text("action");

  if (answer.has("failed")) {
    const std::string reason = answer.text("reason");
    if (action == "saveGame") {
      // A refused save was answered all the same: sending it again cannot help.
      const bool sent = unansweredSave_.has_value();
      const std::string* sentId = sent ? unansweredSave_->find("game_id") : nullptr;
      const int gameId = sentId ? std::atoi(sentId->c_str()) : 0;
      unansweredSave_.reset();
      log("save refused: " + reason);
      // The game screen of that game tells the player and shows the stored
      // game again; a screen of another game (a one-device one too) is not
      // told of it. A refusal of no save waiting here (one answered before)
      // goes to the screen as it comes.
      auto* g = receivers.game ? receivers.game() : nullptr;
      const bool internet = GlobalData::Instance && GlobalData::Instance->gameType == "internet";
      if (g && (!sent || (internet && g->onlineGame().game_id == gameId))) {
        g->saveRefused(reason, answer.text("detail"));
        return;
      }
      if (sent) {
        saveRefusedAway(gameId, reason, answer.text("detail"));
        if (g) return;  // the menu tells it when the player goes back
      }
    }
    if (action == "setPlayerName" && reason == "tooManyNewPlayers") newPlayerRefused(answer);
    if (action == "sendChatMessage") {
      // A refused chat message concerns the chat alone: its panel says why,
      // and the game goes on.
      log("chat message refused: " + reason);
      if (auto* g = receivers.game ? receivers.game() : nullptr) {
        g->chatSendRefused(reason);
        return;
      }
    }
    if (action == "offerRematch") {
      // Refused from the result card: the card says why and stays.
      log("rematch refused: " + reason);
      if (auto* g = receivers.game ? receivers.game() : nullptr) {
        g->rematchNotice(reason, std::string());
        return;
      }
    }
    if (reason != "noPlayer") reloadMenuSceneInSeconds(1);
    return;
  }
  if (answer.has("facebookId")) {
    facebook_id = answer.text("facebookId");
    services_.preferences->setString("facebookId", facebook_id);
  }
  if (answer.has("signInRefused")) {
    // The server did not take the token (expired, another audience ...): the
    // device plays as its own player, signed out. The token is never logged.
    log("sign-in refused by the server: " + answer.text("signInRefused"));
    if (services_.signIn) services_.signIn->logOut();
    facebook_id.clear();
    services_.preferences->setString("facebookId", "");
  }

  net::MenuResponses* menu = needsMenu(action) && receivers.menu ? receivers.menu() : nullptr;
  auto game = [this] { return receivers.game ? receivers.game() : nullptr; };

  if (action == "joinOrLoadGame") {
    if (answer.has("joined") && answer.text("joined") == "no") {
      // Nobody to give the waiting game to: the record stays where it was.
      if (!menu) return;
      if (GlobalData::Instance) GlobalData::Instance->progress = net::waitingGameRecord(answer);
      menu->gameDataLoaded();
      return;
    }
    action = "loadGame";
  } else if (action == "joinFriendsGame") {
    if (answer.has("wrongCode")) {
      if (menu) menu->wrongCodeError();
      return;
    }
    action = "loadGame";
  } else if (action == "acceptRematch" && !answer.has("result")) {
    action = "loadGame";  // the rematch joined: the whole game
  } else if (action == "offerRematch" || action == "acceptRematch" || action == "declineRematch") {
    rematchAnswered(action, answer, object, menu);
    return;
  }

  if (action == "saveGame") {
    unansweredSave_.reset();
    if (answer.text("game") == "new") rematchOf = 0;
    if (auto* g = game()) net::applySaveAnswer(g->onlineGame(), answer, *this);
  } else if (action == "loadInfo") {
    if (menu) menu->infoLoaded(object);
  } else if (action == "getChatMessages") {
    if (auto* g = game()) g->chatMessagesLoaded(object);
  } else if (action == "setPlayerAvatar") {
    loadInfo(1);
  } else if (action == "getTimeLine") {
    if (auto* g = game()) g->gotTimeLine(object);
  } else if (action == "checkWords") {
    if (!wordsToCheck.empty() &&
        dictionary::upperCaseWord(wordsToCheck) == dictionary::upperCaseWord(answer.text("wordsToCheck"))) {
      // The check is answered even when the game screen that asked has gone:
      // otherwise its retry would ask again every 3 s for the rest of the session.
      wordCheckInProgress = false;
      wordsToCheck.clear();
      invoker_.cancel(kCheckWordsRetryKey);
      if (auto* g = game()) g->wordsChecked(object);
    }
  } else if (action == "setPlayerName") {
    if (menu) menu->reloadMenuInOneSecond();
  } else if (action == "readAllHistoryItems") {
    if (menu) menu->readAllHistoryItemsComplete();
  } else if (action == "loadGame") {
    if (GlobalData::Instance) GlobalData::Instance->progress = net::loadedGameRecord(answer);
    if (menu) {
      menu->gameDataLoaded();
    } else {
      services_.scenes->loadScene("game");
    }
  } else if (action == "checkForChangedTurn") {
    if (auto* g = game()) g->turnChecked(answer.integer("currentTurn"), answer.flag("seatTaken"));
  } else if (action == "getPlayerStats") {
    if (menu) menu->dataReceived(object);
  } else if (action == "sendProposal") {
    if (auto* d = receivers.dictionary ? receivers.dictionary() : nullptr) d->proposalSentSuccess();
  } else if (action == "getBoardMeanings") {
    if (auto* g = game()) g->gotWordsWithMeanings(object);
  } else if (action == "reportChatMessage") {
    if (auto* g = game()) g->chatMessageReported();
  }
}
