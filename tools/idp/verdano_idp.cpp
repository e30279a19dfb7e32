// verdano-idp: the local identity provider on the command line.
//   verdano-idp DIR                      makes the key (once) and writes DIR/jwks.json
//   verdano-idp DIR --name Ann [--picture URL] [--sub S] [--aud A] [--iss I] [--iat T] [--ttl S]
//                                        prints a sign-in result: {"id_token",...}
#include <cstring>
#include <iostream>
#include <string>

#include "local_idp.h"

int main(int argc, char** argv) {
  if (argc < 2 || std::strncmp(argv[1], "--", 2) == 0) {
    std::cerr
        << "usage: verdano-idp DIR [--name N] [--picture URL] [--sub S] [--aud A] [--iss I] [--iat T] [--ttl S]\n";
    return 2;
  }
  try {
    const auto idp = verdano::idp::LocalIdentityProvider::openOrCreate(argv[1]);
    verdano::idp::TokenRequest r;
    bool wanted = false;
    for (int i = 2; i + 1 < argc; i += 2) {
      const std::string flag = argv[i], value = argv[i + 1];
      wanted = true;
      if (flag == "--name") r.name = value;
      else if (flag == "--picture") r.picture = value;
      else if (flag == "--sub") r.subject = value;
      else if (flag == "--aud") r.audience = value;
      else if (flag == "--iss") r.issuer = value;
      else if (flag == "--iat") r.issuedAt = std::stoll(value);
      else if (flag == "--ttl") r.lifetime = std::stoll(value);
      else {
        std::cerr << "verdano-idp: unknown flag " << flag << "\n";
        return 2;
      }
    }
    if (!wanted) {
      std::cout << idp.jwksPath() << "\n";
      return 0;
    }
    std::cout << idp.signInResult(r) << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "verdano-idp: " << e.what() << "\n";
    return 1;
  }
}
