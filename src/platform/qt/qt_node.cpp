/*
 * Gives the app's core a Node handle on a Qt Quick item and translates between the two worlds:
 * names, activity, hierarchy, geometry, listeners. Much of the state lives in the SceneItem behind
 * the handle; pointer listeners, components and the active flag of plain items live in the handle
 * itself. Without a SceneItem, getters fall back to neutral values and setters mostly do nothing.
 * Destruction has two steps: destroy() marks and detaches the item at once, and Qt deletes it
 * later, so alive() must be asked before changing the hierarchy.
 */
#include "platform/qt/qt_node.h"

#include <QSet>

#include <QVariant>
#include <algorithm>

#include "platform/qt/qt_scenes.h"
#include "platform/qt/scene_item.h"

namespace platform::qt {

namespace {

// Items destroyed through the core, until Qt deletes them. A set, not a
// dynamic property: children() and alive() ask for every item every frame,
// and a property lookup by name costs a walk of the meta-object.
QSet<const QObject*>& destroyedItems() {
  // Holds bare addresses that are only compared, not followed, so an item halfway through its
  // destructor does no harm here.
  static QSet<const QObject*> items;
  return items;
}

bool isDestroyed(const QObject* item) { return destroyedItems().contains(item); }

QVector3D q(Vec3 v) { return QVector3D(v.x, v.y, v.z); }
Vec3 v3(QVector3D v) { return Vec3{v.x(), v.y(), v.z()}; }

// Looks at the ancestors too: destroy() marks only the top item, yet everything below it must
// count as destroyed from that moment.
bool markedDestroyed(const QQuickItem* item) {
  for (const QQuickItem* p = item; p; p = p->parentItem())
    if (isDestroyed(p)) return true;
  return false;
}

}  // namespace

void markDestroyed(QQuickItem* item) {
  if (!item || isDestroyed(item)) return;
  destroyedItems().insert(item);
  // The address must leave the set when the item dies, or a new item allocated at the same place
  // would be taken for a destroyed one.
  QObject::connect(item, &QObject::destroyed, [](QObject* gone) { destroyedItems().remove(gone); });
}

QtNode::QtNode(QtScenes* scenes, QQuickItem* item) : scenes_(scenes), item_(item) {
  // Qt reports an item under a hidden parent as invisible whatever its own flag is. So false is
  // believed only when a visible parent exists; otherwise the item is assumed active.
  if (item && !qobject_cast<SceneItem*>(item))
    plainActive_ = item->isVisible() || !item->parentItem() || !item->parentItem()->isVisible();
}

// The cast gives null for a missing item as well as for one of another class, so callers cover
// both with a single test.
SceneItem* QtNode::sceneItem() const { return qobject_cast<SceneItem*>(item_.data()); }

bool QtNode::alive() const { return item_ && !markedDestroyed(item_); }

std::string QtNode::name() const { return item_ ? item_->objectName().toStdString() : std::string(); }
void QtNode::setName(std::string name) {
  if (item_) item_->setObjectName(QString::fromStdString(name));
}

std::string QtNode::tag() const {
  auto* s = sceneItem();
  return s ? s->tag().toStdString() : std::string("Untagged");
}
void QtNode::setTag(std::string tag) {
  if (auto* s = sceneItem()) s->setTag(QString::fromStdString(tag));
}
int QtNode::layer() const {
  auto* s = sceneItem();
  return s ? s->collisionLayer() : 0;
}
void QtNode::setLayer(int layer) {
  if (auto* s = sceneItem()) s->setCollisionLayer(layer);
}

bool QtNode::activeSelf() const {
  if (auto* s = sceneItem()) return s->active();
  // A plain item has no flag of its own: under a shown parent its visibility
  // is the flag; under a hidden one, the last flag this handle set.
  if (item_ && (!item_->parentItem() || item_->parentItem()->isVisible())) return item_->isVisible();
  return plainActive_;
}

bool QtNode::activeInHierarchy() const {
  if (!alive()) return false;
  // Climbs until the canvas and fails at the first inactive step. Scene items answer with their
  // own flag, plain items with Qt's visibility. The canvas is accepted before its own visibility
  // is looked at.
  for (QQuickItem* p = item_; p; p = p->parentItem()) {
    if (p == scenes_->canvasItem()) return true;
    if (auto* s = qobject_cast<SceneItem*>(p); s ? !s->active() : !p->isVisible()) return false;
  }
  return false;  // not in the window
}

void QtNode::setActive(bool active) {
  if (auto* s = sceneItem()) {
    s->setActive(active);
    return;
  }
  plainActive_ = active;
  if (item_) item_->setVisible(active);
}

std::shared_ptr<Node> QtNode::parent() const {
  if (!item_) return nullptr;
  QQuickItem* p = item_->parentItem();
  if (!p || p == scenes_->canvasItem()) return nullptr;  // the roots have no parent
  return scenes_->nodeFor(p);
}

std::vector<std::shared_ptr<Node>> QtNode::children() const {
  std::vector<std::shared_ptr<Node>> out;
  if (!item_) return out;
  // childItems() is not z-ordered: sort stably by z, so later means on top.
  QList<QQuickItem*> kids = item_->childItems();
  std::stable_sort(kids.begin(), kids.end(), [](QQuickItem* a, QQuickItem* b) { return a->z() < b->z(); });
  for (QQuickItem* child : kids)
    if (!isDestroyed(child)) out.push_back(scenes_->nodeFor(child));
  return out;
}

void QtNode::setParent(const std::shared_ptr<Node>& parent, bool worldPositionStays) {
  if (!alive()) return;
  // A null parent means the scene root, but a parent that is dead or not a QtNode leaves the node
  // where it is.
  auto target = std::dynamic_pointer_cast<QtNode>(parent);
  if (parent && !(target && target->alive())) return;  // a destroyed parent takes nothing
  QQuickItem* newParent = target ? target->item() : scenes_->sceneRootItem();
  if (!newParent) return;
  for (QQuickItem* p = newParent; p; p = p->parentItem())
    if (p == item_) return;  // never under itself
  // Must be read before the move, since the same local values mean another place under a new
  // parent.
  const Vec3 world = position();
  item_->setParentItem(newParent);
  item_->setParent(newParent);  // it lives as long as its new parent, not its old one
  if (worldPositionStays) setPosition(world);
}

int QtNode::siblingIndex() const {
  if (!item_ || !item_->parentItem()) return 0;
  const auto kids = item_->parentItem()->childItems();
  return static_cast<int>(kids.indexOf(item_.data()));
}

void QtNode::setSiblingIndex(int index) {
  if (!alive() || !item_->parentItem()) return;
  const auto kids = item_->parentItem()->childItems();
  // A negative index, like one at or past the end, moves the item to the last place. With four
  // children, -1, 3 and 10 all do so.
  if (index < 0 || index >= kids.size() - 1) {
    if (kids.last() != item_) item_->stackAfter(kids.last());
    return;
  }
  QQuickItem* at = kids.at(index);
  if (at != item_) item_->stackBefore(at);
}

void QtNode::destroy() {
  if (!alive()) return;
  // Hide and detach now (find and ray casts stop seeing it); delete later,
  // which is safe inside the item's own click handler.
  QQuickItem* item = item_;
  // Marked first, so anything that runs while the item is hidden and detached already sees it as
  // dead, and a second destroy() returns at once. sceneItem() still works afterwards because it
  // does not ask alive().
  markDestroyed(item);
  if (auto* s = sceneItem()) s->dropListeners();
  // Releases what the listeners and components hold now rather than when the last handle goes.
  pointer_.clear();
  components_.clear();
  item->setVisible(false);
  item->setParentItem(nullptr);
  item->deleteLater();
}

bool QtNode::isUi() const {
  auto* s = sceneItem();
  return s && s->ui();
}

RectTransform QtNode::rectTransform() const {
  auto* s = sceneItem();
  return s ? s->rectTransform() : RectTransform{};
}

void QtNode::setRectTransform(const RectTransform& rect) {
  if (auto* s = sceneItem()) s->setRectTransform(rect);
}

// The item's box in canvas units, with y counted upwards from the bottom edge, whereas Qt counts
// down from the top. On a canvas 1000 high, an item whose top is at 100 and whose height is 50
// gets y = 1000 - 150 = 850.
Rect QtNode::rect() const {
  if (!item_ || !scenes_->canvasItem()) return {};
  const QRectF r = item_->mapRectToItem(scenes_->canvasItem(), QRectF(0, 0, item_->width(), item_->height()));
  const float h = static_cast<float>(scenes_->canvasItem()->height());
  return Rect{static_cast<float>(r.x()), h - static_cast<float>(r.y() + r.height()), static_cast<float>(r.width()),
              static_cast<float>(r.height())};
}

// For an item without a parent, the whole canvas stands in, with its corner at 0, 0.
Rect QtNode::parentRect() const {
  if (item_ && item_->parentItem()) return scenes_->nodeFor(item_->parentItem())->rect();
  const Vec2 c = scenes_->canvasSize();
  return Rect{0, 0, c.x, c.y};
}

// Multiplies the scales of the scene items above this one, stopping at the first that is UI or not
// a scene item. Under parents scaled 2 and 3 the result is 6 on that axis. The node's own scale is
// not included.
Vec3 QtNode::parentWorldScale() const {
  Vec3 s{1, 1, 1};
  for (QQuickItem* p = item_ ? item_->parentItem() : nullptr; p; p = p->parentItem()) {
    auto* si = qobject_cast<SceneItem*>(p);
    if (!si || si->ui()) break;
    const QVector3D ls = si->localScale();
    s = Vec3{s.x * ls.x(), s.y * ls.y(), s.z * ls.z()};
  }
  return s;
}

Vec3 QtNode::parentWorldPosition() const {
  QQuickItem* p = item_ ? item_->parentItem() : nullptr;
  auto* si = qobject_cast<SceneItem*>(p);
  if (!si || si->ui()) return {};  // directly under the world: its origin
  // position() of the parent asks for its own parent in turn, so this climbs the chain until it
  // reaches the world.
  return scenes_->nodeFor(p)->position();
}

Vec3 QtNode::localPosition() const {
  auto* s = sceneItem();
  if (!s) return {};
  if (!s->ui()) return v3(s->localPosition());
  // UI nodes store anchors, not a position, so it is derived: the distance from the parent's pivot
  // to this node's pivot. In a parent of 400 by 200 with pivot 0.5, 0.5 the origin is 200, 100; a
  // node pivot at 250, 60 gives 50, -40. A parent that is not UI counts from its centre.
  const Rect parent = parentRect();
  const Vec2 own = s->rectTransform().pivotPoint(Rect{0, 0, parent.width, parent.height});
  Vec2 origin{parent.width / 2, parent.height / 2};
  if (auto* p = qobject_cast<SceneItem*>(item_->parentItem()); p && p->ui())
    origin = Vec2{p->rectTransform().pivot.x * parent.width, p->rectTransform().pivot.y * parent.height};
  return Vec3{own.x - origin.x, own.y - origin.y, s->localPosition().z()};
}

void QtNode::setLocalPosition(Vec3 position) {
  auto* s = sceneItem();
  if (!s) return;
  if (!s->ui()) {
    s->setLocalPosition(q(position));
    return;
  }
  // Only the difference is added to the anchored position, so anchors and size stay as they are. A
  // node at x 50 that is sent to 70 has its anchored x raised by 20, whatever it was before.
  const Vec3 now = localPosition();
  RectTransform r = s->rectTransform();
  r.anchoredPosition.x += position.x - now.x;
  r.anchoredPosition.y += position.y - now.y;
  s->setRectTransform(r);
  QVector3D z = s->localPosition();
  z.setZ(position.z);
  s->setLocalPosition(z);
}

Vec3 QtNode::position() const {
  auto* s = sceneItem();
  if (!s) return {};
  if (s->ui()) {
    const Rect r = rect();
    const Vec2 pivot = s->rectTransform().pivot;
    const float k = scenes_->canvasScale();
    // From canvas units to screen pixels, then through the camera. With x 100, width 200, pivot
    // 0.5 and canvas scale 2, the screen x is (100 + 100) * 2 = 400. Depth does not come from the
    // camera: z is the node's stored one.
    Vec3 world = scenes_->camera().screenToWorld(Vec3{(r.x + pivot.x * r.width) * k, (r.y + pivot.y * r.height) * k, 0});
    world.z = s->localPosition().z();
    return world;
  }
  const Vec3 base = parentWorldPosition();
  const Vec3 sc = parentWorldScale();
  const QVector3D l = s->localPosition();
  return Vec3{base.x + l.x() * sc.x, base.y + l.y() * sc.y, base.z + l.z() * sc.z};
}

void QtNode::setPosition(Vec3 position) {
  auto* s = sceneItem();
  if (!s) return;
  if (s->ui()) {
    // The way back from position(): world to screen to canvas, then relative to the parent's
    // corner, where the pivot is placed. z is stored unchanged, since position() returns it
    // unchanged.
    const Vec3 screen = scenes_->camera().worldToScreen(position);
    const Vec2 canvasPoint = scenes_->screenToCanvas(Vec2{screen.x, screen.y});
    const Rect parent = parentRect();
    RectTransform r = s->rectTransform();
    r.placePivotAt(Vec2{canvasPoint.x - parent.x, canvasPoint.y - parent.y}, Rect{0, 0, parent.width, parent.height});
    s->setRectTransform(r);
    QVector3D l = s->localPosition();
    l.setZ(position.z);
    s->setLocalPosition(l);
    return;
  }
  const Vec3 base = parentWorldPosition();
  const Vec3 sc = parentWorldScale();
  // Undoes position(): with the parent at 10 and a scale of 2, a target of 16 is stored as 3, and
  // 10 + 3 * 2 gives 16 again. A scale of 0 cannot be undone, so the plain offset is kept instead
  // of an infinite one.
  auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
  s->setLocalPosition(QVector3D(divide(position.x - base.x, sc.x), divide(position.y - base.y, sc.y),
                                divide(position.z - base.z, sc.z)));
}

Vec3 QtNode::localScale() const {
  if (auto* s = sceneItem()) return v3(s->localScale());
  // The world's own scale is the camera's, not a scale of its objects.
  if (qobject_cast<SceneWorld*>(item_.data())) return Vec3{1, 1, 1};
  return item_ ? Vec3{static_cast<float>(item_->scale()), static_cast<float>(item_->scale()), 1} : Vec3{1, 1, 1};
}
// A plain item has one scale for both directions, so only x counts there and y and z are dropped.
void QtNode::setLocalScale(Vec3 scale) {
  if (auto* s = sceneItem()) s->setLocalScale(q(scale));
  else if (item_) item_->setScale(scale.x);
}
Vec3 QtNode::eulerAngles() const {
  auto* s = sceneItem();
  return s ? v3(s->eulerAngles()) : Vec3{};
}
void QtNode::setEulerAngles(Vec3 degrees) {
  if (auto* s = sceneItem()) s->setEulerAngles(q(degrees));
}

// Plain items are asked for a "text" property by name; one without it gives an empty string.
std::string QtNode::text() const {
  if (auto* s = sceneItem()) return s->text().toStdString();
  return item_ ? item_->property("text").toString().toStdString() : std::string();
}
void QtNode::setText(std::string markup) {
  if (auto* s = sceneItem()) s->setText(QString::fromStdString(markup));
}

std::string QtNode::accessibleName() const {
  auto* s = sceneItem();
  return s ? s->accessibleName().toStdString() : std::string();
}
void QtNode::setAccessibleName(std::string name) {
  if (auto* s = sceneItem()) s->setAccessibleName(QString::fromStdString(name));
}
std::string QtNode::accessibleDescription() const {
  auto* s = sceneItem();
  return s ? s->accessibleDescription().toStdString() : std::string();
}
void QtNode::setAccessibleDescription(std::string description) {
  if (auto* s = sceneItem()) s->setAccessibleDescription(QString::fromStdString(description));
}

Color QtNode::color() const {
  auto* s = sceneItem();
  if (!s) return {};
  const QColor c = s->color();
  return Color{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue()), static_cast<std::uint8_t>(c.alpha())};
}
void QtNode::setColor(Color color) {
  if (auto* s = sceneItem()) s->setColor(QColor(color.r, color.g, color.b, color.a));
}
std::string QtNode::image() const {
  auto* s = sceneItem();
  return s ? s->image().toStdString() : std::string();
}
void QtNode::setImage(std::string pictureName) {
  if (auto* s = sceneItem()) s->setImage(QString::fromStdString(pictureName));
}

