#pragma once
// A game screen on the in-memory platform: the application-wide objects, the
// scene objects as the "game" scene provides them, a camera that shows the
// whole board at the top of a 1080 x 1920 screen, and a player's gestures.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "board/game_controller.h"
#include "dictionary/vocabulary_cache.h"
#include "locale/language.h"
#include "platform/twin/twin_platform.h"
#include "rules/progress_data.h"
#include "state/global_data.h"

namespace board::testing {

class GameFixture {
 public:
  explicit GameFixture(const std::string& language = "en", uint64_t seed = 7);
  ~GameFixture();

  // Loads the "game" scene (after one frame, as the platform does).
  void loadGame();
  GameController& gc() const { return *GameController::data; }

  // A record with a board: racks per player, applied letters by cell, the
  // feed holding the rest of the letter set. With feedSize set, the feed
  // keeps only that many letters and the others lie applied in the board's
  // top rows, from cell 0 on (so the record still holds the whole set).
  static rules::ProgressData record(const std::string& language, const std::vector<std::vector<std::string>>& racks,
                                    const std::map<int, std::string>& applied = {}, int currentPlayer = 1,
                                    int feedSize = -1);
  void startFrom(const rules::ProgressData& r);
  void loadWords(const std::string& text);

  // Screen points.
  platform::Vec2 cellPoint(int cell) const;
  platform::Vec2 slotPoint(const UISlot& slot) const;
  platform::Vec2 tilePoint(const UITile& tile) const;
  platform::Vec2 rackSlotPoint(int slot) const {
    return slotPoint(*gc().UITileSlots.at(static_cast<std::size_t>(slot)));
  }
  platform::Vec2 rackTilePoint(int rackIndex) const;

  // Gestures: press, one frame; a small move, one frame; move, one frame;
  // release, one frame.
  // Then a second for the tiles' tweens to end, unless settle is false.
  void drag(platform::Vec2 from, platform::Vec2 to, bool settle = true);
  void tap(platform::Vec2 at);
  // Press and release with no frame between them.
  void quickPress(platform::Vec2 at);
  void frame() { p.loop.runFrame(1.0 / 30); }
  void settle() { p.loop.advance(1.0); }
  void back();
  void click(const char* name) { p.scenes.find(name).performClick(); }
  std::string textOf(const char* name) const { return p.scenes.find(name).text(); }
  std::string rackLetter(int rackIndex) const;
  UITile& rackTile(int rackIndex) const { return *gc().UITiles.at(static_cast<std::size_t>(rackIndex)); }
  // The cell's tile view, or null.
  BoardTile* tileOn(int cell) const;
  // The rack place of a shown tile with that letter, or -1.
  int rackIndexOf(const std::string& letter) const;
  // Lays the current player's letters on the cells, one drag each.
  void lay(const std::vector<std::pair<std::string, int>>& moves);
  bool cellFree(int cell) const { return gc().engine.board.slot(cell)->free; }

  // The connection link the screen gets before it starts (Internet games).
  OnlineGameLink* online = nullptr;
  std::filesystem::path dir;
  platform::twin::TwinPlatform p;
  platform::Services services;

 private:
  std::unique_ptr<platform::ServicesScope> scope_;
  std::unique_ptr<GlobalData> global_;
  std::unique_ptr<Language> language_;
  std::unique_ptr<dictionary::VocabularyCache> cache_;
  std::unique_ptr<rules::SeededRandom> random_;

 public:
  GlobalData& global() const { return *global_; }
};

}  // namespace board::testing

// Definitions (header-only, so every test program can use the fixture).
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "platform/twin/twin_node.h"
#include "rules/alphabet.h"

