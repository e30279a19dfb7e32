/*
 * Most setters here only store a value, so a test can read back what a controller wrote; the calls
 * with side effects on the tree, the layout or the listeners are defined out of line. Destroying a
 * node marks it dead and empties its listeners and components, but the record itself lives as long
 * as someone holds it. Code that keeps a node therefore has to ask alive() rather than rely on the
 * pointer.
 */
#pragma once
// A scene object of the in-memory twin: a plain record with the geometry
// math of the real one, plus what a test does to it (type, submit, toggle).
#include <map>
#include <memory>

#include "platform/scene_object.h"

namespace platform::twin {

class TwinScenes;

// Must be created through std::make_shared: handles, reparenting and listener calls use
// shared_from_this, which throws on a node that no shared pointer owns.
class TwinNode final : public Node, public std::enable_shared_from_this<TwinNode> {
 public:
  // The scenes pointer may be null; the layout then uses a fixed canvas size, and user-interface
  // nodes have no world position.
  TwinNode(TwinScenes* scenes, std::string name, bool ui);

  // Null for an empty handle or a node of another kind.
  static std::shared_ptr<TwinNode> of(const Object& object);
  Object handle() { return Object(shared_from_this()); }
  std::shared_ptr<TwinNode> addChild(std::string name, bool ui = true);

  // What a player does.
  void typeText(std::string_view typed);
  // Sends the current text to the submit listeners without changing it; unlike typing, it doesn't
  // ask whether the node is interactable.
  void submit();
  void clickToggle();  // flips isOn and tells the listeners, like a tap
  std::string visibleText() const;

  bool alive() const override { return !destroyed_; }
  std::string name() const override { return name_; }
  void setName(std::string name) override { name_ = std::move(name); }
  std::string tag() const override { return tag_; }
  void setTag(std::string tag) override { tag_ = std::move(tag); }
  int layer() const override { return layer_; }
  void setLayer(int layer) override { layer_ = layer; }
  // The node's own switch only; it stays true under an inactive parent, where activeInHierarchy()
  // is false.
  bool activeSelf() const override { return active_; }
  bool activeInHierarchy() const override;
  void setActive(bool active) override { active_ = active; }

  // Null for a detached node, and also once the parent record itself is gone.
  std::shared_ptr<Node> parent() const override { return parent_.lock(); }
  std::vector<std::shared_ptr<Node>> children() const override;
  void setParent(const std::shared_ptr<Node>& parent, bool worldPositionStays) override;
  int siblingIndex() const override;
  void setSiblingIndex(int index) override;
  void destroy() override;

  bool isUi() const override { return ui_; }
  // Returns a copy, so a change takes effect only when it is passed back to setRectTransform.
  RectTransform rectTransform() const override { return rectTransform_; }
  void setRectTransform(const RectTransform& rect) override { rectTransform_ = rect; }
  Rect rect() const override;
  Vec3 localPosition() const override;
  void setLocalPosition(Vec3 position) override;
  Vec3 position() const override;
  void setPosition(Vec3 position) override;
  // On a world object this scales the offsets of the nodes below it, not its own position; on a
  // user-interface object the geometry here ignores it.
  Vec3 localScale() const override { return scale_; }
  void setLocalScale(Vec3 scale) override { scale_ = scale; }
  // Stored for reading back; no position or rectangle here takes the rotation into account.
  Vec3 eulerAngles() const override { return euler_; }
  void setEulerAngles(Vec3 degrees) override { euler_ = degrees; }

  std::string text() const override { return text_; }
  void setText(std::string markup) override;
  Color color() const override { return color_; }
  void setColor(Color color) override { color_ = color; }
  std::string image() const override { return image_; }
  void setImage(std::string pictureName) override { image_ = std::move(pictureName); }
  std::string accessibleName() const override { return accessibleName_; }
  void setAccessibleName(std::string name) override { accessibleName_ = std::move(name); }
  std::string accessibleDescription() const override { return accessibleDescription_; }
  void setAccessibleDescription(std::string d) override { accessibleDescription_ = std::move(d); }