bool QtNode::interactable() const {
  auto* s = sceneItem();
  return s && s->interactable();
}
void QtNode::setInteractable(bool interactable) {
  if (auto* s = sceneItem()) s->setInteractable(interactable);
}
// Kept on the scene item rather than in this handle; destroy() drops them through dropListeners().
void QtNode::addClickListener(std::function<void()> listener) {
  if (auto* s = sceneItem()) s->clickListeners.push_back(std::move(listener));
}
void QtNode::removeClickListeners() {
  if (auto* s = sceneItem()) s->clickListeners.clear();
}
void QtNode::performClick() {
  // A click made by code reaches the item only while it and everything above it are active.
  if (auto* s = sceneItem(); s && activeInHierarchy()) s->tap();
}

bool QtNode::isOn() const {
  auto* s = sceneItem();
  return s && s->checked();
}
void QtNode::setIsOn(bool on, bool notify) {
  auto* s = sceneItem();
  // Setting the present state again calls nobody, so a listener that sets the same value back does
  // not start a loop.
  if (!s || s->checked() == on) return;
  s->setChecked(on);
  if (!notify) return;
  // Runs over a copy, because a listener may add or clear listeners while the loop is going. The
  // new state is already set, so isOn() agrees with the argument.
  const auto copy = s->toggleListeners;
  for (const auto& l : copy)
    if (l) l(on);
}
void QtNode::addToggleListener(std::function<void(bool)> listener) {
  if (auto* s = sceneItem()) s->toggleListeners.push_back(std::move(listener));
}

