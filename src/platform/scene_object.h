#pragma once
// Scene objects as the controllers see them. A Node is one object of the
// loaded scene (a QML item in the app, a plain record in the twin); Object is
// the value handle the controllers hold. A handle to nothing, or to an object
// that has been destroyed, is "none": it converts to false, reads defaults
// and ignores writes, so a controller never crashes on a stale object.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/rect_transform.h"
#include "platform/types.h"

namespace platform {

enum class PointerPhase { Press, Hold, Release };

class Node {
 public:
  virtual ~Node() = default;

  virtual bool alive() const = 0;
  virtual std::string name() const = 0;
  virtual void setName(std::string name) = 0;
  virtual std::string tag() const = 0;
  virtual void setTag(std::string tag) = 0;
  virtual int layer() const = 0;
  virtual void setLayer(int layer) = 0;

  // The flag this object was given, and whether it and all its parents are on.
  virtual bool activeSelf() const = 0;
  virtual bool activeInHierarchy() const = 0;
  virtual void setActive(bool active) = 0;

  virtual std::shared_ptr<Node> parent() const = 0;
  // In drawing order: later children draw on top.
  virtual std::vector<std::shared_ptr<Node>> children() const = 0;
  virtual void setParent(const std::shared_ptr<Node>& parent, bool worldPositionStays) = 0;
  virtual int siblingIndex() const = 0;
  virtual void setSiblingIndex(int index) = 0;  // -1 or past the end: last
  // Hidden and detached at once (find and ray casts stop seeing it), freed later.
  virtual void destroy() = 0;

  // User-interface objects carry a rect transform in canvas units; world
  // objects live in world units under the camera.
  virtual bool isUi() const = 0;
  virtual RectTransform rectTransform() const = 0;
  virtual void setRectTransform(const RectTransform& rect) = 0;
  virtual Rect rect() const = 0;  // absolute canvas rect (user-interface objects)
  virtual Vec3 localPosition() const = 0;
  virtual void setLocalPosition(Vec3 position) = 0;
  virtual Vec3 position() const = 0;  // world
  virtual void setPosition(Vec3 position) = 0;
  virtual Vec3 localScale() const = 0;
  virtual void setLocalScale(Vec3 scale) = 0;
  virtual Vec3 eulerAngles() const = 0;  // local, degrees
  virtual void setEulerAngles(Vec3 degrees) = 0;

  // Text in widget markup (see markup.h), colour, picture by resource name.
  virtual std::string text() const = 0;
  virtual void setText(std::string markup) = 0;
  virtual Color color() const = 0;
  virtual void setColor(Color color) = 0;
  virtual std::string image() const = 0;
  virtual void setImage(std::string pictureName) = 0;

  // What a screen reader says of the object (plain text, in the interface
  // language): its name, and a longer description where the name is short.
  virtual std::string accessibleName() const = 0;
  virtual void setAccessibleName(std::string name) = 0;
  virtual std::string accessibleDescription() const = 0;
  virtual void setAccessibleDescription(std::string description) = 0;

  // Buttons.
  virtual bool interactable() const = 0;
  virtual void setInteractable(bool interactable) = 0;
  virtual void addClickListener(std::function<void()> listener) = 0;
  virtual void removeClickListeners() = 0;
  // What a tap on an interactable, shown button does.
  virtual void performClick() = 0;

  // Toggles (switches).
  virtual bool isOn() const = 0;
  virtual void setIsOn(bool on, bool notify) = 0;
  virtual void addToggleListener(std::function<void(bool)> listener) = 0;

  // Input fields: plain text, never markup.
  virtual std::string inputText() const = 0;
  virtual void setInputText(std::string text) = 0;
  virtual void addInputChangedListener(std::function<void(const std::string&)> listener) = 0;
  virtual void addInputSubmittedListener(std::function<void(const std::string&)> listener) = 0;

  // Scroll views: (0, 1) is the top-left end, (0, 0) the bottom.
  virtual Vec2 normalizedPosition() const = 0;
  virtual void setNormalizedPosition(Vec2 position) = 0;

  // Dialog widgets.
  virtual void openDialog() = 0;
  virtual void closeDialog() = 0;
  virtual bool isDialogOpen() const = 0;

  // Ray casts: user-interface objects that catch the pointer, and 2D colliders
  // (a box of the given size around the object's position; zero is none).
  virtual bool raycastTarget() const = 0;
  virtual void setRaycastTarget(bool target) = 0;
  virtual Vec2 colliderSize() const = 0;
  virtual void setColliderSize(Vec2 size) = 0;
  virtual void addPointerListener(PointerPhase phase, std::function<void()> listener) = 0;
  virtual void notifyPointer(PointerPhase phase) = 0;

