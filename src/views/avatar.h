#pragma once
// One avatar picture with its level badge, as every avatar of the menu shows
// it. The object holds the children "avatarPicture" (the image), "level" (the
// label) and "levelContainer" (the badge around it).
#include <string>

#include "platform/scene_object.h"

class Avatar {
 public:
  static constexpr int kCount = 78;
  // Out-of-range indices (the server's word, not ours) show this one.
  static constexpr int kDefaultIndex = 6;

  explicit Avatar(const platform::Object& object);

  // "avatars/avatar_NN"; an index outside 0..77 gives the default picture.
  static std::string pictureName(int index);

  void setSprite(int index);
  void setLevel(const std::string& lvl);

  platform::Object object;
  platform::Object currentSprite;
  platform::Object level;
  platform::Object levelContainer;
  int spriteIndex = 0;
};
