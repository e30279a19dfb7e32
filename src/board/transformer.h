#pragma once
// The tween component: glides an object's world position or anchored
// position, turns its rotation and changes its scale, on the loop's fixed step.
// Channels run in the order world position, rotation, scale, anchored position;
// a hidden object's channels wait until it is shown again.
#include <memory>

#include "platform/loop.h"
#include "platform/scene_object.h"
#include "platform/subscription.h"
#include "platform/types.h"

namespace board {

using platform::Vec2;
using platform::Vec3;

struct Quaternion {
  double w = 1, x = 0, y = 0, z = 0;
  static Quaternion fromEuler(Vec3 degrees);
  Vec3 toEuler() const;
};
Quaternion slerp(const Quaternion& from, const Quaternion& to, double t);

class Transformer {
 public:
  // Subscribes to the loop's fixed step for as long as the Transformer lives.
  Transformer(platform::Object target, platform::Loop& loop);
  Transformer(const Transformer&) = delete;
  Transformer& operator=(const Transformer&) = delete;

  // The Transformer attached to an object, made on first use (lives with the object).
  static Transformer& of(const platform::Object& object, platform::Loop& loop);

  void Move(Vec3 targetPos, float time, bool pingPong);
  void MoveImpulse(Vec3 targetPos, float time, int count);
  void MoveUI(Vec2 targetRectPos, float time);
  void MoveUIImpulse(Vec2 targetRectPos, float time, int count);
  void Rotate(Vec3 rotAngle, float time);
  void Scale(Vec3 targetScale, float time, bool pingPong);
  void ScaleImpulse(Vec3 targetScale, float time, int count);
  void StopMove();

  // One fixed step of every running channel.
  void FixedStep(double dt);

  // Position and anchored-position channels share time and counts.
  float p_lerpTime = 0;
  float p_currentLerpTime = 0;
  Vec3 fromPos{}, toPos{};
  Vec2 fromRectPos{}, toRectPos{};
  bool needMove = false;
  bool needMoveUI = false;
  int m_count = 0;
  int m_currentCount = 0;

  float r_lerpTime = 0;
  float r_currentLerpTime = 0;
  Vec3 toRot{};  // Euler degrees
  bool needRotate = false;

  float s_lerpTime = 0;
  float s_currentLerpTime = 0;
  Vec3 fromScale{1, 1, 1}, toScale{1, 1, 1};
  bool needScale = false;
  int s_count = 0;
  int s_currentCount = 0;

  bool reverse = false;
  bool pingPong = false;

 private:
  // Advances a there-and-back channel's elapsed time; returns the progress a
  // and clears running when the channel ends.
  float advance(float& elapsed, float duration, double dt, bool eased, int count, int& currentCount, bool& running);

  // Weak: the object owns its Transformer as a component.
  platform::Object target() const { return platform::Object(target_.lock()); }
  std::weak_ptr<platform::Node> target_;
  platform::Subscription step_;
};

}  // namespace board
