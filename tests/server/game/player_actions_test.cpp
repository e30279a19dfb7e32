// Identity, the menu's information, nickname and avatar; requests that are
// malformed or wrong-typed never break the service.
#include "service_fixture.h"

namespace game_test {
namespace {

// An empty fixture that gives these tests their own suite name; the helpers they use come from
// ServiceTest.
class PlayerActions : public ServiceTest {};

// Follows one device from unknown to named. Until a setPlayerName carrying newPlayer arrives,
// loadInfo answers new_user and the other actions tried here are refused with noPlayer.
TEST_F(PlayerActions, UnknownDeviceIsANewUserUntilItNamesItself) {
  const Json info = send("d1", {{"action", "loadInfo"}, {"loadFirstTime", "true"}});
  EXPECT_EQ(info["result"], "new_user");
  EXPECT_EQ(info["ratingsFormula"], "PP+(PP/5*(WP/LP))");
  EXPECT_EQ(send("d1", {{"action", "loadGame"}, {"gameId", "1"}})["reason"], "noPlayer");
  // Without newPlayer, setPlayerName is only a rename, so it must not create a player for an
  // unknown device.
  EXPECT_EQ(send("d1", {{"action", "setPlayerName"}, {"playerName", "Ann"}})["reason"], "noPlayer");
  const Json named = send("d1", {{"action", "setPlayerName"}, {"playerName", "  Ann  "}, {"newPlayer", "true"}});
  EXPECT_EQ(named["playerName"], "Ann");
  const Json menu = send("d1", {{"action", "loadInfo"}});
  // A known device is recognised by the absence of "result", so a menu answer must not carry that
  // key at all.
  EXPECT_FALSE(menu.contains("result"));
  EXPECT_EQ(menu["playerName"], "Ann");
  EXPECT_EQ(menu["playerAvatar"], 6);
  EXPECT_EQ(menu["playerLevel"], 1);
  EXPECT_EQ(menu["numberOfWords"], 3);
  EXPECT_TRUE(menu["games"].is_array());
  EXPECT_TRUE(menu.contains("ratings"));
  EXPECT_TRUE(menu["ratings"].contains("week_new"));
  // A device that says it already has the ratings gets the menu without them.
  EXPECT_FALSE(send("d1", {{"action", "loadInfo"}, {"ratingsLoaded", "true"}}).contains("ratings"));
  // A second "new player" from the same device keeps its player.
  send("d1", {{"action", "setPlayerName"}, {"playerName", "Anna"}, {"newPlayer", "true"}});
  // The id is compared with the one from before the second request, so this fails if a new player
  // was made; the name still changes, so the request works as a rename.
  EXPECT_EQ(send("d1", {{"action", "loadInfo"}})["playerId"], menu["playerId"]);
  EXPECT_EQ(send("d1", {{"action", "loadInfo"}})["playerName"], "Anna");
}

TEST_F(PlayerActions, NamesAndAvatarsAreChecked) {
  newPlayer("d1", "Ann");
  // A null reason marks a name that must be accepted. The third name has 21 characters and is
  // refused for its length.
  const struct {
    const char* name;
    const char* reason;
  } names[] = {{"", "badName"}, {"<b>x</b>", "badName"}, {"123456789012345678901", "badName"}, {"Zoë", nullptr}};
  for (const auto& n : names) {
    const Json a = send("d1", {{"action", "setPlayerName"}, {"playerName", n.name}});
    // An accepted answer has no reason and reads as the empty default, so the null in the table is
    // turned into an empty string too before comparing.
    EXPECT_EQ(a.value("reason", ""), n.reason ? n.reason : "") << n.name;
  }
  EXPECT_EQ(send("d1", {{"action", "loadInfo"}})["playerName"], "Zoë");
  const struct {
    const char* index;
    bool ok;
  } avatars[] = {{"0", true}, {"77", true}, {"78", false}, {"-1", false}, {"x", false}, {"", false}};
  // The order of the rows matters: 77 is the last index accepted and four refused ones follow it,
  // so reading 77 back afterwards shows that a refusal leaves the stored avatar alone.
  for (const auto& a : avatars) {
    const Json r = send("d1", {{"action", "setPlayerAvatar"}, {"avatarIndex", a.index}});
    EXPECT_EQ(!r.contains("failed"), a.ok) << a.index;
  }
  EXPECT_EQ(send("d1", {{"action", "loadInfo"}})["playerAvatar"], 77);
}

// Names that would look blank or like another player's are refused; the
// rest are stored in one form (NFC, spaces trimmed and collapsed).
TEST_F(PlayerActions, NicknamesAreNormalisedAndLookAlikesRefused) {
  newPlayer("d1", "Ann");
  // One letter and 19 marks make 20 code points, fewer than the 21 characters refused above, so
  // the marks and not the length are what is tested.
  const std::string e19 = "e" + [] {
    std::string marks;
    for (int i = 0; i < 19; ++i) marks += "\xcc\x81";  // U+0301 combining acute
    return marks;
  }();
  // Some literals are split in two because a hex escape takes in every hex digit that follows:
  // unsplit, the A of Ann would be read as part of the byte before it.
  const struct {
    std::string sent;
    std::string stored;  // empty: refused with refusal
    const char* refusal;
  } cases[] = {
      {"\xc2\xa0\xc2\xa0\xc2\xa0", "", "empty"},  // no-break spaces
      {"\xe3\x80\x80\xe3\x80\x80", "", "empty"},  // U+3000 ideographic space
      {"\xe2\x80\x83"
       "\xe2\x80\xaf",
       "", "empty"},                                           // em space, narrow no-break space
      {"\xe3\x85\xa4\xe3\x85\xa4", "", "invisibleCharacter"},  // U+3164 Hangul filler
      {"An\xe2\x80\x8bn", "", "invisibleCharacter"},           // zero-width space inside
      {"An\xe2\x80\x8dn", "", "invisibleCharacter"},           // zero-width joiner
      {"Ann\xc2\xad", "", "invisibleCharacter"},               // soft hyphen
      {"\xef\xbb\xbf"
       "Ann",
       "", "invisibleCharacter"},  // byte-order mark
      {e19, "", "tooManyMarks"},   // 19 combining marks on one letter
      {"\xcc\x81"
       "Ann",
       "", "tooManyMarks"},  // a mark on nothing
      {"...", "", "noLetterOrDigit"},
      {"' '", "", "noLetterOrDigit"},
      {"\xe2\x80\x94\xe2\x80\x94", "", "noLetterOrDigit"},  // em dashes
      {"Ann\tLee", "", "controlCharacter"},
      {"\xc2\xa0 Ann \xe3\x80\x80", "Ann", nullptr},         // every kind of space trimmed
      {"Ann \xc2\xa0\xe3\x80\x80 Lee", "Ann Lee", nullptr},  // and collapsed inside
      {"Zoe\xcc\x88", "Zo\xc3\xab", nullptr},                // decomposed: stored as NFC
      {"\xd0\x99\xd0\xbe\xd1\x81\xd0\xb8\xd0\xbf", "\xd0\x99\xd0\xbe\xd1\x81\xd0\xb8\xd0\xbf", nullptr},  // Йосип
      {"\xd0\x98\xcc\x86\xd0\xbe\xd1\x81\xd0\xb8\xd0\xbf", "\xd0\x99\xd0\xbe\xd1\x81\xd0\xb8\xd0\xbf",
       nullptr},                                                                              // И + breve: Й
      {"\xd0\x87\xd0\xb6\xd0\xb0\xd0\xba 7", "\xd0\x87\xd0\xb6\xd0\xb0\xd0\xba 7", nullptr},  // Їжак 7
      {"O'Brien", "O'Brien", nullptr},
      {"\xd0\xbc\xd0\xb0\xd1\x80\xe2\x80\x99\xd1\x8f\xd0\xbd\xd0\xb0",
       "\xd0\xbc\xd0\xb0\xd1\x80\xe2\x80\x99\xd1\x8f\xd0\xbd\xd0\xb0", nullptr},  // мар’яна
      {"Vi\xe1\xbb\x87t", "Vi\xe1\xbb\x87t", nullptr},                            // ệ: two marks, precomposed
      {"Anna \xe2\x9d\xa4\xef\xb8\x8f", "Anna \xe2\x9d\xa4\xef\xb8\x8f", nullptr},  // an emoji with its variation selector
  };
  for (const auto& c : cases) {
    const Json a = send("d1", {{"action", "setPlayerName"}, {"playerName", c.sent}});
    if (c.refusal) {
      EXPECT_EQ(a.value("reason", ""), "badName") << c.sent;
      // The reason is badName for every refusal; only the detail tells which check refused, so a
      // name stopped by the wrong check fails here.
      EXPECT_EQ(a.value("detail", ""), c.refusal) << c.sent;
    } else {
      EXPECT_FALSE(a.contains("failed")) << c.sent << ": " << a.dump();
      EXPECT_EQ(a.value("playerName", ""), c.stored) << c.sent;
      // The stored form must come back from a later request as well as in the answer. For example,
      // Zoe with a combining diaeresis is sent as 5 bytes and returns as the 4 bytes of Zoë.
      EXPECT_EQ(send("d1", {{"action", "loadInfo"}})["playerName"], c.stored) << c.sent;
    }
  }
}

// Calls handleMessage directly, so that each form carries exactly the credential and version
// written here. The player exists, so a refusal cannot be about an unknown device.
TEST_F(PlayerActions, CredentialAndVersion) {
  newPlayer("d1", "Ann");
  Json wrong = {{"action", "loadInfo"}, {"deviceUniqueIdentifier", "d1"}, {"auth", "Basic dmVyZGFubzp3cm9uZw=="}};
  EXPECT_EQ(service_->handleMessage(wrong)["reason"], "badCredential");
  wrong.erase("auth");
  EXPECT_EQ(service_->handleMessage(wrong)["reason"], "badCredential");
  // The type needs a name because the loop below runs over a braced list, whose elements must
  // state their type.
  struct Case {
    const char* version;
    bool told;
  };
  // Versions compare number by number, not as text: 1.10.0 is newer than 1.2 although it sorts
  // before it as a string. The notice stops at 1.2, with or without the final zero.
  for (const auto& c : {Case{"1.0.0", true}, Case{"1.1.9", true}, Case{"1.2", false}, Case{"1.2.0", false},
                        Case{"1.10.0", false}, Case{"2.0", false}}) {
    Json form = {{"action", "loadInfo"}, {"version", c.version}};
    form["deviceUniqueIdentifier"] = "d1";
    form["auth"] = "Basic dmVyZGFubzpzM2NyZXQ=";
    EXPECT_EQ(service_->handleMessage(form).contains("thereIsNewVersion"), c.told) << c.version;
  }
}

TEST_F(PlayerActions, MalformedRequestsGetFailedAnswers) {
  newPlayer("d1", "Ann");
  // The rows cover forms that are no object, a missing or unknown action, values of the wrong JSON
  // type, and numbers that are negative or too large for 64 bits.
  const Json bad[] = {
      Json::array({1, 2}),
      Json("text"),
      Json::object(),
      {{"action", 5}},
      {{"action", "noSuchThing"}},
      {{"action", "loadGame"}, {"gameId", Json::array()}},
      {{"action", "loadGame"}, {"gameId", "-3"}},
      {{"action", "loadGame"}, {"gameId", "99999999999999999999999"}},
      {{"action", "getChatMessages"}, {"gameId", 7}},
      {{"action", "setPlayerAvatar"}, {"avatarIndex", 5}},
      {{"action", "saveGame"}, {"game_id", "0"}},
      {{"action", "saveGame"}, {"game_id", Json::object()}},
      {{"action", "joinFriendsGame"}, {"code", Json::array({1})}},
      {{"action", "checkWords"},
       {"words",
        [] {
          // Builds 200 entries, 800 characters with a trailing comma, as one oversized word list.
          std::string many;
          for (int i = 0; i < 200; ++i) many += "cat,";
          return many;
        }()}},
      {{"action", "testAdvanceClock"}, {"seconds", "-5"}},
  };
  for (Json form : bad) {
    Json answer;
    // Only an object can take the device and credential keys. The array and the plain text go in
    // as they are and must still get an answer.
    if (form.is_object()) {
      form["deviceUniqueIdentifier"] = "d1";
      form["auth"] = "Basic dmVyZGFubzpzM2NyZXQ=";
    }
    // A throw ends the test here, since there would be no answer to check. The form is cut to 80
    // characters to keep the long word list out of the message.
    ASSERT_NO_THROW(answer = service_->handleMessage(form)) << form.dump().substr(0, 80);
    EXPECT_TRUE(answer.contains("failed") || answer.contains("wrongCode")) << form.dump().substr(0, 80);
  }
}

}  // namespace
}  // namespace game_test