  // Controllers attached to this object, one per type.
  virtual std::shared_ptr<void> component(std::type_index type) const = 0;
  virtual void setComponent(std::type_index type, std::shared_ptr<void> component) = 0;
};

class Object {
 public:
  Object() = default;
  explicit Object(std::shared_ptr<Node> node) : node_(std::move(node)) {}

  explicit operator bool() const { return node_ && node_->alive(); }
  const std::shared_ptr<Node>& node() const { return node_; }
  friend bool operator==(const Object& a, const Object& b) {
    const bool aliveA = static_cast<bool>(a), aliveB = static_cast<bool>(b);
    if (!aliveA || !aliveB) return aliveA == aliveB;
    return a.node_ == b.node_;
  }

  std::string name() const { return ok() ? node_->name() : std::string(); }
  void setName(std::string name) const {
    if (ok()) node_->setName(std::move(name));
  }
  std::string tag() const { return ok() ? node_->tag() : std::string(); }
  bool compareTag(std::string_view tag) const { return ok() && node_->tag() == tag; }
  void setTag(std::string tag) const {
    if (ok()) node_->setTag(std::move(tag));
  }
  int layer() const { return ok() ? node_->layer() : 0; }
  void setLayer(int layer) const {
    if (ok()) node_->setLayer(layer);
  }

  bool activeSelf() const { return ok() && node_->activeSelf(); }
  bool activeInHierarchy() const { return ok() && node_->activeInHierarchy(); }
  void setActive(bool active) const {
    if (ok()) node_->setActive(active);
  }

  Object parent() const { return ok() ? Object(node_->parent()) : Object(); }
  std::vector<Object> children() const;
  int childCount() const { return ok() ? static_cast<int>(node_->children().size()) : 0; }
  Object child(int index) const;
  void setParent(const Object& parent, bool worldPositionStays = false) const {
    if (ok()) node_->setParent(parent.node_, worldPositionStays);
  }
  int siblingIndex() const { return ok() ? node_->siblingIndex() : 0; }
  void setSiblingIndex(int index) const {
    if (ok()) node_->setSiblingIndex(index);
  }
  void setAsLastSibling() const { setSiblingIndex(-1); }
  void setAsFirstSibling() const { setSiblingIndex(0); }
  void destroy() const {
    if (ok()) node_->destroy();
  }

  // First object of that name in this subtree (itself included), depth first.
  Object find(std::string_view name) const;
  std::vector<Object> findAll(std::string_view name) const;
  // Direct child by name.
  Object childNamed(std::string_view name) const;

  bool isUi() const { return ok() && node_->isUi(); }
  RectTransform rectTransform() const { return ok() ? node_->rectTransform() : RectTransform{}; }
  void setRectTransform(const RectTransform& rect) const {
    if (ok()) node_->setRectTransform(rect);
  }
  Rect rect() const { return ok() ? node_->rect() : Rect{}; }
  Vec2 anchoredPosition() const { return rectTransform().anchoredPosition; }
  void setAnchoredPosition(Vec2 p) const {
    edit([&](RectTransform& r) { r.anchoredPosition = p; });
  }
  Vec2 sizeDelta() const { return rectTransform().sizeDelta; }
  void setSizeDelta(Vec2 s) const {
    edit([&](RectTransform& r) { r.sizeDelta = s; });
  }
  Vec2 anchorMin() const { return rectTransform().anchorMin; }
  void setAnchorMin(Vec2 a) const {
    edit([&](RectTransform& r) { r.anchorMin = a; });
  }
  Vec2 anchorMax() const { return rectTransform().anchorMax; }
  void setAnchorMax(Vec2 a) const {
    edit([&](RectTransform& r) { r.anchorMax = a; });
  }
  Vec2 pivot() const { return rectTransform().pivot; }
  void setPivot(Vec2 p) const {
    edit([&](RectTransform& r) { r.pivot = p; });
  }
  Vec2 offsetMin() const { return rectTransform().offsetMin(); }
  void setOffsetMin(Vec2 v) const {
    edit([&](RectTransform& r) { r.setOffsetMin(v); });
  }
  Vec2 offsetMax() const { return rectTransform().offsetMax(); }
  void setOffsetMax(Vec2 v) const {
    edit([&](RectTransform& r) { r.setOffsetMax(v); });
  }
  // Size in canvas units, keeping the anchors.
  void setSize(Vec2 size) const;

