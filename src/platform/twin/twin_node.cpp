/*
 * Keeps a scene tree in memory and works out its geometry on demand. Parents own their children
 * through shared pointers, and children point back weakly. No position is cached: a query walks up
 * through the parents, laying out user-interface nodes inside their parent's rectangle and placing
 * world nodes by an offset scaled by their ancestors. The scenes object supplies the canvas and
 * camera that link the two systems. Input from a test changes the stored state first and then
 * tells the listeners.
 */
#include "platform/twin/twin_node.h"

#include <algorithm>

#include "platform/markup.h"
#include "platform/twin/twin_scenes.h"

namespace platform::twin {

namespace {
// Arguments go through by reference, so a listener that changes the text or toggle makes later
// listeners of the same round see the new value.
template <class Listeners, class... Args>
void callAll(const Listeners& listeners, const Args&... args) {
  const auto copy = listeners;  // a listener may add or remove listeners
  for (const auto& l : copy)
    if (l) l(args...);
}
}  // namespace

TwinNode::TwinNode(TwinScenes* scenes, std::string name, bool ui) : scenes_(scenes), name_(std::move(name)), ui_(ui) {}

std::shared_ptr<TwinNode> TwinNode::of(const Object& object) {
  return object ? std::dynamic_pointer_cast<TwinNode>(object.node()) : nullptr;
}

// The link back is weak, so parent and child don't keep each other alive.
std::shared_ptr<TwinNode> TwinNode::addChild(std::string name, bool ui) {
  auto child = std::make_shared<TwinNode>(scenes_, std::move(name), ui);
  child->parent_ = weak_from_this();
  children_.push_back(child);
  return child;
}

// Appends the whole string in one step through setInputText, so change listeners hear once per
// call, and typing an empty string tells nobody.
void TwinNode::typeText(std::string_view typed) {
  if (!activeInHierarchy() || !interactable_) return;
  setInputText(input_ + std::string(typed));
}

void TwinNode::submit() {
  if (!activeInHierarchy()) return;
  callAll(inputSubmitted_, input_);
}

void TwinNode::clickToggle() {
  if (!activeInHierarchy() || !interactable_) return;
  setIsOn(!on_, true);
}

std::string TwinNode::visibleText() const { return platform::visibleText(text_); }

// Walks up to the topmost node; one inactive or destroyed ancestor is enough to make the whole
// branch inactive.
bool TwinNode::activeInHierarchy() const {
  if (destroyed_ || !active_) return false;
  const auto p = parent_.lock();
  return !p || p->activeInHierarchy();
}

std::vector<std::shared_ptr<Node>> TwinNode::children() const { return {children_.begin(), children_.end()}; }

// Drops the parent's owning pointer, which may be the last one, so the callers hold their own
// shared pointer first.
void TwinNode::detach() {
  if (auto p = parent_.lock()) {
    auto& siblings = p->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), shared_from_this()), siblings.end());
  }
  parent_.reset();
}

void TwinNode::setParent(const std::shared_ptr<Node>& parent, bool worldPositionStays) {
  auto target = std::dynamic_pointer_cast<TwinNode>(parent);
  if (target && !target->alive()) return;
  // Never under itself or its own descendants.
  for (auto p = target; p; p = p->parent_.lock())
    if (p.get() == this) return;
  // The world position depends on the old parent, so it is read before detaching and written back
  // only once the new parent is in place.
  const Vec3 world = position();
  auto self = shared_from_this();
  detach();
  // No target, or one that isn't a twin node, means the scene root.
  if (!target && scenes_) target = TwinNode::of(scenes_->root());
  if (target) {
    parent_ = target;
    target->children_.push_back(self);
  }
  if (worldPositionStays) setPosition(world);
}

int TwinNode::siblingIndex() const {
  const auto p = parent_.lock();
  if (!p) return 0;
  const auto& s = p->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), shared_from_this()) - s.begin());
}