namespace board::testing {
namespace detail {

using platform::Object;
using platform::twin::addChild;

inline std::filesystem::path freshDir() {
  static std::atomic<int> counter{0};
  auto d = std::filesystem::temp_directory_path() /
           ("verdano-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  return d;
}

inline void describeGame(const Object& root) {
  addChild(root, "board", false);
  addChild(root, "newScoreBlock", false);
  addChild(root.find("newScoreBlock"), "newScoreBlockTxt", false);
  for (int k = 1; k <= 4; ++k) {
    auto panel = addChild(root, "UILettersPanel_p" + std::to_string(k));
    auto rt = panel.rectTransform();
    rt.anchorMin = {0, 0};
    rt.anchorMax = {1, 0};
    rt.sizeDelta = {0, 160};
    rt.anchoredPosition = {0, 300};
    panel.setRectTransform(rt);
  }
  // The seats of the two score lines, each with its turn mark.
  for (int k = 1; k <= 4; ++k) {
    addChild(addChild(root, "localSeat_p" + std::to_string(k)), "turnMark").setActive(false);
    if (k <= 2) addChild(addChild(root, "multiSeat_p" + std::to_string(k)), "turnMark").setActive(false);
  }
  addChild(addChild(root, "ErrorAlert"), "errorAlertTxt");
  addChild(addChild(root, "NoWordAlert"), "noWordAlertTxt");
  addChild(addChild(root, "newPlayerTitle"), "newPlayerTitleTxt");
  auto input = addChild(root, "inputPlayersCount");
  input.setInputText("2");
  for (const char* name : {"timeLinePlayer1Avatar", "timeLinePlayer2Avatar"}) {
    auto avatar = addChild(root, name);
    addChild(avatar, "avatarPicture");
    addChild(addChild(avatar, "levelContainer"), "level");
  }
}

// The game scene's templates of rack and board tiles, as the QML holds them.
inline void registerGameTemplates(platform::twin::TwinScenes& scenes) {
  scenes.registerTemplate("UITile", [](const platform::Object& o) {
    platform::twin::addChild(o, "letterString");
    platform::twin::addChild(o, "letterScore");
  });
  scenes.registerTemplate("UISlot", [](const platform::Object&) {});
  scenes.registerTemplate(
      "BoardTile",
      [](const platform::Object& o) {
        platform::twin::addChild(o, "letter", false);
        platform::twin::addChild(o, "score", false);
        platform::twin::addChild(o, "lastMoveMark", false).setActive(false);
      },
      false);
  scenes.registerTemplate(
      "BoardSlot", [](const platform::Object&) {}, false);
  scenes.registerTemplate("JokerLetter", [](const platform::Object& o) { platform::twin::addChild(o, "letterTxt"); });
  scenes.registerTemplate("UnseenTile", [](const platform::Object& o) {
    for (const char* name : {"unseenLetterTxt", "unseenScoreTxt", "unseenCountTxt"}) platform::twin::addChild(o, name);
    platform::twin::addChild(o, "unseenNoneMark").setActive(false);
  });
}

}  // namespace detail

inline GameFixture::GameFixture(const std::string& language, uint64_t seed) : dir(detail::freshDir()) {
  p.device.setPersistentDataPath(dir.string());
  p.preferences.setString("language", language);
  // The hand-off cover would wait for a tap before every person's turn; its
  // own tests (hand_off_cover_test.cpp) switch it on.
  p.preferences.setInt("handOffCover", 0);
  services = p.services();
  scope_ = std::make_unique<platform::ServicesScope>(services);
  global_ = std::make_unique<GlobalData>(services);
  Language::Settings settings;
  settings.currentLanguage = [] { return GlobalData::Instance ? GlobalData::Instance->language : std::string("en"); };
  language_ = std::make_unique<Language>(std::move(settings));
  cache_ = std::make_unique<dictionary::VocabularyCache>();
  random_ = std::make_unique<rules::SeededRandom>(seed);
  p.scenes.describeScene("game", detail::describeGame);
  detail::registerGameTemplates(p.scenes);
  p.scenes.registerScene("game", [this](platform::Scenes&) {
    auto game = std::make_shared<GameController>(services, random_.get());
    game->online = online;
    game->Start();
    return std::shared_ptr<void>(game);
  });
  // The whole board (15 units) across the screen's width, its top edge at the top.
  auto& camera = p.scenes.camera();
  const float size = 15.f / 2 * 1920.f / 1080.f;
  camera.setOrthographicSize(size);
  camera.setPosition({0, 7.5f - size, -10});
}

inline GameFixture::~GameFixture() {
  p.scenes.loadScene("none");
  p.scenes.finishPendingLoad();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

inline void GameFixture::loadGame() {
  p.scenes.loadScene("game");
  p.loop.runFrames(1);
}

inline rules::ProgressData GameFixture::record(const std::string& language,
                                               const std::vector<std::vector<std::string>>& racks,
                                               const std::map<int, std::string>& applied, int currentPlayer,
                                               int feedSize) {
  rules::SeededRandom random(1);
  rules::Alphabet alphabet(language, random);
  alphabet.FillLettersFeed();
  auto take = [&](const std::string& letter) {
    auto it = std::find(alphabet.LettersFeed.begin(), alphabet.LettersFeed.end(), letter);
    if (it != alphabet.LettersFeed.end()) alphabet.LettersFeed.erase(it);
  };
  rules::ProgressData r;
  r.playersCount = static_cast<int32_t>(racks.size());
  r.currentPlayer = currentPlayer;
  std::map<int, std::string> board = applied;
  for (const auto& [cell, letter] : applied) take(letter);
  r.tilesOnHands.emplace();
  r.scores.emplace();
  for (std::size_t k = 0; k < racks.size(); ++k) {
    for (const auto& l : racks[k]) take(l);
    r.tilesOnHands->set(static_cast<int32_t>(k), racks[k]);
    r.scores->set(static_cast<int32_t>(k), 0);
  }
  if (feedSize >= 0) {
    int cell = 0;
    while (static_cast<int>(alphabet.LettersFeed.size()) > feedSize) {
      while (board.count(cell)) ++cell;
      // A joker on the board shows a letter of the set.
      const auto letter = alphabet.LettersFeed.back();
      board[cell] = letter == "*" ? alphabet.LettersList.front().letter : letter;
      alphabet.LettersFeed.pop_back();
    }
  }
  r.boardData.emplace();
  for (int i = 0; i < 225; ++i) {
    const auto found = board.find(i);
    r.boardData->set(i, found == board.end() ? std::string() : found->second);
  }
  r.LettersFeed = alphabet.LettersFeed;
  r.newTurnLetterIds.emplace();
  r.lastTurnWords = "";
  r.gameRulesType = "fewWords";
  return r;
}

inline void GameFixture::startFrom(const rules::ProgressData& r) {
  global_->progress = r;
  global_->gameType = "local";
  loadGame();
}

inline void GameFixture::loadWords(const std::string& text) {
  global_->words = std::make_shared<const dictionary::WordList>(dictionary::WordList::fromText(text));
}

inline platform::Vec2 GameFixture::cellPoint(int cell) const {
  const auto world = gc().BoardSlots.at(static_cast<std::size_t>(cell)).object.position();
  const auto screen = p.scenes.camera().worldToScreen(world);
  return {screen.x, screen.y};
}

inline platform::Vec2 GameFixture::slotPoint(const UISlot& slot) const {
  const auto r = slot.object.rect();
  const float s = p.scenes.canvasScale();
  return {(r.x + r.width / 2) * s, (r.y + r.height / 2) * s};
}

inline platform::Vec2 GameFixture::tilePoint(const UITile& tile) const {
  const auto r = tile.object.rect();
  const float s = p.scenes.canvasScale();
  return {(r.x + r.width / 2) * s, (r.y + r.height / 2) * s};
}

inline platform::Vec2 GameFixture::rackTilePoint(int rackIndex) const { return tilePoint(rackTile(rackIndex)); }

inline void GameFixture::drag(platform::Vec2 from, platform::Vec2 to, bool settleAfter) {
  p.input.pointerPressed(from);
  frame();
  // A first small move lifts the tile where it was pressed, as a finger does.
  p.input.pointerMoved({from.x + 2, from.y + 2});
  frame();
  p.input.pointerMoved(to);
  frame();
  p.input.pointerReleased(to);
  frame();
  if (settleAfter) settle();
}

inline void GameFixture::tap(platform::Vec2 at) {
  p.input.pointerPressed(at);
  frame();
  p.input.pointerReleased(at);
  frame();
}

inline void GameFixture::quickPress(platform::Vec2 at) {
  p.input.pointerPressed(at);
  p.input.pointerReleased(at);
  frame();
  frame();
}

inline void GameFixture::back() {
  p.input.backKeyPressed();
  frame();
}

inline std::string GameFixture::rackLetter(int rackIndex) const {
  return platform::twin::TwinNode::of(rackTile(rackIndex).letterString)->visibleText();
}

inline int GameFixture::rackIndexOf(const std::string& letter) const {
  for (int i = 0; i < 7; ++i) {
    if (rackTile(i).object.activeSelf() && rackLetter(i) == letter) return i;
  }
  return -1;
}

inline void GameFixture::lay(const std::vector<std::pair<std::string, int>>& moves) {
  for (const auto& [letter, cell] : moves) {
    const int i = rackIndexOf(letter);
    ASSERT_GE(i, 0) << letter;
    drag(rackTilePoint(i), cellPoint(cell));
  }
}

inline BoardTile* GameFixture::tileOn(int cell) const {
  for (auto* bt : gc().BoardTiles) {
    if (bt->currentslot == cell && bt->object) return bt;
  }
  return nullptr;
}

}  // namespace board::testing
