/*
 * Runs an object's tweens on the loop's fixed step. A start method stores the goal, the duration
 * and a running flag; FixedStep then advances each running channel and writes the new value to the
 * object. Moves and scaling go through advance, which handles there-and-back runs, while rotation
 * keeps its own progress and blends through quaternions. The reverse and pingPong flags are single
 * fields shared by the moves and the scaling, so starting one channel can affect another.
 */
#include "board/transformer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeindex>

namespace board {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegToRad = kPi / 180.0;
// The fields are floats: sums of 1/60 s steps drift by a few parts in 10^7.
constexpr float kSnap = 1e-5f;

Vec3 lerp(Vec3 a, Vec3 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t}; }
Vec2 lerp(Vec2 a, Vec2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

}  // namespace

// Rotation order Z, then X, then Y (applied to a vector), the usual one for
// 2D game engines' Euler angles; only Z turns matter on this board.
Quaternion Quaternion::fromEuler(Vec3 d) {
  // Quaternions take half angles: a turn of 90 degrees about Z alone gives w and z of about 0.707,
  // with x and y 0.
  const double cx = std::cos(d.x * kDegToRad / 2), sx = std::sin(d.x * kDegToRad / 2);
  const double cy = std::cos(d.y * kDegToRad / 2), sy = std::sin(d.y * kDegToRad / 2);
  const double cz = std::cos(d.z * kDegToRad / 2), sz = std::sin(d.z * kDegToRad / 2);
  Quaternion q;
  q.w = cy * cx * cz + sy * sx * sz;
  q.x = cy * sx * cz + sy * cx * sz;
  q.y = sy * cx * cz - cy * sx * sz;
  q.z = cy * cx * sz - sy * sx * cz;
  return q;
}

Vec3 Quaternion::toEuler() const {
  // Rounding can push the sine just past 1, where asin would give NaN.
  const double sinX = std::clamp(2.0 * (w * x - y * z), -1.0, 1.0);
  const double ex = std::asin(sinX);
  double ey, ez;
  // With X at 90 degrees up or down, Y and Z turn about the same axis and cannot be told apart, so
  // the whole turn is given to Y.
  if (std::abs(sinX) > 0.9999999) {
    ey = std::atan2(2.0 * (w * y - x * z), 1.0 - 2.0 * (y * y + z * z));
    ez = 0;
  } else {
    ey = std::atan2(2.0 * (w * y + x * z), 1.0 - 2.0 * (x * x + y * y));
    ez = std::atan2(2.0 * (w * z + x * y), 1.0 - 2.0 * (x * x + z * z));
  }
  // Brings angles into the range from 0 up to 360: -90 becomes 270, and a value a rounding error
  // below 360 becomes about 0.
  auto deg = [](double r) {
    double v = r / kDegToRad;
    if (v < 0) v += 360.0;
    if (v >= 360.0 - 1e-9) v -= 360.0;
    return static_cast<float>(v);
  };
  return {deg(ex), deg(ey), deg(ez)};
}

Quaternion slerp(const Quaternion& a, const Quaternion& bIn, double t) {
  Quaternion b = bIn;
  double dot = a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z;
  if (dot < 0) {  // the short way round
    // A quaternion and its negative are the same rotation, so flipping the signs changes only the
    // path taken.
    b = {-b.w, -b.x, -b.y, -b.z};
    dot = -dot;
  }
  double wa, wb;
  // For nearly equal rotations the sine of theta is close to 0 and dividing by it loses precision.
  // Plain linear weights do instead, and the normalising below restores unit length.
  if (dot > 0.9995) {
    wa = 1 - t;
    wb = t;
  } else {
    const double theta = std::acos(dot);
    wa = std::sin((1 - t) * theta) / std::sin(theta);
    wb = std::sin(t * theta) / std::sin(theta);
  }
  Quaternion q{wa * a.w + wb * b.w, wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z};
  const double n = std::sqrt(q.w * q.w + q.x * q.x + q.y * q.y + q.z * q.z);
  return {q.w / n, q.x / n, q.y / n, q.z / n};
}

Transformer::Transformer(platform::Object target, platform::Loop& loop) : target_(target.node()) {
  step_ = loop.onFixedStep([this](double dt) { FixedStep(dt); });
}

// The node holds the Transformer, so the reference is good only while the object lives. The loop
// matters only when the Transformer is made; later calls for the same object ignore it.
Transformer& Transformer::of(const platform::Object& object, platform::Loop& loop) {
  const std::type_index key(typeid(Transformer));
  if (object.node()) {
    if (auto existing = object.node()->component(key)) return *static_cast<Transformer*>(existing.get());
    auto made = std::make_shared<Transformer>(object, loop);
    object.node()->setComponent(key, made);
    return *made;
  }
  // A dead handle still gets a Transformer so callers need no checks; it moves nothing.
  static Transformer* orphan = new Transformer(platform::Object(), loop);
  return *orphan;
}

void Transformer::Move(Vec3 targetPos, float time, bool pingPongOn) {
  p_lerpTime = time;
  // Starting from the present position lets a new move take over from a running one without a
  // jump.
  fromPos = target().position();
  toPos = targetPos;
  needMove = true;
  pingPong = pingPongOn;
  p_currentLerpTime = 0;
}

