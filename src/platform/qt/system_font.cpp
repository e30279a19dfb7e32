/*
 * Holds one text scale for the whole process, 1 until it is set, and the list of live SystemFont
 * objects. A changed scale is stored first and then signalled to each of them.
 */
#include "platform/qt/system_font.h"

#include <algorithm>
#include <vector>

namespace platform::qt {

namespace {

double& current() {
  static double value = 1;
  return value;
}

std::vector<SystemFont*>& instances() {
  static std::vector<SystemFont*> list;
  return list;
}

}  // namespace

SystemFont::SystemFont(QObject* parent) : QObject(parent) { instances().push_back(this); }

SystemFont::~SystemFont() { std::erase(instances(), this); }

double SystemFont::scale() { return current(); }

void SystemFont::setScale(double scale) {
  if (current() == scale) return;
  current() = scale;
  for (auto* font : instances()) emit font->scaleChanged();
}

}  // namespace platform::qt