std::string QtNode::inputText() const {
  auto* s = sceneItem();
  return s ? s->inputText().toStdString() : std::string();
}
void QtNode::setInputText(std::string text) {
  if (auto* s = sceneItem()) s->setInputText(QString::fromStdString(text));
}
void QtNode::addInputChangedListener(std::function<void(const std::string&)> listener) {
  if (auto* s = sceneItem()) s->inputChangedListeners.push_back(std::move(listener));
}
void QtNode::addInputSubmittedListener(std::function<void(const std::string&)> listener) {
  if (auto* s = sceneItem()) s->inputSubmittedListeners.push_back(std::move(listener));
}

Vec2 QtNode::normalizedPosition() const {
  auto* s = sceneItem();
  if (!s) return {};
  const QPointF p = s->normalizedPosition();
  return Vec2{static_cast<float>(p.x()), static_cast<float>(p.y())};
}
void QtNode::setNormalizedPosition(Vec2 position) {
  if (auto* s = sceneItem()) s->setNormalizedPosition(QPointF(position.x, position.y));
}

void QtNode::openDialog() {
  if (auto* s = sceneItem()) s->setDialogOpen(true);
}
void QtNode::closeDialog() {
  if (auto* s = sceneItem()) s->setDialogOpen(false);
}
bool QtNode::isDialogOpen() const {
  auto* s = sceneItem();
  return s && s->dialogOpen();
}

