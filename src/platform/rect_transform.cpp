/*
 * Turns anchors, pivot, position and size difference into a rect inside a parent, and back again
 * for the setters. pivotPoint() does not depend on sizeDelta, so the size can change while the
 * pivot stays in place.
 */
#include "platform/rect_transform.h"

namespace platform {

// Anchors 0 and 1 in a parent 200 wide, with sizeDelta -20, pivot 0.5 and no offset, give width
// 180 and x = 100 - 90 = 10.
Rect RectTransform::layout(const Rect& parent) const {
  const float ax0 = parent.x + anchorMin.x * parent.width;
  const float ax1 = parent.x + anchorMax.x * parent.width;
  const float ay0 = parent.y + anchorMin.y * parent.height;
  const float ay1 = parent.y + anchorMax.y * parent.height;
  const float width = ax1 - ax0 + sizeDelta.x;
  const float height = ay1 - ay0 + sizeDelta.y;
  const Vec2 p = pivotPoint(parent);
  return Rect{p.x - pivot.x * width, p.y - pivot.y * height, width, height};
}

Vec2 RectTransform::pivotPoint(const Rect& parent) const {
  const float ax0 = parent.x + anchorMin.x * parent.width;
  const float ax1 = parent.x + anchorMax.x * parent.width;
  const float ay0 = parent.y + anchorMin.y * parent.height;
  const float ay1 = parent.y + anchorMax.y * parent.height;
  return Vec2{ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x, ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y};
}

Vec2 RectTransform::offsetMin() const {
  return Vec2{anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vec2 RectTransform::offsetMax() const {
  return Vec2{anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

// Moves the min corner and leaves offsetMax() as it was. With pivot 0.5, size 100 and position 0,
// changing -50 to -30 gives size 80 and position 10, so the max stays at 50.
void RectTransform::setOffsetMin(Vec2 value) {
  const Vec2 current = offsetMin();
  const Vec2 d{value.x - current.x, value.y - current.y};
  sizeDelta = {sizeDelta.x - d.x, sizeDelta.y - d.y};
  anchoredPosition = {anchoredPosition.x + d.x * (1 - pivot.x), anchoredPosition.y + d.y * (1 - pivot.y)};
}

// The mirror case: the position moves by the pivot's share, which keeps offsetMin() fixed.
void RectTransform::setOffsetMax(Vec2 value) {
  const Vec2 current = offsetMax();
  const Vec2 d{value.x - current.x, value.y - current.y};
  sizeDelta = {sizeDelta.x + d.x, sizeDelta.y + d.y};
  anchoredPosition = {anchoredPosition.x + d.x * pivot.x, anchoredPosition.y + d.y * pivot.y};
}

// The span between the anchors already counts toward the size: 150 wide in a parent of 200 with
// anchors 0 and 1 needs sizeDelta -50.
void RectTransform::setSize(Vec2 size, const Rect& parent) {
  sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parent.width, size.y - (anchorMax.y - anchorMin.y) * parent.height};
}

// Shifts the position by the remaining distance, so anchors and size stay unchanged.
void RectTransform::placePivotAt(Vec2 point, const Rect& parent) {
  const Vec2 now = pivotPoint(parent);
  anchoredPosition = {anchoredPosition.x + point.x - now.x, anchoredPosition.y + point.y - now.y};
}

}  // namespace platform