// The index counts the siblings without this node. With A, B, C, moving A to 1 leaves B, C and
// inserts between them: B, A, C. A negative or too large index puts the node last.
void TwinNode::setSiblingIndex(int index) {
  const auto p = parent_.lock();
  if (!p) return;
  auto self = shared_from_this();
  auto& s = p->children_;
  s.erase(std::remove(s.begin(), s.end(), self), s.end());
  if (index < 0 || index > static_cast<int>(s.size())) index = static_cast<int>(s.size());
  s.insert(s.begin() + index, self);
}

void TwinNode::destroy() {
  if (destroyed_) return;
  // Detaching may release the last owner, so this keeps the node alive until the walk ends.
  auto keep = shared_from_this();
  detach();
  // Children die with it: their handles go dead too.
  std::vector<std::shared_ptr<TwinNode>> stack{keep};
  while (!stack.empty()) {
    auto n = stack.back();
    stack.pop_back();
    // Listeners and components are dropped as well, which releases whatever they captured even
    // while someone still holds a handle to the dead node.
    n->destroyed_ = true;
    n->clickListeners_.clear();
    n->toggleListeners_.clear();
    n->inputChanged_.clear();
    n->inputSubmitted_.clear();
    n->pointer_.clear();
    n->components_.clear();
    for (auto& c : n->children_) stack.push_back(c);
  }
}

// A user-interface node under a world object, or under nothing, is laid out in the full canvas.
Rect TwinNode::parentRect() const {
  const auto p = parent_.lock();
  if (p && p->ui_) return p->rect();
  const Vec2 canvas = scenes_ ? scenes_->canvasSize() : Vec2{1080, 1920};
  return Rect{0, 0, canvas.x, canvas.y};
}

Rect TwinNode::rect() const {
  if (!ui_) return {};
  return rectTransform_.layout(parentRect());
}

// Multiplies the scales of world ancestors only; user-interface ancestors are skipped, and
// rotation plays no part.
Vec3 TwinNode::parentWorldScale() const {
  Vec3 s{1, 1, 1};
  for (auto p = parent_.lock(); p; p = p->parent_.lock()) {
    if (p->ui_) continue;
    s = Vec3{s.x * p->scale_.x, s.y * p->scale_.y, s.z * p->scale_.z};
  }
  return s;
}

Vec3 TwinNode::parentWorldPosition() const {
  const auto p = parent_.lock();
  return p ? p->position() : Vec3{};
}

// For user-interface nodes this is the distance from the parent's pivot to the own pivot, or from
// the canvas centre if the parent is no such node. A parent 200 by 100 at (100, 50) with a central
// pivot has its origin at (200, 100); an own pivot at (230, 90) gives (30, -10).
Vec3 TwinNode::localPosition() const {
  if (!ui_) return local_;
  const auto p = parent_.lock();
  const Rect parent = parentRect();
  const Vec2 own = rectTransform_.pivotPoint(parent);
  Vec2 origin{parent.x + parent.width / 2, parent.y + parent.height / 2};
  if (p && p->ui_) {
    const Vec2 pp = p->rectTransform_.pivot;
    origin = Vec2{parent.x + pp.x * parent.width, parent.y + pp.y * parent.height};
  }
  return Vec3{own.x - origin.x, own.y - origin.y, local_.z};
}

void TwinNode::setLocalPosition(Vec3 position) {
  if (!ui_) {
    local_ = position;
    return;
  }
  // Shifts the anchored position by the difference, so the anchors needn't be solved for: going
  // from (30, -10) to (50, 0) adds (20, 10).
  const Vec3 now = localPosition();
  rectTransform_.anchoredPosition.x += position.x - now.x;
  rectTransform_.anchoredPosition.y += position.y - now.y;
  local_.z = position.z;
}