bool QtNode::raycastTarget() const {
  auto* s = sceneItem();
  return s && s->raycastTarget();
}
void QtNode::setRaycastTarget(bool target) {
  if (auto* s = sceneItem()) s->setRaycastTarget(target);
}
Vec2 QtNode::colliderSize() const {
  auto* s = sceneItem();
  if (!s) return {};
  return Vec2{static_cast<float>(s->colliderSize().width()), static_cast<float>(s->colliderSize().height())};
}
void QtNode::setColliderSize(Vec2 size) {
  if (auto* s = sceneItem()) s->setColliderSize(QSizeF(size.x, size.y));
}

void QtNode::addPointerListener(PointerPhase phase, std::function<void()> listener) {
  // destroy() has emptied this map, and a dead node must not gather new listeners that would keep
  // their captures alive.
  if (alive()) pointer_[phase].push_back(std::move(listener));
}

void QtNode::notifyPointer(PointerPhase phase) {
  const auto it = pointer_.find(phase);
  if (it == pointer_.end()) return;
  // A listener may destroy this very node, which clears pointer_; the copy keeps the loop valid.
  const auto copy = it->second;
  for (const auto& l : copy)
    if (l) l();
}

// The type is the only key to a value stored without one, so the caller must cast back to exactly
// the type it asked for. Null means none is set.
std::shared_ptr<void> QtNode::component(std::type_index type) const {
  const auto it = components_.find(type);
  return it == components_.end() ? nullptr : it->second;
}

void QtNode::setComponent(std::type_index type, std::shared_ptr<void> component) {
  // One component per type: a second of the same type replaces the first. A destroyed node takes
  // none.
  if (alive()) components_[type] = std::move(component);
}

}  // namespace platform::qt
