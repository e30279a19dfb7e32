#pragma once
// The system's text size against the standard one, where each system keeps it.

namespace platform::qt {

// 1 for the standard size; clamped to [0.8, 2]. On the desktop: the
// application font's size against the one it had at start (the first call):
// a desktop or a user that enlarges the application font enlarges the
// scenes' texts; desktops tell no separate text size.
// Android (Configuration.fontScale) and iOS (UIFontMetrics, the Dynamic Type
// setting) feed in here, each behind its own branch.
double systemFontScale();

}  // namespace platform::qt
