/*
 * Keeps one process-wide map of texts and the list of live SceneTexts objects. setTexts() stores
 * the new map before it signals the objects, so a binding that reads again gets the new texts.
 */
#include "platform/qt/scene_texts.h"

#include <vector>

namespace platform::qt {

namespace {

QVariantMap& current() {
  static QVariantMap texts;
  return texts;
}

std::vector<SceneTexts*>& instances() {
  static std::vector<SceneTexts*> list;
  return list;
}

}  // namespace

SceneTexts::SceneTexts(QObject* parent) : QObject(parent) { instances().push_back(this); }

SceneTexts::~SceneTexts() { std::erase(instances(), this); }

QVariantMap SceneTexts::texts() { return current(); }

void SceneTexts::setTexts(const QVariantMap& texts) {
  if (current() == texts) return;
  current() = texts;
  for (auto* t : instances()) emit t->textsChanged();
}

}  // namespace platform::qt
