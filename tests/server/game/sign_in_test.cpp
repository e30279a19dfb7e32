// Sign-in with OpenID Connect ID tokens from the local identity provider: the
// account follows its player to a new device with his games, name and avatar;
// a token that proves nothing is refused with its reason and the device stays
// its own player.
#include <filesystem>

#include "local_idp.h"
#include "service_fixture.h"

namespace game_test {
namespace {

namespace st = server::storage;
using verdano::idp::LocalIdentityProvider;
using verdano::idp::TokenRequest;

constexpr const char* kIssuer = "http://127.0.0.1/verdano-idp";
constexpr const char* kAudience = "verdano-app";

class SignIn : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    idp_ = std::make_unique<LocalIdentityProvider>(LocalIdentityProvider::openOrCreate((dir_ / "idp").string()));
    // The base SetUp has already built a service without a verifier. This one reads the provider's
    // public keys from its file and judges expiry by the manual clock; restart then builds a
    // service that uses it.
    identities_ = std::make_shared<server::game::OidcVerifier>(
        server::game::OidcSettings{kIssuer, kAudience, idp_->jwksPath()}, clock_);
    restart();
  }
  // The issue time is taken from the manual clock at each call, so a test can age a token by
  // changing issuedAt or by advancing the clock.
  TokenRequest ann() const {
    TokenRequest r;
    r.name = "Ann Lee";
    r.picture = "http://127.0.0.1/ann.png";
    r.issuer = kIssuer;
    r.audience = kAudience;
    r.issuedAt = clock_->now();
    return r;
  }
  Json asSignedIn(const std::string& device, Json fields, const std::string& token) {
    fields["accessToken"] = token;
    return send(device, std::move(fields));
  }
  Json menu(const std::string& device, const std::string& token) {
    return asSignedIn(device, {{"action", "loadInfo"}, {"ratingsLoaded", "true"}}, token);
  }
  std::unique_ptr<LocalIdentityProvider> idp_;
};

// Follows one identity over two devices: phone-a creates the player and links it, phone-b then
// reaches the same player with a token alone.
TEST_F(SignIn, ASecondDeviceWithTheSameIdentityIsTheSamePlayerWithHisGames) {
  const auto played = playGame("fewWords", 11);
  allowWords(played.words);
  const auto annId = newPlayer("phone-a", "Ann");
  send("phone-a", {{"action", "setPlayerAvatar"}, {"avatarIndex", "12"}});
  const std::string token = idp_->issue(ann());
  // The first request with a token links the identity to the player the device already has. The
  // player id must not change, and "facebookId" now carries the token's subject.
  const Json linked = menu("phone-a", token);
  EXPECT_EQ(linked["playerId"], annId);
  EXPECT_EQ(linked["facebookId"], LocalIdentityProvider::subjectOf("Ann Lee"));

  // Device A plays, signed in: the host's turns carry the token.
  newPlayer("bob", "Bob");
  const auto& g = played.game;
  st::Id id = 0;
  // Seat 1 is Ann on phone-a and seat 2 is Bob. He joins right after the first save, because the
  // second turn is his.
  for (std::size_t i = 1; i <= 3; ++i) {
    Json form = saveForm(g.records[i], id);
    const Json a = g.movers[i - 1] == 1 ? asSignedIn("phone-a", form, token) : send("bob", form);
    ASSERT_FALSE(a.contains("failed")) << a.dump();
    if (i == 1) {
      id = a.value("game_id", st::Id{0});
      send("bob", {{"action", "joinOrLoadGame"}, {"gameRulesType", "fewWords"}});
    }
  }

  // Device B, new: signed out it is nobody; signed in it is Ann, with her game.
  EXPECT_EQ(send("phone-b", {{"action", "loadInfo"}, {"ratingsLoaded", "true"}})["result"], "new_user");
  // This is a newly issued token, not the string phone-a used, so the player is found by identity.
  const Json onB = menu("phone-b", idp_->issue(ann()));
  EXPECT_EQ(onB["playerId"], annId);
  EXPECT_EQ(onB["playerName"], "Ann");
  EXPECT_EQ(onB["playerAvatar"], 12);
  ASSERT_EQ(onB["games"].size(), 1u);
  EXPECT_EQ(onB["games"][0]["id"], id);
  EXPECT_EQ(onB["games"][0]["opponentName"], "Bob");
  // The token first used on phone-a works here too: it is not tied to a device.
  const Json game = asSignedIn("phone-b", {{"action", "loadGame"}, {"gameId", std::to_string(id)}}, token);
  EXPECT_FALSE(game.contains("failed")) << game.dump();
  EXPECT_EQ(game["currentTurn"], 3);

  // Signed out again, device B is its own (new) device; another identity is another player.
  EXPECT_EQ(send("phone-b", {{"action", "loadInfo"}, {"ratingsLoaded", "true"}})["result"], "new_user");
  // Only the name differs from Ann's request, and that is enough for another subject. The menu
  // answers "new_user" because no player is linked to it.
  auto other = ann();
  other.name = "Eve";
  EXPECT_EQ(menu("phone-b", idp_->issue(other))["result"], "new_user");
}

