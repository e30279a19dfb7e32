/*
 * Connects the in-memory services that depend on each other and hands them out together.
 */
#include "platform/twin/twin_platform.h"

namespace platform::twin {

// Takes the path from the file store, so both name the same root.
TwinPlatform::TwinPlatform() { device.setPersistentDataPath(files.root()); }

// The pointers lead to this object's members, so it must outlive their users and stay in place.
Services TwinPlatform::services() {
  Services s;
  s.loop = &loop;
  s.scenes = &scenes;
  s.input = &input;
  s.preferences = &preferences;
  s.resources = &resources;
  s.device = &device;
  s.files = &files;
  s.audio = &audio;
  s.log = &log;
  s.sockets = &sockets;
  s.ads = &ads;
  s.push = &push;
  s.signIn = &signIn;
  s.downloads = &downloads;
  s.appearance = &appearance;
  s.jobs = &jobs;
  return s;
}

void TwinPlatform::setScreenSize(Vec2 pixels) {
  device.setScreenSize(pixels);
  scenes.setScreenSize(pixels);
}

}  // namespace platform::twin
