#pragma once
// The anchored rectangle model of user-interface objects: anchors in the
// parent (0..1), a pivot (0..1 of the own rect), the anchored position of the
// pivot from the anchors' reference point, and the size beyond the anchors.
// Canvas units, y up.
#include "platform/types.h"

namespace platform {

struct RectTransform {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
  friend bool operator==(const RectTransform&, const RectTransform&) = default;

  // The rect inside a parent rect (both absolute canvas units).
  Rect layout(const Rect& parent) const;
  // Where the pivot lands inside a parent rect.
  Vec2 pivotPoint(const Rect& parent) const;
  // Edges relative to the anchors, as the rect's lower-left and upper-right offsets.
  Vec2 offsetMin() const;
  Vec2 offsetMax() const;
  void setOffsetMin(Vec2 value);
  void setOffsetMax(Vec2 value);
  // Size that keeps the current anchors: sizeDelta for the given parent.
  void setSize(Vec2 size, const Rect& parent);
  // Anchored position that puts the pivot at an absolute canvas point.
  void placePivotAt(Vec2 point, const Rect& parent);
};

}  // namespace platform
