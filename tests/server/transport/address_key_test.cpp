// The key connections are counted under for the per-address cap.
#include <gtest/gtest.h>

#include "transport/server_core.h"

namespace verdano::transport::detail {
namespace {

TEST(AddressKey, IPv4AsItIsIPv6ByItsSubscriberNetwork) {
  const struct {
    const char* address;
    const char* key;
  } cases[] = {
      {"203.0.113.7", "203.0.113.7"},
      {"::ffff:203.0.113.7", "203.0.113.7"},  // a dual-stack socket's IPv4 peer
      {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
      {"2001:db8:1:2:ffff::1", "2001:db8:1:2::/64"},  // same /64: one count
      {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
      {"::1", "::/64"},
  };
  for (const auto& c : cases) EXPECT_EQ(addressKey(asio::ip::make_address(c.address)), c.key) << c.address;
}

}  // namespace
}  // namespace verdano::transport::detail
