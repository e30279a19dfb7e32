#pragma once
// The "menu" and "game" scenes of a twin device, with the objects and
// templates the controllers look for by name, as the QML scenes hold them.
#include "platform/twin/twin_platform.h"

namespace online_test {

void describeScenes(platform::twin::TwinPlatform& p);

}  // namespace online_test