  bool interactable() const override { return interactable_; }
  void setInteractable(bool interactable) override { interactable_ = interactable; }
  void addClickListener(std::function<void()> listener) override;
  void removeClickListeners() override { clickListeners_.clear(); }
  void performClick() override;

  bool isOn() const override { return on_; }
  // With notify false the state changes silently; clickToggle() passes true.
  void setIsOn(bool on, bool notify) override;
  void addToggleListener(std::function<void(bool)> listener) override;

  std::string inputText() const override { return input_; }
  // Works on inactive and non-interactable nodes too, since those checks are made in typeText().
  void setInputText(std::string text) override;
  void addInputChangedListener(std::function<void(const std::string&)> listener) override;
  void addInputSubmittedListener(std::function<void(const std::string&)> listener) override;

  Vec2 normalizedPosition() const override { return scroll_; }
  // Clamps each axis to 0..1, so (1.5, -2) is stored as (1, 0).
  void setNormalizedPosition(Vec2 position) override;

  // Only sets a flag; the active state and the children stay as they are.
  void openDialog() override { dialogOpen_ = true; }
  void closeDialog() override { dialogOpen_ = false; }
  bool isDialogOpen() const override { return dialogOpen_; }

  bool raycastTarget() const override { return raycastTarget_; }
  void setRaycastTarget(bool target) override { raycastTarget_ = target; }
  Vec2 colliderSize() const override { return collider_; }
  void setColliderSize(Vec2 size) override { collider_ = size; }
  void addPointerListener(PointerPhase phase, std::function<void()> listener) override;
  void notifyPointer(PointerPhase phase) override;

  std::shared_ptr<void> component(std::type_index type) const override;
  // Keeps one component per type; a second one of the same type replaces the first.
  void setComponent(std::type_index type, std::shared_ptr<void> component) override;

  // Lets a test see how often setText was called, even when the visible result is the same.
  int textWrites() const { return textWrites_; }

 private:
  Rect parentRect() const;
  Vec3 parentWorldScale() const;
  Vec3 parentWorldPosition() const;
  void detach();

  // Not owned: the scenes must outlive any node still asked for its layout or position.
  TwinScenes* scenes_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  // Fixed at construction; decides whether position comes from rectTransform_ or from local_.
  bool ui_;
  bool active_ = true;
  bool destroyed_ = false;
  // Weak, because the parent already owns this node through children_.
  std::weak_ptr<TwinNode> parent_;
  // In sibling order, which siblingIndex() reports.
  std::vector<std::shared_ptr<TwinNode>> children_;
  RectTransform rectTransform_;
  Vec3 local_{};  // world objects; z of user-interface objects
  Vec3 scale_{1, 1, 1};
  Vec3 euler_{};
  // Raw markup as written; visibleText() derives the readable text from it on each call.
  std::string text_;
  int textWrites_ = 0;
  Color color_{};
  std::string image_;
  std::string accessibleName_;
  std::string accessibleDescription_;
  bool interactable_ = true;
  std::vector<std::function<void()>> clickListeners_;
  bool on_ = false;
  std::vector<std::function<void(bool)>> toggleListeners_;
  std::string input_;
  std::vector<std::function<void(const std::string&)>> inputChanged_;
  std::vector<std::function<void(const std::string&)>> inputSubmitted_;
  Vec2 scroll_{0, 1};
  bool dialogOpen_ = false;
  bool raycastTarget_ = false;
  Vec2 collider_{};
  std::map<PointerPhase, std::vector<std::function<void()>>> pointer_;
  // The type index is all that tells what a void pointer holds, so the caller must cast to the
  // type it asked for.
  std::map<std::type_index, std::shared_ptr<void>> components_;
};

// Builds a child under a twin object (for scene descriptions in tests).
Object addChild(const Object& parent, std::string name, bool ui = true);

}  // namespace platform::twin
