#pragma once
// Ray casts over scene objects, the same for every implementation: they read
// geometry through the Node interface only.
#include <vector>

#include "platform/input.h"
#include "platform/scene_object.h"

namespace platform {

// Shown user-interface ray-cast targets whose rect holds the canvas point,
// topmost first (later roots, later siblings and children draw on top).
std::vector<UiHit> raycastUi(const std::vector<Object>& roots, Vec2 canvasPoint);

// The shown world collider on a mask layer that holds the world point,
// nearest the camera (smallest z) first, then topmost in drawing order.
Object raycastWorld(const std::vector<Object>& roots, Vec2 worldPoint, int layerMask);

// The topmost object with a collider under the pointer: user-interface
// colliders (around the pivot, canvas units) before world colliders.
Object colliderAt(const std::vector<Object>& roots, Vec2 canvasPoint, Vec2 worldPoint);

}  // namespace platform
