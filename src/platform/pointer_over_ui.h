#pragma once
// Whether the pointer or the first finger is over the user interface, for a
// screen that asks every frame. The ray cast walks every shown object, so it
// runs again only when the pointer or the first finger moved, went down or
// went up; a resting pointer costs nothing.
#include "platform/input.h"

namespace platform {

class PointerOverUi {
 public:
  bool operator()(const Input& input);

 private:
  struct Seen {
    Vec2 pointer;
    bool down = false;
    bool held = false;
    bool up = false;
    int finger = -1;
    Vec2 fingerAt;
    friend bool operator==(const Seen&, const Seen&) = default;
  };

  Seen seen_;
  bool known_ = false;
  bool over_ = false;
};

}  // namespace platform
