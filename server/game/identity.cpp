/*
 * Checks signed sign-in tokens (JWTs) against a set of RSA public keys read from a file. The
 * constructor turns each usable key into PEM text filed under its key id, and throws if the
 * settings or the key set cannot be used. After that, verify() only reads this map: it picks a key
 * from the token's header, has libjwt check the signature, then compares the claims with the
 * settings and the clock. A failed check ends in a verdict carrying just a reason; success fills
 * in the account and identity.
 */
#include "game/identity.h"

#include <jwt.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace server::game {

namespace {

constexpr std::size_t kMaxTokenBytes = 8192;

// Collects 6 bits per character and emits a byte whenever 8 are held. "AQAB" gives 0, 16, 0, 1 and
// so the bytes 1, 0, 1, which is 65537 as a big-endian number. A character outside the alphabet,
// including "=" padding, yields nothing; fewer than 8 bits left at the end are dropped.
std::optional<std::string> base64UrlDecode(std::string_view in) {
  static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (char c : in) {
    const auto v = alphabet.find(c);
    if (v == std::string::npos) return std::nullopt;
    buffer = (buffer << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xFF);
    }
  }
  return out;
}

// The public key of a JWKS entry {"kty":"RSA","n":...,"e":...} as PEM, which libjwt reads.
std::string rsaPem(const std::string& n64, const std::string& e64) {
  const auto n = base64UrlDecode(n64), e = base64UrlDecode(e64);
  if (!n || !e || n->empty() || e->empty()) throw std::runtime_error("a key's n or e is not base64url");
  BIGNUM* bn = BN_bin2bn(reinterpret_cast<const unsigned char*>(n->data()), static_cast<int>(n->size()), nullptr);
  BIGNUM* be = BN_bin2bn(reinterpret_cast<const unsigned char*>(e->data()), static_cast<int>(e->size()), nullptr);
  OSSL_PARAM_BLD* bld = OSSL_PARAM_BLD_new();
  OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_N, bn);
  OSSL_PARAM_BLD_push_BN(bld, OSSL_PKEY_PARAM_RSA_E, be);
  OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(bld);
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
  EVP_PKEY* key = nullptr;
  std::string pem;
  if (ctx && EVP_PKEY_fromdata_init(ctx) > 0 && EVP_PKEY_fromdata(ctx, &key, EVP_PKEY_PUBLIC_KEY, params) > 0) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (PEM_write_bio_PUBKEY(bio, key) > 0) {
      char* data = nullptr;
      const long len = BIO_get_mem_data(bio, &data);
      // The bytes belong to the BIO, so they are copied before it is freed.
      pem.assign(data, static_cast<std::size_t>(len));
    }
    BIO_free(bio);
  }
  EVP_PKEY_free(key);
  EVP_PKEY_CTX_free(ctx);
  OSSL_PARAM_free(params);
  OSSL_PARAM_BLD_free(bld);
  BN_free(bn);
  BN_free(be);
  // A failed step above leaves pem empty, so the throw waits until every OpenSSL object has been
  // released.
  if (pem.empty()) throw std::runtime_error("a key of the key set is not a usable RSA key");
  return pem;
}

IdentityVerdict refused(std::string reason) {
  IdentityVerdict v;
  v.reason = std::move(reason);
  return v;
}

struct JwtFree {
  void operator()(jwt_t* j) const { jwt_free(j); }
};

// "aud" may be a single string or an array of strings. The string getter gives null for an array,
// which is then read as JSON; one equal entry is enough.
bool audienceMatches(jwt_t* jwt, const std::string& audience) {
  if (const char* aud = jwt_get_grant(jwt, "aud")) return audience == aud;
  char* json = jwt_get_grants_json(jwt, "aud");
  if (!json) return false;
  const auto list = nlohmann::json::parse(json, nullptr, false);
  // libjwt hands over this buffer, and the parsed list keeps its own copy.
  free(json);
  if (!list.is_array()) return false;
  for (const auto& a : list) {
    if (a.is_string() && a.get<std::string>() == audience) return true;
  }
  return false;
}

}  // namespace

struct OidcVerifier::Keys {
  std::map<std::string, std::string> pemByKid;
};

