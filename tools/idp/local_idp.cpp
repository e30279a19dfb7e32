/*
 * Plays an identity provider from a directory: openOrCreate loads or makes an RSA key there and
 * writes its public half as a JWKS file, issue signs RS256 tokens with the private half, and
 * signInResult wraps such a token in JSON. The key id links the two sides, as the same value
 * stands in the JWKS and in each token's header. An instance carries the directory, the PEM text
 * and the key id, which openOrCreate fills in before a token can be signed.
 */
#include "local_idp.h"

#include <jwt.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/sha.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace verdano::idp {

namespace {

namespace fs = std::filesystem;

// Base64url without '=' padding. Bits gather in buffer and leave six at a time: the bytes 01 00 01
// become "AQAB". Old bits that overflow out of buffer were already written.
std::string base64Url(const unsigned char* data, std::size_t n) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  unsigned buffer = 0;
  int bits = 0;
  for (std::size_t i = 0; i < n; ++i) {
    buffer = (buffer << 8) | data[i];
    bits += 8;
    while (bits >= 6) {
      bits -= 6;
      out += alphabet[(buffer >> bits) & 63];
    }
  }
  // The 2 or 4 bits left over are filled up with zeros on the right: the single byte FF gives
  // "_w".
  if (bits > 0) out += alphabet[(buffer << (6 - bits)) & 63];
  return out;
}

std::string hexSha256(const std::string& text) {
  unsigned char md[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), md);
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (unsigned char c : md) {
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  return out;
}

std::string readFile(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Gives the number as big-endian bytes without leading zeros, base64url coded, the form a JWK uses
// for n and e. OpenSSL allocates bn because it starts as null, so it is freed here.
std::string bnParam(EVP_PKEY* key, const char* name) {
  BIGNUM* bn = nullptr;
  if (EVP_PKEY_get_bn_param(key, name, &bn) <= 0) throw std::runtime_error("the key has no RSA parameters");
  std::string bytes(static_cast<std::size_t>(BN_num_bytes(bn)), '\0');
  BN_bn2bin(bn, reinterpret_cast<unsigned char*>(bytes.data()));
  BN_free(bn);
  return base64Url(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// The caller owns the returned key and must free it with EVP_PKEY_free.
EVP_PKEY* readKey(const std::string& pem) {
  BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
  EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  if (!key) throw std::runtime_error("key.pem is not a private key");
  return key;
}

}  // namespace

// The same name gives the same subject each time: "local-" and 20 hex digits.
std::string LocalIdentityProvider::subjectOf(const std::string& name) {
  return "local-" + hexSha256(name).substr(0, 20);
}

LocalIdentityProvider LocalIdentityProvider::openOrCreate(const std::string& dir) {
  fs::create_directories(dir);
  const fs::path keyPath = fs::path(dir) / "key.pem";
  // An existing key is kept, so key id and earlier tokens still match after a restart; deleting
  // key.pem changes the key id.
  if (!fs::exists(keyPath)) {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    if (!key) throw std::runtime_error("no RSA key made");
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    {
      // The block closes the stream, so the file is complete before it is read back below. The
      // data belongs to bio, which must live until the write is done.
      std::ofstream out(keyPath);
      out.write(data, len);
    }
    fs::permissions(keyPath, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    BIO_free(bio);
    EVP_PKEY_free(key);
  }
  LocalIdentityProvider idp;
  idp.dir_ = dir;
  idp.privatePem_ = readFile(keyPath);
  EVP_PKEY* key = readKey(idp.privatePem_);
  const std::string n = bnParam(key, OSSL_PKEY_PARAM_RSA_N), e = bnParam(key, OSSL_PKEY_PARAM_RSA_E);
  EVP_PKEY_free(key);
  // Derived from the modulus, so the same key gets the same id on each opening.
  idp.kid_ = hexSha256(n).substr(0, 16);
  const nlohmann::json jwks = {
      {"keys", nlohmann::json::array(
                   {{{"kty", "RSA"}, {"use", "sig"}, {"alg", "RS256"}, {"kid", idp.kid_}, {"n", n}, {"e", e}}})}};
  // Rewritten on every opening, so it matches the key just loaded.
  std::ofstream(idp.jwksPath()) << jwks.dump(2) << "\n";
  return idp;
}

std::string LocalIdentityProvider::issue(const TokenRequest& r) const {
  if (r.name.empty() && r.subject.empty()) throw std::runtime_error("a token needs a name or a subject");
  // Zero or a negative issuedAt means now. A set time fixes both claims: 1000 with a lifetime of
  // 600 expires at 1600.
  const long long iat =
      r.issuedAt > 0
          ? r.issuedAt
          : std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  jwt_t* jwt = nullptr;
  if (jwt_new(&jwt) != 0) throw std::runtime_error("no token made");
  const std::string sub = r.subject.empty() ? subjectOf(r.name) : r.subject;
  jwt_add_grant(jwt, "iss", r.issuer.c_str());
  jwt_add_grant(jwt, "sub", sub.c_str());
  jwt_add_grant(jwt, "aud", r.audience.c_str());
  jwt_add_grant_int(jwt, "iat", static_cast<long>(iat));
  jwt_add_grant_int(jwt, "exp", static_cast<long>(iat + r.lifetime));
  if (!r.name.empty()) jwt_add_grant(jwt, "name", r.name.c_str());
  if (!r.picture.empty()) jwt_add_grant(jwt, "picture", r.picture.c_str());
  jwt_add_header(jwt, "kid", kid_.c_str());
  const int rc = jwt_set_alg(jwt, JWT_ALG_RS256, reinterpret_cast<const unsigned char*>(privatePem_.data()),
                             static_cast<int>(privatePem_.size()));
  char* text = rc == 0 ? jwt_encode_str(jwt) : nullptr;
  // Freed before the check below, so a failed signing doesn't leak it.
  jwt_free(jwt);
  if (!text) throw std::runtime_error("the token was not signed");
  std::string out(text);
  // libjwt hands over a malloc'd string, hence free after the copy.
  free(text);
  return out;
}

std::string LocalIdentityProvider::signInResult(const TokenRequest& r) const {
  const std::string token = issue(r);
  // The subject follows the same rule as in issue and must keep doing so, or it would differ from
  // the token's. An empty name or picture appears here as "", while the token leaves it out.
  return nlohmann::json({{"id_token", token},
                         {"sub", r.subject.empty() ? subjectOf(r.name) : r.subject},
                         {"name", r.name},
                         {"picture", r.picture}})
      .dump();
}

}  // namespace verdano::idp
