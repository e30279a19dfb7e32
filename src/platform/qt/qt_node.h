#pragma once
// The Node of a QML item. Typed SceneObjects carry everything; any other
// item (a Repeater's delegate, a plain Item) is still found, shown, hidden,
// walked and destroyed. The handle holds a weak pointer: an item deleted
// behind the core's back (a Repeater's model changed) reads as none.
#include <QPointer>
#include <QQuickItem>
#include <map>

#include "platform/scene_object.h"

namespace platform::qt {

// Marks an item gone for the core at once (find, children and ray casts skip
// it and everything under it) until Qt deletes it.
void markDestroyed(QQuickItem* item);

class SceneItem;
class QtScenes;

class QtNode final : public Node {
 public:
  QtNode(QtScenes* scenes, QQuickItem* item);

  QQuickItem* item() const { return item_.data(); }
  SceneItem* sceneItem() const;

  bool alive() const override;
  std::string name() const override;
  void setName(std::string name) override;
  std::string tag() const override;
  void setTag(std::string tag) override;
  int layer() const override;
  void setLayer(int layer) override;
  bool activeSelf() const override;
  bool activeInHierarchy() const override;
  void setActive(bool active) override;

  std::shared_ptr<Node> parent() const override;
  std::vector<std::shared_ptr<Node>> children() const override;
  void setParent(const std::shared_ptr<Node>& parent, bool worldPositionStays) override;
  int siblingIndex() const override;
  void setSiblingIndex(int index) override;
  void destroy() override;

  bool isUi() const override;
  RectTransform rectTransform() const override;
  void setRectTransform(const RectTransform& rect) override;
  Rect rect() const override;
  Vec3 localPosition() const override;
  void setLocalPosition(Vec3 position) override;
  Vec3 position() const override;
  void setPosition(Vec3 position) override;
  Vec3 localScale() const override;
  void setLocalScale(Vec3 scale) override;
  Vec3 eulerAngles() const override;
  void setEulerAngles(Vec3 degrees) override;

  std::string text() const override;
  void setText(std::string markup) override;
  Color color() const override;
  void setColor(Color color) override;
  std::string image() const override;
  void setImage(std::string pictureName) override;
  std::string accessibleName() const override;
  void setAccessibleName(std::string name) override;
  std::string accessibleDescription() const override;
  void setAccessibleDescription(std::string description) override;

  bool interactable() const override;
  void setInteractable(bool interactable) override;
  void addClickListener(std::function<void()> listener) override;
  void removeClickListeners() override;
  void performClick() override;

  bool isOn() const override;
  void setIsOn(bool on, bool notify) override;
  void addToggleListener(std::function<void(bool)> listener) override;

  std::string inputText() const override;
  void setInputText(std::string text) override;
  void addInputChangedListener(std::function<void(const std::string&)> listener) override;
  void addInputSubmittedListener(std::function<void(const std::string&)> listener) override;

  Vec2 normalizedPosition() const override;
  void setNormalizedPosition(Vec2 position) override;

  void openDialog() override;
  void closeDialog() override;
  bool isDialogOpen() const override;

  bool raycastTarget() const override;
  void setRaycastTarget(bool target) override;
  Vec2 colliderSize() const override;
  void setColliderSize(Vec2 size) override;
  void addPointerListener(PointerPhase phase, std::function<void()> listener) override;
  void notifyPointer(PointerPhase phase) override;

  std::shared_ptr<void> component(std::type_index type) const override;
  void setComponent(std::type_index type, std::shared_ptr<void> component) override;

 private:
  Rect parentRect() const;
  Vec3 parentWorldScale() const;
  Vec3 parentWorldPosition() const;

  QtScenes* scenes_;
  QPointer<QQuickItem> item_;
  bool plainActive_ = true;  // the flag of an item that is not a SceneObject
  std::map<PointerPhase, std::vector<std::function<void()>>> pointer_;
  std::map<std::type_index, std::shared_ptr<void>> components_;
};

}  // namespace platform::qt
