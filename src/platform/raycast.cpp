/*
 * Finds what lies under a point by walking the scene trees in drawing order, parents before
 * children, and testing each shown node. One shared walk carries the accumulated scale and calls a
 * test supplied by each query. Since later nodes draw on top, a query either reverses its hits or
 * lets a later match replace an earlier one.
 */
#include "platform/raycast.h"

#include <cmath>

namespace platform {
namespace {

struct Visit {
  std::shared_ptr<Node> node;
  Vec3 worldScale;
};

// Pre-order over shown objects, with the accumulated world scale.
template <class F>
void walkShown(const std::shared_ptr<Node>& node, Vec3 parentScale, F& f) {
  // A hidden or dead node ends the walk here, so its whole subtree is skipped, even children that
  // are active themselves.
  if (!node || !node->alive() || !node->activeSelf()) return;
  const Vec3 s = node->localScale();
  const Vec3 scale{parentScale.x * s.x, parentScale.y * s.y, parentScale.z * s.z};
  f(Visit{node, scale});
  for (const auto& child : node->children()) walkShown(child, scale, f);
}

bool inBox(Vec2 point, Vec2 centre, Vec2 size) {
  // Points exactly on the edge count as inside.
  return std::fabs(point.x - centre.x) <= size.x / 2 && std::fabs(point.y - centre.y) <= size.y / 2;
}

// The range is checked first because shifting by a negative number or by 32 and more is undefined.
bool onLayer(int layer, int mask) { return layer >= 0 && layer < 32 && (mask & (1 << layer)) != 0; }

// A rect at x 10 with width 100 and pivot 0.25 has its collider centred on x 35, not on the middle
// at 60.
Vec2 uiColliderCentre(const Node& node) {
  const Rect r = node.rect();
  const Vec2 pivot = node.rectTransform().pivot;
  return Vec2{r.x + pivot.x * r.width, r.y + pivot.y * r.height};
}

}  // namespace

std::vector<UiHit> raycastUi(const std::vector<Object>& roots, Vec2 canvasPoint) {
  std::vector<UiHit> hits;
  auto collect = [&](const Visit& v) {
    if (v.node->isUi() && v.node->raycastTarget() && v.node->rect().contains(canvasPoint))
      hits.push_back(UiHit{Object(v.node), v.node->name(), v.node->tag()});
  };
  for (const auto& root : roots) walkShown(root.node(), Vec3{1, 1, 1}, collect);
  return {hits.rbegin(), hits.rend()};
}

Object raycastWorld(const std::vector<Object>& roots, Vec2 worldPoint, int layerMask) {
  std::shared_ptr<Node> best;
  float bestZ = 0;
  auto consider = [&](const Visit& v) {
    const Vec2 size = v.node->colliderSize();
    if (v.node->isUi() || size.x <= 0 || size.y <= 0 || !onLayer(v.node->layer(), layerMask)) return;
    const Vec3 p = v.node->position();
    // A mirrored object has a negative scale; the absolute value keeps its box from having a
    // negative size.
    const Vec2 scaled{size.x * std::fabs(v.worldScale.x), size.y * std::fabs(v.worldScale.y)};
    if (!inBox(worldPoint, Vec2{p.x, p.y}, scaled)) return;
    // On equal z the later node wins, as it is drawn on top.
    if (!best || p.z <= bestZ) {
      best = v.node;
      bestZ = p.z;
    }
  };
  for (const auto& root : roots) walkShown(root.node(), Vec3{1, 1, 1}, consider);
  return Object(best);
}

Object colliderAt(const std::vector<Object>& roots, Vec2 canvasPoint, Vec2 worldPoint) {
  std::shared_ptr<Node> ui;
  std::shared_ptr<Node> world;
  float worldZ = 0;
  auto consider = [&](const Visit& v) {
    const Vec2 size = v.node->colliderSize();
    if (size.x <= 0 || size.y <= 0) return;
    if (v.node->isUi()) {
      const Vec2 scaled{size.x * std::fabs(v.worldScale.x), size.y * std::fabs(v.worldScale.y)};
      // Depth plays no part for the user interface: the last match in drawing order stays.
      if (inBox(canvasPoint, uiColliderCentre(*v.node), scaled)) ui = v.node;  // later draws on top
      return;
    }
    const Vec3 p = v.node->position();
    const Vec2 scaled{size.x * std::fabs(v.worldScale.x), size.y * std::fabs(v.worldScale.y)};
    if (inBox(worldPoint, Vec2{p.x, p.y}, scaled) && (!world || p.z <= worldZ)) {
      world = v.node;
      worldZ = p.z;
    }
  };
  for (const auto& root : roots) walkShown(root.node(), Vec3{1, 1, 1}, consider);
  // A user-interface hit wins whatever the z of the world hit.
  return Object(ui ? ui : world);
}

}  // namespace platform
