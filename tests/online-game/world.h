#pragma once
// The devices of one test and the real time between them: each step pumps
// the Qt event loop (the sockets and the server live in real time), then
// steps every device's twin clock in turn.
#include <functional>
#include <string>
#include <vector>

#include "device.h"

namespace online_test {

class World {
 public:
  explicit World(std::vector<Device*> devices) : devices_(std::move(devices)) {}

  void step();
  // Steps until done() holds, checked with device active; false when it has
  // not within realSeconds of wall time.
  bool runUntil(Device& device, const std::function<bool()>& done, double realSeconds = 20);
  // Steps until device's twin clock has moved on by seconds.
  bool runFor(Device& device, double seconds);

 private:
  std::vector<Device*> devices_;
};

}  // namespace online_test