// Each broken token is sent from a device that already has a player. The request itself must still
// succeed as that player, with the reason in "signInRefused" and no link made.
TEST_F(SignIn, TokensThatProveNothingAreRefusedWithTheirReason) {
  const auto annId = newPlayer("phone-a", "Ann");
  // A provider opened in another directory has its own key, so it can sign the same claims for the
  // same issuer and audience without being the one the service knows.
  const auto forger = LocalIdentityProvider::openOrCreate((dir_ / "forger").string());
  auto expired = ann();
  // Two hours back is beyond the lifetime of a token issued with the default settings.
  expired.issuedAt = clock_->now() - 7200;
  auto otherAudience = ann();
  otherAudience.audience = "someone-else";
  auto otherIssuer = ann();
  otherIssuer.issuer = "http://127.0.0.1/elsewhere";
  std::string unsignedToken = idp_->issue(ann());
  // The header is swapped for another one, then everything after the last dot is cut. The dot
  // itself stays, so the token still has three parts and its signature part is empty.
  unsignedToken = "eyJhbGciOiJub25lIiwidHlwIjoiSldUIn0" + unsignedToken.substr(unsignedToken.find('.'));
  unsignedToken = unsignedToken.substr(0, unsignedToken.rfind('.') + 1);
  std::string tampered = idp_->issue(ann());
  // Flips one bit in the fifth character after the first dot, which lies in the claims, so the
  // signature no longer matches what was signed.
  tampered[tampered.find('.') + 5] ^= 1;
  const std::string ours = idp_->issue(ann()), theirs = forger.issue(ann());
  // Our header names our key, while the claims and the signature come from the other provider. The
  // key is therefore found and the signature fails against it; the plain token of that provider,
  // in the next case, fails earlier because its key is unknown.
  const std::string forged = ours.substr(0, ours.find('.')) + theirs.substr(theirs.find('.'));
  struct Case {
    const char* what;
    std::string token;
    const char* reason;
  };
  const Case cases[] = {
      {"signed by another key under our key's id", forged, "badSignature"},
      {"signed by a key we do not know", forger.issue(ann()), "unknownKey"},
      {"expired", idp_->issue(expired), "expired"},
      {"for another audience", idp_->issue(otherAudience), "wrongAudience"},
      {"from another issuer", idp_->issue(otherIssuer), "wrongIssuer"},
      {"unsigned", unsignedToken, "unsupportedAlgorithm"},
      {"claims changed after signing", tampered, "badSignature"},
      {"not a token", "hello", "malformed"},
  };
  for (const auto& c : cases) {
    const Json a = menu("phone-a", c.token);
    EXPECT_EQ(a.value("signInRefused", ""), c.reason) << c.what;
    EXPECT_EQ(a["playerId"], annId) << c.what << ": the device stays its own player";
    EXPECT_FALSE(a.contains("facebookId")) << c.what;
  }
  // Checked after all the cases, so none of the refused tokens may have left an identity on the
  // player.
  EXPECT_FALSE(storage_->players().player(annId)->identity.size()) << "nothing was linked";
}

}  // namespace
}  // namespace game_test