Vec3 TwinNode::position() const {
  if (ui_) {
    if (!scenes_) return {};
    const Rect r = rect();
    const Vec2 pivot = rectTransform_.pivot;
    const float s = scenes_->canvasScale();
    // Canvas units times the canvas scale are screen pixels: at scale 0.5 a pivot at (540, 960) is
    // at pixel (270, 480). The camera turns that into world coordinates, and z comes from the
    // stored value.
    const Vec3 screen{(r.x + pivot.x * r.width) * s, (r.y + pivot.y * r.height) * s, 0};
    Vec3 world = scenes_->camera().screenToWorld(screen);
    world.z = local_.z;
    return world;
  }
  const Vec3 base = parentWorldPosition();
  const Vec3 s = parentWorldScale();
  return Vec3{base.x + local_.x * s.x, base.y + local_.y * s.y, base.z + local_.z * s.z};
}

void TwinNode::setPosition(Vec3 position) {
  if (ui_) {
    if (!scenes_) return;
    const Vec3 screen = scenes_->camera().worldToScreen(position);
    rectTransform_.placePivotAt(scenes_->screenToCanvas(Vec2{screen.x, screen.y}), parentRect());
    local_.z = position.z;
    return;
  }
  const Vec3 base = parentWorldPosition();
  const Vec3 s = parentWorldScale();
  // Undoes the scaling in position(): with base 10 and scale 2, a target of 16 stores 3. A zero
  // scale can't be undone, so the offset is then stored undivided.
  auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
  local_ = Vec3{divide(position.x - base.x, s.x), divide(position.y - base.y, s.y), divide(position.z - base.z, s.z)};
}

void TwinNode::setText(std::string markup) {
  text_ = std::move(markup);
  // Counts writes of an unchanged text too.
  ++textWrites_;
}

void TwinNode::addClickListener(std::function<void()> listener) { clickListeners_.push_back(std::move(listener)); }

void TwinNode::performClick() {
  if (!activeInHierarchy() || !interactable_) return;
  auto keep = shared_from_this();  // a listener may destroy the button
  callAll(clickListeners_);
}

// The new state is stored before the listeners run, so they can read it back; setting the current
// state again tells nobody.
void TwinNode::setIsOn(bool on, bool notify) {
  if (on_ == on) return;
  on_ = on;
  if (notify) {
    auto keep = shared_from_this();
    callAll(toggleListeners_, on_);
  }
}

void TwinNode::addToggleListener(std::function<void(bool)> listener) {
  toggleListeners_.push_back(std::move(listener));
}

void TwinNode::setInputText(std::string text) {
  // Stops a listener that writes the same text back from starting another round.
  if (input_ == text) return;
  input_ = std::move(text);
  auto keep = shared_from_this();
  callAll(inputChanged_, input_);
}

void TwinNode::addInputChangedListener(std::function<void(const std::string&)> listener) {
  inputChanged_.push_back(std::move(listener));
}

void TwinNode::addInputSubmittedListener(std::function<void(const std::string&)> listener) {
  inputSubmitted_.push_back(std::move(listener));
}

void TwinNode::setNormalizedPosition(Vec2 position) {
  scroll_ = Vec2{std::clamp(position.x, 0.0f, 1.0f), std::clamp(position.y, 0.0f, 1.0f)};
}

void TwinNode::addPointerListener(PointerPhase phase, std::function<void()> listener) {
  pointer_[phase].push_back(std::move(listener));
}

// Makes no check for active or interactable. The node is kept alive during the calls, as a
// listener may destroy it.
void TwinNode::notifyPointer(PointerPhase phase) {
  const auto it = pointer_.find(phase);
  if (it == pointer_.end()) return;
  auto keep = shared_from_this();
  callAll(it->second);
}

std::shared_ptr<void> TwinNode::component(std::type_index type) const {
  const auto it = components_.find(type);
  return it == components_.end() ? nullptr : it->second;
}

void TwinNode::setComponent(std::type_index type, std::shared_ptr<void> component) {
  // A dead node takes no new components, so what destroy() released stays released.
  if (destroyed_) return;
  components_[type] = std::move(component);
}

// Gives an empty handle if the parent is empty or isn't a twin node.
Object addChild(const Object& parent, std::string name, bool ui) {
  const auto node = TwinNode::of(parent);
  return node ? node->addChild(std::move(name), ui)->handle() : Object();
}

}  // namespace platform::twin
