/*
 * Looks up the avatar's child objects once and later writes the picture and the level text into
 * them.
 */
#include "views/avatar.h"

#include <cstdio>

Avatar::Avatar(const platform::Object& avatarObject)
    : object(avatarObject),
      currentSprite(avatarObject.find("avatarPicture")),
      level(avatarObject.find("level")),
      levelContainer(avatarObject.find("levelContainer")) {}

std::string Avatar::pictureName(int index) {
  if (index < 0 || index >= kCount) index = kDefaultIndex;
  char name[32];
  std::snprintf(name, sizeof name, "avatars/avatar_%02d", index);
  return name;
}

void Avatar::setSprite(int index) {
  // The index is replaced before it is stored, so spriteIndex matches the picture shown. Index 7
  // gives "avatars/avatar_07".
  if (index < 0 || index >= kCount) index = kDefaultIndex;
  spriteIndex = index;
  currentSprite.setImage(pictureName(index));
}

void Avatar::setLevel(const std::string& lvl) { level.setPlainText(lvl); }
