/*
 * Feeds one fuzz input to a real game service and traps as soon as an answer or the stored game
 * breaks a rule. Input that parses as JSON goes in once as sent and, if it is an object, through
 * the form reader and then in again with missing envelope members filled in. The inputs of a
 * process share one world with a seeded two-player game, so what one input changes is there for
 * the next. Each object input ends with loading that game again.
 */
#include "request_fuzz.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/form.h"
#include "game/game_service.h"
#include "game/save_form.h"
#include "game/text_checks.h"
#include "rules/self_play.h"
#include "rules/turn_check.h"
#include "storage/clock.h"
#include "storage/storage.h"
#include "text/json_nesting.h"
#include "transport/packet.h"

namespace {

namespace fs = std::filesystem;
namespace st = server::storage;
using server::game::Json;

// Has to match clientId and clientSecret in the World settings, or the seeding requests are
// refused.
constexpr const char* kAuth = "Basic dmVyZGFubzpzM2NyZXQ=";  // verdano:s3cret
// The first two get a seat in the seeded game; the third is not registered by World.
constexpr const char* kDevices[] = {"fuzz-host", "fuzz-guest", "fuzz-stranger"};

// A trap ends the process at once, where an exception could be caught on the way and hide the
// finding.
[[noreturn]] void fault() { __builtin_trap(); }

// One world per process: inputs share the database, as requests share a server.
struct World {
  fs::path dir;
  std::shared_ptr<st::ManualClock> clock;
  std::shared_ptr<st::Storage> storage;
  std::unique_ptr<server::game::GameService> service;
  st::Id gameId = 0;

  World() {
    // mkdtemp writes the chosen name over the X's, so the buffer must be writable and dir is set
    // after the call.
    std::string pattern = (fs::temp_directory_path() / "verdano-request-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data())) fault();
    dir = pattern;
    clock = std::make_shared<st::ManualClock>(1772618400);
    st::Options options;
    options.target = (dir / "fuzz.db").string();
    options.clock = clock;
    storage = st::openStorage(options);

    rules::SelfPlayOptions play;
    play.gameRulesType = "fewWords";
    play.seed = 7;
    play.giveUpPerMille = 0;
    const auto game = rules::playRandomGame(play);
    std::vector<std::string> words = {"cat", "dog", "zebra"};
    // The words of the first two turns go into the list: record 1 has to be accepted below, and
    // record 2 lets an input carry the game on.
    for (std::size_t i = 1; i < game.records.size() && i <= 2; ++i) {
      const rules::TurnContext ctx{rules::GameKind::Internet, game.movers[i - 1], "en", "fewWords"};
      const auto v = i == 1 ? rules::checkOpeningTurn(game.records[i], ctx)
                            : rules::checkTurn(game.records[i - 1], game.records[i], ctx);
      for (const auto& w : v.words) words.push_back(server::game::lowerWord(w));
    }
    // unique drops only equal neighbours, so the sort must come first.
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::string list;
    for (const auto& w : words) list += w + "\n";
    auto data = std::make_shared<server::game::WordData>();
    data->setLanguage("en", list, "cat\ta small feline\n", "dog\tplural\n");

    server::game::GameSettings settings;
    settings.clientId = "verdano";
    settings.clientSecret = "s3cret";
    settings.latestVersion = "1.2.0";
    settings.clockControl = true;
    auto manual = clock;
    // Bounded steps keep the clock within a century of inputs' reach.
    service = std::make_unique<server::game::GameService>(storage, data, clock, settings, [manual](std::int64_t s) {
      manual->advance(std::min<std::int64_t>(s, 7 * 86400));
    });

    for (const char* device : {kDevices[0], kDevices[1]}) {
      send(device, {{"action", "setPlayerName"}, {"playerName", std::string("P") + device[5]}, {"newPlayer", "true"}});
    }
    const Json first = send(kDevices[0], server::game::saveFormFromRecord(game.records[1]));
    gameId = first.value("game_id", st::Id{0});
    const Json joined = send(kDevices[1], {{"action", "joinOrLoadGame"}, {"gameRulesType", "fewWords"}});
    // The guest must land in the host's game; 0 means the answer held no game id.
    if (gameId == 0 || joined.value("game_id", st::Id{0}) != gameId) fault();
  }
  // The service goes before the storage it uses, and the folder last. The error_code form keeps a
  // failed removal from throwing out of the destructor.
  ~World() {
    service.reset();
    storage.reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  Json send(const std::string& device, Json fields) {
    fields["deviceUniqueIdentifier"] = device;
    fields["language"] = "en";
    fields["version"] = "1.0.0";
    fields["auth"] = kAuth;
    return service->handleMessage(fields);
  }
};

World& world() {
  static World w;
  return w;
}

void checkAnswer(const Json& answer) {
  if (!answer.is_object() || !answer.contains("action") || !answer["action"].is_string()) fault();
  if (answer.contains("failed") && !(answer.contains("reason") && answer["reason"].is_string())) fault();
  // What goes back out must survive the encoder.
  if (answer.dump(-1, ' ', false, Json::error_handler_t::replace).empty()) fault();
}

// Every reading of every member, whatever its type, must hold together.
void readForm(const Json& message) {
  const server::game::Form form(message);
  for (const auto& [key, value] : message.items()) {
    if (!form.has(key)) fault();
    const std::string text = form.text(key);
    // A JSON 7 or true has to read as empty text, and the integer and flag below must then agree
    // with that empty text.
    if (!value.is_string() && !text.empty()) fault();
    if (form.integer(key) != server::game::parseDecimal(text)) fault();
    if (form.flag(key) != (text == "true")) fault();
  }
  // These calls only must not crash: an input may hold a member with an empty name, so no result
  // is fixed.
  form.has("");
  form.integer("");
}

}  // namespace

void fuzzRequestInput(const std::uint8_t* data, std::size_t size) {
  using namespace verdano::transport;
  World& w = world();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!text::jsonNestsAtMost(text, kMaxJsonDepth)) return;  // the transport refuses these before parsing
  const auto parsed = parseJson(text);
  if (!parsed) return;

  // As sent: most are refused at the door (credential, unknown action).
  checkAnswer(w.service->handle(Request{"FUZZ", "127.0.0.1", *parsed}));
  if (!parsed->is_object()) return;
  readForm(*parsed);

  // With the client's envelope filled in where missing, so the input reaches the handlers.
  Json enveloped = *parsed;
  // The input's length picks the player, so a replay uses the same one: 301 bytes give index 1,
  // the guest.
  const char* device = kDevices[size % 3];
  for (const auto& [key, value] : {std::pair<const char*, Json>{"auth", kAuth},
                                   {"deviceUniqueIdentifier", device},
                                   {"language", "en"},
                                   {"version", "1.0.0"}}) {
    if (!enveloped.contains(key)) enveloped[key] = value;
  }
  checkAnswer(w.service->handleMessage(enveloped));

  // Whatever came in, the seeded game is still there for its players.
  const Json load = w.send(kDevices[0], {{"action", "loadGame"}, {"gameId", std::to_string(w.gameId)}});
  checkAnswer(load);
  if (load.contains("failed")) fault();
}
