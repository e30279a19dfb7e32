/*
 * Holds the state of a scene object and turns it into Qt Quick position, size, scale, rotation and
 * visibility, with signals for the QML bindings. User interface items are laid out from their rect
 * transform against the parent's size, world items from their local position; a new parent or a
 * change of its size lays them out again. Input from the QML components enters through tap and the
 * user methods and goes on to the core's listener lists. The world item maps its children to the
 * canvas for a given camera.
 */
#include "platform/qt/scene_item.h"

#include <algorithm>

#include "platform/markup.h"
#include "platform/qt/system_font.h"

namespace platform::qt {

namespace {

constexpr float kPixelsPerWorldUnit = 100;

// One resolver serves all items, and a static inside the function exists by the time of first use.
// Setting it emits no imageChanged, so it belongs before the scenes load.
std::function<QUrl(const QString&)>& pictureResolver() {
  static std::function<QUrl(const QString&)> resolver;
  return resolver;
}

Vec2 vec(QPointF p) { return Vec2{static_cast<float>(p.x()), static_cast<float>(p.y())}; }

// A listener may change the list or destroy the item that owns it; the copy keeps the loop valid
// either way.
template <class F>
void callAll(const F& listeners) {
  const auto copy = listeners;
  for (const auto& l : copy)
    if (l) l();
}

}  // namespace

SceneItem::SceneItem(QQuickItem* parent) : QQuickItem(parent) {
  setTransformOrigin(QQuickItem::Center);
  // A world object keeps its centre on its position whatever its size.
  auto recentre = [this] {
    // A user interface item gets its size from relayout itself, so reacting to that change would
    // only lay it out twice.
    if (!ui_) relayout();
  };
  connect(this, &QQuickItem::widthChanged, this, recentre);
  connect(this, &QQuickItem::heightChanged, this, recentre);
  // raycastTarget is a MEMBER property: a write from QML skips setRaycastTarget and only emits the
  // signal, so the blocking is updated from the signal.
  connect(this, &SceneItem::pointerModelChanged, this, &SceneItem::updatePointerBlocking);
}

// An object that catches the pointer for the core's ray casts also keeps it
// from the buttons beneath: a tap on a dialog's card must not also press a
// button under the card (Qt's tap handlers grab passively and would all fire).
void SceneItem::updatePointerBlocking() {
  const bool blocks = raycastTarget_ && ui_;
  setAcceptedMouseButtons(blocks ? Qt::LeftButton : Qt::NoButton);
  setAcceptTouchEvents(blocks);
}

void SceneItem::mousePressEvent(QMouseEvent* event) {
  if (raycastTarget_ && ui_) {
    event->accept();
  } else {
    QQuickItem::mousePressEvent(event);
  }
}

void SceneItem::touchEvent(QTouchEvent* event) {
  if (raycastTarget_ && ui_) {
    event->accept();
  } else {
    QQuickItem::touchEvent(event);
  }
}

void SceneItem::setPictureResolver(std::function<QUrl(const QString&)> resolver) {
  pictureResolver() = std::move(resolver);
}

void SceneItem::setTag(const QString& tag) {
  if (tag_ == tag) return;
  tag_ = tag;
  emit tagChanged();
}

void SceneItem::setCollisionLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  emit collisionLayerChanged();
}

void SceneItem::setUi(bool ui) {
  if (ui_ == ui) return;
  ui_ = ui;
  relayout();
  updatePointerBlocking();
  emit geometryModelChanged();
}

void SceneItem::setActive(bool active) {
  // Controllers set flags every frame: only a change notifies the bindings.
  const bool changed = active_ != active;
  active_ = active;
  setVisible(active);
  if (changed) emit activeChanged();
}

void SceneItem::setRectTransform(const RectTransform& rect) {
  if (rect_ == rect) return;
  rect_ = rect;
  relayout();
  emit geometryModelChanged();
}

