/*
 * Holds the one dark flag that C++ sets and QML binds to.
 */
#include "colour_scheme_state.h"

#include <QQmlEngine>

namespace platform::qt {

ColourSchemeState& ColourSchemeState::instance() {
  static ColourSchemeState* state = new ColourSchemeState;  // lives as long as the process
  return *state;
}

ColourSchemeState* ColourSchemeState::create(QQmlEngine*, QJSEngine*) {
  auto* state = &instance();
  // Keeps the engine from deleting an object that instance() still hands out.
  QQmlEngine::setObjectOwnership(state, QQmlEngine::CppOwnership);
  return state;
}

void ColourSchemeState::setDark(bool dark) {
  // An unchanged value emits nothing, so bindings are not re-evaluated.
  if (dark_ == dark) return;
  dark_ = dark;
  emit darkChanged();
}

}  // namespace platform::qt