void Transformer::MoveImpulse(Vec3 targetPos, float time, int count) {
  p_lerpTime = time;
  fromPos = target().position();
  toPos = targetPos;
  needMove = true;
  reverse = false;
  // The count is of returns to the start. With pingPong off, 1 goes to the target and back once,
  // and 0 stops at the target.
  m_count = count;
  m_currentCount = 0;
  p_currentLerpTime = 0;
}

void Transformer::MoveUI(Vec2 targetRectPos, float time) {
  // The world move uses this same clock, so run only one of the two at a time.
  p_lerpTime = time;
  fromRectPos = target().anchoredPosition();
  toRectPos = targetRectPos;
  needMoveUI = true;
  p_currentLerpTime = 0;
}

void Transformer::MoveUIImpulse(Vec2 targetRectPos, float time, int count) {
  MoveUI(targetRectPos, time);
  reverse = false;
  m_count = count;
  m_currentCount = 0;
}

void Transformer::Rotate(Vec3 rotAngle, float time) {
  // Turns add up: while one is running, the new angle is added to its goal and not to the angle
  // reached so far. Two quick turns of 90 from 0 end at 180.
  if (!needRotate) toRot = target().eulerAngles();
  toRot = {toRot.x + rotAngle.x, toRot.y + rotAngle.y, toRot.z + rotAngle.z};
  r_lerpTime = time;
  needRotate = true;
  r_currentLerpTime = 0;
}

void Transformer::Scale(Vec3 targetScale, float time, bool pingPongOn) {
  s_lerpTime = time;
  fromScale = target().localScale();
  toScale = targetScale;
  needScale = true;
  reverse = false;
  pingPong = pingPongOn;
  s_currentLerpTime = 0;
}

void Transformer::ScaleImpulse(Vec3 targetScale, float time, int count) {
  s_lerpTime = time;
  fromScale = target().localScale();
  toScale = targetScale;
  needScale = true;
  reverse = false;
  s_count = count;
  s_currentCount = 0;
  s_currentLerpTime = 0;
}

// The object stays where it is, and the other channels keep running.
void Transformer::StopMove() { needMove = false; }

float Transformer::advance(float& elapsed, float duration, double dt, bool eased, int count, int& currentCount,
                           bool& running) {
  elapsed = reverse ? static_cast<float>(elapsed - dt) : static_cast<float>(elapsed + dt);
  // Sums of fixed steps miss the duration by an ulp; snap to the ends so a
  // 0.25 s run ends on its 15th step of 1/60 s, not its 16th.
  if (elapsed > duration - kSnap) elapsed = duration;
  if (reverse && elapsed < kSnap && elapsed > -kSnap) elapsed = 0;
  float a;
  if (duration <= 0) {
    a = reverse ? 0.f : 1.f;  // a zero-length run jumps to its end
  } else {
    const double ratio = static_cast<double>(elapsed) / duration;
    // The eased curve starts fast and slows down: half the time covers about 0.71 of the way.
    a = static_cast<float>(eased ? std::sin(ratio * kPi / 2) : ratio);
  }
  // Between the ends there is nothing to decide; below, the run has reached one end and either
  // turns round or stops.
  if (a > 0 && a < 1) return a;
  // Only arrivals back at the start are counted, not those at the target.
  if (a <= 0) ++currentCount;
  if (pingPong || currentCount < count) {
    reverse = !reverse;
  } else {
    running = false;
  }
  return a;
}

void Transformer::FixedStep(double dt) {
  const platform::Object object = target();
  if (!object || !object.activeInHierarchy()) return;
  if (needMove) {
    const float a = advance(p_currentLerpTime, p_lerpTime, dt, true, m_count, m_currentCount, needMove);
    // The way back can step past 0, as when 0.01 s is left and a step takes 1/60 s, so the
    // progress is clamped.
    object.setPosition(lerp(fromPos, toPos, std::clamp(a, 0.f, 1.f)));
  }
  if (needRotate) {
    r_currentLerpTime = static_cast<float>(r_currentLerpTime + dt);
    if (r_currentLerpTime > r_lerpTime - kSnap) r_currentLerpTime = r_lerpTime;
    const double a = r_lerpTime <= 0 ? 1.0 : std::sin(static_cast<double>(r_currentLerpTime) / r_lerpTime * kPi / 2);
    // Blends from the present rotation, not from a stored start, so each step covers a share of
    // what remains. In a 0.25 s turn the first two shares are about 0.10 and 0.21, together about
    // 0.29 of the way; the last share is 1 and lands on the goal.
    const auto now = slerp(Quaternion::fromEuler(object.eulerAngles()), Quaternion::fromEuler(toRot), a);
    object.setEulerAngles(now.toEuler());
    if (a >= 1) needRotate = false;
  }
  if (needScale) {
    const float a = advance(s_currentLerpTime, s_lerpTime, dt, false, s_count, s_currentCount, needScale);
    object.setLocalScale(lerp(fromScale, toScale, std::clamp(a, 0.f, 1.f)));
  }
  if (needMoveUI) {
    const float a = advance(p_currentLerpTime, p_lerpTime, dt, true, m_count, m_currentCount, needMoveUI);
    object.setAnchoredPosition(lerp(fromRectPos, toRectPos, std::clamp(a, 0.f, 1.f)));
  }
}

}  // namespace board