void SceneItem::setAnchorMin(QPointF p) {
  auto r = rect_;
  r.anchorMin = vec(p);
  setRectTransform(r);
}
void SceneItem::setAnchorMax(QPointF p) {
  auto r = rect_;
  r.anchorMax = vec(p);
  setRectTransform(r);
}
void SceneItem::setPivot(QPointF p) {
  auto r = rect_;
  r.pivot = vec(p);
  setRectTransform(r);
}
void SceneItem::setAnchoredPosition(QPointF p) {
  auto r = rect_;
  r.anchoredPosition = vec(p);
  setRectTransform(r);
}
void SceneItem::setSizeDelta(QPointF p) {
  auto r = rect_;
  r.sizeDelta = vec(p);
  setRectTransform(r);
}

void SceneItem::setLocalPosition(QVector3D p) {
  if (local_ == p) return;
  local_ = p;
  relayout();
  emit geometryModelChanged();
}

void SceneItem::setLocalScale(QVector3D s) {
  if (scale_ == s) return;
  scale_ = s;
  // Items scale uniformly; the tweens of the game scale x and y alike.
  setScale(s.x());
  emit geometryModelChanged();
}

void SceneItem::setEulerAngles(QVector3D e) {
  if (euler_ == e) return;
  euler_ = e;
  setRotation(-e.z());  // y points down on the Qt side
  emit geometryModelChanged();
}

void SceneItem::setRaycastTarget(bool on) {
  if (raycastTarget_ == on) return;
  raycastTarget_ = on;
  emit pointerModelChanged();
}

void SceneItem::setColliderSize(QSizeF size) {
  if (colliderSize_ == size) return;
  colliderSize_ = size;
  emit pointerModelChanged();
}

void SceneItem::setText(const QString& markup) {
  if (text_ == markup) return;
  // html_ is built only here, with the factors of this moment: 1.5 for markupSizeScale_ and 1.2
  // for the system give 1.8. A repeated text returns above without building it again.
  text_ = markup;
  // The markup's own sizes grow with the system's text size as the font does.
  html_ = QString::fromStdString(
      markupToHtml(markup.toStdString(), markupSizeScale_ * (followsSystemFont_ ? SystemFont::scale() : 1.0)));
  emit textChanged();
}

QString SceneItem::plainText() const { return QString::fromStdString(visibleText(text_.toStdString())); }

void SceneItem::setAccessibleName(const QString& name) {
  if (accessibleName_ == name) return;
  accessibleName_ = name;
  emit accessibleChanged();
}

void SceneItem::setAccessibleDescription(const QString& description) {
  if (accessibleDescription_ == description) return;
  accessibleDescription_ = description;
  emit accessibleChanged();
}

void SceneItem::setColor(const QColor& color) {
  if (color_ == color) return;
  color_ = color;
  emit colorChanged();
}

void SceneItem::setImage(const QString& name) {
  if (image_ == name) return;
  image_ = name;
  emit imageChanged();
}

QUrl SceneItem::imageSource() const {
  if (image_.isEmpty()) return {};
  const auto& resolve = pictureResolver();
  return resolve ? resolve(image_) : QUrl();
}

void SceneItem::setInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  emit interactableChanged();
}

void SceneItem::setChecked(bool on) {
  if (checked_ == on) return;
  checked_ = on;
  emit checkedChanged();
}

void SceneItem::setInputText(const QString& text) {
  if (inputText_ == text) return;
  inputText_ = text;
  emit inputTextChanged();
  const std::string value = text.toStdString();
  // Unlike toggleListeners, which only userToggle calls, these also hear writes from the core. One
  // that sets the text again re-enters here, and the rounds end once the text stays the same.
  const auto copy = inputChangedListeners;
  for (const auto& l : copy)
    if (l) l(value);
}

void SceneItem::setNormalizedPosition(QPointF p) {
  // Compared after clamping, so (1.4, -0.2) becomes (1, 0) and further movement past that corner
  // emits nothing.
  const QPointF clamped{std::clamp(p.x(), 0.0, 1.0), std::clamp(p.y(), 0.0, 1.0)};
  if (normalized_ == clamped) return;
  normalized_ = clamped;
  emit normalizedPositionChanged();
}

void SceneItem::setDialogOpen(bool open) {
  if (dialogOpen_ == open) return;
  dialogOpen_ = open;
  emit dialogOpenChanged();
}

void SceneItem::tap() {
  // isVisible() is the effective value, so a button under a hidden parent takes no taps either.
  if (!isVisible() || !interactable_) return;
  QPointer<SceneItem> self(this);  // a listener may destroy this button
  emit clicked();
  if (self) callAll(clickListeners);
}