  Vec3 localPosition() const { return ok() ? node_->localPosition() : Vec3{}; }
  void setLocalPosition(Vec3 p) const {
    if (ok()) node_->setLocalPosition(p);
  }
  Vec3 position() const { return ok() ? node_->position() : Vec3{}; }
  void setPosition(Vec3 p) const {
    if (ok()) node_->setPosition(p);
  }
  Vec3 localScale() const { return ok() ? node_->localScale() : Vec3{1, 1, 1}; }
  void setLocalScale(Vec3 s) const {
    if (ok()) node_->setLocalScale(s);
  }
  Vec3 eulerAngles() const { return ok() ? node_->eulerAngles() : Vec3{}; }
  void setEulerAngles(Vec3 d) const {
    if (ok()) node_->setEulerAngles(d);
  }

  std::string text() const { return ok() ? node_->text() : std::string(); }
  // Markup is interpreted: only for texts of the game itself.
  void setText(std::string markup) const;
  // Shown exactly as given: for everything a player or the server wrote.
  void setPlainText(std::string_view plain) const;
  Color color() const { return ok() ? node_->color() : Color{}; }
  void setColor(Color c) const {
    if (ok() && node_->color() != c) node_->setColor(c);
  }
  // "#RRGGBBAA"; false (and no change) for anything else.
  bool setColor(std::string_view hex) const;
  std::string image() const { return ok() ? node_->image() : std::string(); }
  void setImage(std::string name) const {
    if (ok()) node_->setImage(std::move(name));
  }
  // Plain text; an unchanged name is not written again.
  std::string accessibleName() const { return ok() ? node_->accessibleName() : std::string(); }
  void setAccessibleName(std::string_view name) const {
    if (ok() && node_->accessibleName() != name) node_->setAccessibleName(std::string(name));
  }
  std::string accessibleDescription() const { return ok() ? node_->accessibleDescription() : std::string(); }
  void setAccessibleDescription(std::string_view d) const {
    if (ok() && node_->accessibleDescription() != d) node_->setAccessibleDescription(std::string(d));
  }

  bool interactable() const { return ok() && node_->interactable(); }
  void setInteractable(bool on) const {
    if (ok()) node_->setInteractable(on);
  }
  void addClickListener(std::function<void()> l) const {
    if (ok()) node_->addClickListener(std::move(l));
  }
  void removeClickListeners() const {
    if (ok()) node_->removeClickListeners();
  }
  void performClick() const {
    if (ok()) node_->performClick();
  }

  bool isOn() const { return ok() && node_->isOn(); }
  void setIsOn(bool on, bool notify = true) const {
    if (ok()) node_->setIsOn(on, notify);
  }
  void addToggleListener(std::function<void(bool)> l) const {
    if (ok()) node_->addToggleListener(std::move(l));
  }

  std::string inputText() const { return ok() ? node_->inputText() : std::string(); }
  void setInputText(std::string t) const {
    if (ok()) node_->setInputText(std::move(t));
  }
  void addInputChangedListener(std::function<void(const std::string&)> l) const {
    if (ok()) node_->addInputChangedListener(std::move(l));
  }
  void addInputSubmittedListener(std::function<void(const std::string&)> l) const {
    if (ok()) node_->addInputSubmittedListener(std::move(l));
  }

  Vec2 normalizedPosition() const { return ok() ? node_->normalizedPosition() : Vec2{}; }
  void setNormalizedPosition(Vec2 p) const {
    if (ok()) node_->setNormalizedPosition(p);
  }

  void openDialog() const {
    if (ok()) node_->openDialog();
  }
  void closeDialog() const {
    if (ok()) node_->closeDialog();
  }
  bool isDialogOpen() const { return ok() && node_->isDialogOpen(); }

  bool raycastTarget() const { return ok() && node_->raycastTarget(); }
  void setRaycastTarget(bool on) const {
    if (ok()) node_->setRaycastTarget(on);
  }
  Vec2 colliderSize() const { return ok() ? node_->colliderSize() : Vec2{}; }
  void setColliderSize(Vec2 s) const {
    if (ok()) node_->setColliderSize(s);
  }
  void addPointerListener(PointerPhase phase, std::function<void()> l) const {
    if (ok()) node_->addPointerListener(phase, std::move(l));
  }

  template <class T>
  std::shared_ptr<T> getComponent() const {
    return ok() ? std::static_pointer_cast<T>(node_->component(typeid(T))) : nullptr;
  }
  template <class T>
  void setComponent(std::shared_ptr<T> component) const {
    if (ok()) node_->setComponent(typeid(T), std::move(component));
  }

 private:
  bool ok() const { return node_ && node_->alive(); }
  template <class F>
  void edit(F&& change) const {
    if (!ok()) return;
    RectTransform r = node_->rectTransform();
    const RectTransform before = r;
    change(r);
    if (!(r == before)) node_->setRectTransform(r);
  }

  std::shared_ptr<Node> node_;
};

}  // namespace platform