OidcVerifier::OidcVerifier(OidcSettings settings, std::shared_ptr<const storage::Clock> clock)
    : settings_(std::move(settings)), clock_(std::move(clock)), keys_(std::make_unique<Keys>()) {
  // An empty issuer here would equal an empty "iss" in a token, so both settings are required.
  if (settings_.issuer.empty() || settings_.audience.empty()) {
    throw std::runtime_error("sign-in needs an issuer and an audience");
  }
  std::ifstream in(settings_.jwksFile);
  if (!in) throw std::runtime_error("cannot read the sign-in key set " + settings_.jwksFile);
  std::stringstream text;
  text << in.rdbuf();
  const auto jwks = nlohmann::json::parse(text.str(), nullptr, false);
  if (!jwks.is_object() || !jwks.contains("keys") || !jwks["keys"].is_array()) {
    throw std::runtime_error("the sign-in key set is not a JWKS object with \"keys\"");
  }
  for (const auto& k : jwks["keys"]) {
    if (!k.is_object() || k.value("kty", "") != "RSA") continue;
    if (k.contains("use") && k.value("use", "") != "sig") continue;
    // A key without "kid" is filed under the empty string, and a repeated "kid" replaces the
    // earlier key. One RSA signing key that cannot be converted makes the whole constructor throw.
    keys_->pemByKid[k.value("kid", "")] = rsaPem(k.value("n", ""), k.value("e", ""));
  }
  if (keys_->pemByKid.empty()) throw std::runtime_error("the sign-in key set holds no RSA signing key");
  if (!clock_) clock_ = std::make_shared<storage::SystemClock>();
}

OidcVerifier::~OidcVerifier() = default;

std::size_t OidcVerifier::keyCount() const { return keys_->pemByKid.size(); }

IdentityVerdict OidcVerifier::verify(std::string_view, std::string_view token) const {
  if (token.empty() || token.size() > kMaxTokenBytes) return refused("malformed");
  const auto dot = token.find('.');
  if (dot == std::string_view::npos || token.find('.', dot + 1) == std::string_view::npos) return refused("malformed");
  // The header picks the key; only RS256 is taken, so a token cannot make
  // the public key serve as an HMAC secret or go unsigned.
  const auto headerText = base64UrlDecode(token.substr(0, dot));
  if (!headerText) return refused("malformed");
  const auto header = nlohmann::json::parse(*headerText, nullptr, false);
  if (!header.is_object()) return refused("malformed");
  if (header.value("alg", "") != "RS256") return refused("unsupportedAlgorithm");
  const std::string kid = header.value("kid", "");
  auto key = keys_->pemByKid.find(kid);
  // A token that names no key is still accepted for checking when there is exactly one to choose
  // from.
  if (key == keys_->pemByKid.end() && kid.empty() && keys_->pemByKid.size() == 1) key = keys_->pemByKid.begin();
  if (key == keys_->pemByKid.end()) return refused("unknownKey");

  jwt_t* raw = nullptr;
  const std::string tokenText(token);
  if (jwt_decode(&raw, tokenText.c_str(), reinterpret_cast<const unsigned char*>(key->second.data()),
                 static_cast<int>(key->second.size())) != 0 ||
      !raw) {
    if (raw) jwt_free(raw);
    return refused("badSignature");
  }
  std::unique_ptr<jwt_t, JwtFree> jwt(raw);
  if (jwt_get_alg(jwt.get()) != JWT_ALG_RS256) return refused("unsupportedAlgorithm");
  const char* iss = jwt_get_grant(jwt.get(), "iss");
  if (!iss || settings_.issuer != iss) return refused("wrongIssuer");
  if (!audienceMatches(jwt.get(), settings_.audience)) return refused("wrongAudience");
  const long long now = clock_->now();
  errno = 0;
  const long exp = jwt_get_grant_int(jwt.get(), "exp");
  // A missing "exp" reads as 0, so a token without an expiry is refused.
  if (exp <= 0) return refused("noExpiry");
  // The leeway tolerates clock differences both ways. With 60 seconds, a token with "exp" 1000
  // passes at 1059 and is refused at 1060; one with "nbf" 1000 passes from 940 on.
  if (now >= exp + settings_.leewaySeconds) return refused("expired");
  const long nbf = jwt_get_grant_int(jwt.get(), "nbf");
  const long iat = jwt_get_grant_int(jwt.get(), "iat");
  if ((nbf > 0 && nbf > now + settings_.leewaySeconds) || (iat > 0 && iat > now + settings_.leewaySeconds)) {
    return refused("notYetValid");
  }
  const char* sub = jwt_get_grant(jwt.get(), "sub");
  if (!sub || !*sub || std::string_view(sub).size() > 128) return refused("noSubject");
  IdentityVerdict v;
  v.account = sub;
  // The issuer is part of the identity because a subject is unique only within its issuer.
  v.identity = "oidc:" + settings_.issuer + "#" + v.account;
  return v;
}

}  // namespace server::game