void SceneItem::userToggle(bool on) {
  if (!isVisible() || !interactable_ || checked_ == on) return;
  setChecked(on);
  const auto copy = toggleListeners;
  for (const auto& l : copy)
    if (l) l(on);
}

void SceneItem::userEdit(const QString& text) { setInputText(text); }

void SceneItem::userSubmit() {
  if (!isVisible()) return;
  // Value and list are copied first, so a listener that clears the field does not change what the
  // next one receives.
  const std::string value = inputText_.toStdString();
  const auto copy = inputSubmittedListeners;
  for (const auto& l : copy)
    if (l) l(value);
}

void SceneItem::dropListeners() {
  clickListeners.clear();
  toggleListeners.clear();
  inputChangedListeners.clear();
  inputSubmittedListeners.clear();
}

// Under a hidden parent every child is invisible, so false then says nothing about this item's own
// flag and active_ is left alone.
void SceneItem::componentComplete() {
  QQuickItem::componentComplete();
  // A scene file that wrote visible: false under a shown parent meant the flag.
  if (!isVisible() && (!parentItem() || parentItem()->isVisible())) active_ = false;
  watchParent();
  relayout();
}

void SceneItem::itemChange(ItemChange change, const ItemChangeData& value) {
  QQuickItem::itemChange(change, value);
  if (change == ItemParentHasChanged) {
    watchParent();
    relayout();
  }
}

void SceneItem::watchParent() {
  // Both callers may come with the same parent; returning here keeps one pair of connections. A
  // new parent replaces the pair, so the old one's size no longer matters.
  if (watched_ == parentItem()) return;
  disconnect(watchWidth_);
  disconnect(watchHeight_);
  watched_ = parentItem();
  if (!watched_) return;
  watchWidth_ = connect(watched_, &QQuickItem::widthChanged, this, &SceneItem::relayout);
  watchHeight_ = connect(watched_, &QQuickItem::heightChanged, this, &SceneItem::relayout);
}

void SceneItem::relayout() {
  QQuickItem* parent = parentItem();
  if (!parent) return;
  if (ui_) {
    const float pw = static_cast<float>(parent->width());
    const float ph = static_cast<float>(parent->height());
    const Rect r = rect_.layout(Rect{0, 0, pw, ph});
    // The rect counts y up from the parent's bottom, Qt down from its top: with a parent height of
    // 1920, y 100 and height 200 land at 1620.
    setPosition(QPointF(r.x, ph - r.y - r.height));
    setSize(QSizeF(r.width, r.height));
    return;
  }
  // World objects: 100 px a unit, the item's centre on its position; under
  // another world object the origin is that object's centre.
  QPointF origin(0, 0);
  if (auto* p = qobject_cast<SceneItem*>(parent); p && !p->ui_) origin = QPointF(p->width() / 2, p->height() / 2);
  const float w = static_cast<float>(width()), h = static_cast<float>(height());
  // A 50 by 50 item at (2, 1) with origin (0, 0) goes to x 175 and y -125, its top left corner.
  setPosition(QPointF(origin.x() + local_.x() * kPixelsPerWorldUnit - w / 2,
                      origin.y() - local_.y() * kPixelsPerWorldUnit - h / 2));
  setZ(-local_.z());  // nearer the camera (smaller z) draws on top
}

SceneWorld::SceneWorld(QQuickItem* parent) : QQuickItem(parent) { setTransformOrigin(QQuickItem::TopLeft); }

void SceneWorld::applyCamera(float orthographicSize, QVector3D cameraPosition, QSizeF canvas) {
  // orthographicSize is half the visible height in world units and must not be 0. A canvas of 1000
  // by 2000 with size 5 gives 200 pixels a unit and scale 2; a camera at (1, 0.5) then puts the
  // world's origin at (300, 1100).
  const double ppu = canvas.height() / (2.0 * orthographicSize);
  setScale(ppu / kPixelsPerWorldUnit);
  setPosition(QPointF(canvas.width() / 2 - cameraPosition.x() * ppu, canvas.height() / 2 + cameraPosition.y() * ppu));
}

}  // namespace platform::qt
