#pragma once
// Who consumes the server's answers. The controllers implement these small
// interfaces; the connection looks each receiver up when an answer arrives,
// so an answer whose receiver has gone (another scene, a closed dialog) is
// dropped.
#include <functional>
#include <string>

#include "net/json_reader.h"

namespace net {

struct OnlineGameState;

// The menu scene's controller, found as a component on the scene object
// "Canvas" (set it with canvas.setComponent<net::MenuResponses>(...)).
class MenuResponses {
 public:
  virtual ~MenuResponses() = default;
  virtual void infoLoaded(const Json& info) = 0;
  // The record is in GlobalData::progress; the menu opens the game.
  virtual void gameDataLoaded() = 0;
  // The new game dialog: no game has that code.
  virtual void wrongCodeError() = 0;
  // The name dialog: the server stored the nickname.
  virtual void reloadMenuInOneSecond() = 0;
  virtual void readAllHistoryItemsComplete() = 0;
  // The player details dialog.
  virtual void dataReceived(const Json& stats) = 0;
  virtual void setTimeFromLastMenuUpdate(double seconds) = 0;
  // An answer to a rematch action that opens no game: "offerRematch",
  // "acceptRematch" with a "result", "declineRematch".
  virtual void rematchAnswered(const Json& /*answer*/) {}
};

// The running game screen; data is set while it lives.
class GameScreenResponses {
 public:
  virtual ~GameScreenResponses() = default;
  virtual OnlineGameState& onlineGame() = 0;
  virtual void chatMessagesLoaded(const Json& answer) = 0;
  virtual void gotTimeLine(const Json& answer) = 0;
  virtual void wordsChecked(const Json& answer) = 0;
  // The poll's answer: the server's turn, and whether the second seat is taken.
  virtual void turnChecked(int gameTurn, bool seatTaken) = 0;
  // The server refused the last save ("reason" and "detail" of the refusal).
  virtual void saveRefused(const std::string& reason, const std::string& detail) = 0;
  // The meanings panel's MeaningsDialog.
  virtual void gotWordsWithMeanings(const Json& answer) = 0;
  // The chat: the server refused a message ("reason" of the failure), and
  // it stored a report of the opponent's message.
  virtual void chatSendRefused(const std::string& /*reason*/) {}
  virtual void chatMessageReported() {}
  // A rematch offered from the result card opened no game: "result" of the
  // answer ("offeredToYou", "alreadyRematched", "declined") or the reason of
  // a refusal, and the opponent's name.
  virtual void rematchNotice(const std::string& /*result*/, const std::string& /*opponent*/) {}

  static GameScreenResponses* data;
};

// The dictionary dialog of the game screen; data is set while it lives.
class DictionaryResponses {
 public:
  virtual ~DictionaryResponses() = default;
  virtual void proposalSentSuccess() = 0;

  static DictionaryResponses* data;
};

// Sets T::data for its lifetime (a member of the controller that implements T).
template <class T>
class ReceiverRegistration {
 public:
  explicit ReceiverRegistration(T* receiver) : receiver_(receiver) { T::data = receiver; }
  ~ReceiverRegistration() {
    if (T::data == receiver_) T::data = nullptr;
  }
  ReceiverRegistration(const ReceiverRegistration&) = delete;
  ReceiverRegistration& operator=(const ReceiverRegistration&) = delete;

 private:
  T* receiver_;
};

// The lookups the connection uses; the defaults are set by the connection.
struct Receivers {
  std::function<MenuResponses*()> menu;
  std::function<GameScreenResponses*()> game;
  std::function<DictionaryResponses*()> dictionary;
};

}  // namespace net
