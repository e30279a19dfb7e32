#pragma once
// The whole in-memory platform for a test: every service, wired as the app
// wires the real ones. Construct it, install its services (or pass them),
// build the controllers, then step time with loop.advance(...).
//
//   platform::twin::TwinPlatform p;
//   platform::ServicesScope scope(p.services());
//   p.scenes.loadScene("menu");
//   p.loop.runFrames(1);  // the load happens after the frame
#include "platform/ads.h"
#include "platform/input_state.h"
#include "platform/push.h"
#include "platform/services.h"
#include "platform/sign_in.h"
#include "platform/twin/manual_loop.h"
#include "platform/twin/memory_files.h"
#include "platform/twin/memory_preferences.h"
#include "platform/twin/recorders.h"
#include "platform/twin/scripted_socket.h"
#include "platform/twin/twin_ads.h"
#include "platform/twin/twin_appearance.h"
#include "platform/twin/twin_device.h"
#include "platform/twin/twin_downloads.h"
#include "platform/twin/twin_jobs.h"
#include "platform/twin/twin_resources.h"
#include "platform/twin/twin_scenes.h"

namespace platform::twin {

class TwinPlatform {
 public:
  TwinPlatform();
  Services services();
  // Screen size for device, camera and canvas at once.
  void setScreenSize(Vec2 pixels);

  // Declaration order is construction order: the loop first, then what
  // subscribes to it (scenes, then input, so input runs before controllers).
  ManualLoop loop;
  TwinScenes scenes{loop};
  InputState input{loop, scenes};
  MemoryPreferences preferences;
  TwinResources resources;
  TwinDevice device{preferences};
  MemoryFiles files{"/data"};
  RecordingAudio audio;
  RecordingLog log;
  ScriptedSocketFactory sockets;
  TwinAds ads;
  TwinPush push;
  NoSignIn signIn;
  TwinDownloads downloads;
  TwinAppearance appearance;
  TwinJobs jobs{loop};
};

}  // namespace platform::twin
