/*
 * Lets tests state which receiver calls a server answer must cause: the response methods are gmock
 * methods, so the test that owns a mock sets its expectations and its strictness. The exception is
 * onlineGame, which hands out a real state object that tests can fill in beforehand.
 */
#pragma once
// Mock receivers of the server's answers, standing in for the menu, the game
// screen and the dictionary dialog.
#include <gmock/gmock.h>

#include "net/online_game_sync.h"
#include "net/response_receivers.h"

namespace net_test {

class MockMenu : public net::MenuResponses {
 public:
  MOCK_METHOD(void, infoLoaded, (const net::Json&), (override));
  MOCK_METHOD(void, gameDataLoaded, (), (override));
  MOCK_METHOD(void, wrongCodeError, (), (override));
  MOCK_METHOD(void, reloadMenuInOneSecond, (), (override));
  MOCK_METHOD(void, readAllHistoryItemsComplete, (), (override));
  MOCK_METHOD(void, dataReceived, (const net::Json&), (override));
  MOCK_METHOD(void, setTimeFromLastMenuUpdate, (double), (override));
};

class MockGame : public net::GameScreenResponses {
 public:
  // A plain override, so even a StrictMock accepts the call without an expectation. The reference
  // points into this mock and must not be used after the mock is destroyed.
  net::OnlineGameState& onlineGame() override { return state; }
  MOCK_METHOD(void, chatMessagesLoaded, (const net::Json&), (override));
  MOCK_METHOD(void, gotTimeLine, (const net::Json&), (override));
  MOCK_METHOD(void, wordsChecked, (const net::Json&), (override));
  MOCK_METHOD(void, turnChecked, (int, bool), (override));
  MOCK_METHOD(void, saveRefused, (const std::string&, const std::string&), (override));
  MOCK_METHOD(void, gotWordsWithMeanings, (const net::Json&), (override));
  net::OnlineGameState state;
};

class MockDictionary : public net::DictionaryResponses {
 public:
  MOCK_METHOD(void, proposalSentSuccess, (), (override));
};

}  // namespace net_test
