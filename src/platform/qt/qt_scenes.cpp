/*
 * Keeps a fixed-width canvas fitted to the window and swaps QML scenes in and out of it. The
 * canvas holds two layers: one is thrown away and rebuilt with each scene, the other outlives
 * scene changes. A load request is only noted, then carried out in the frame-end callback, which
 * also passes the camera to the scene's worlds. Items are handed out as cached nodes, and the
 * object a scene's setup returns is held until the next scene replaces it.
 */
#include "platform/qt/qt_scenes.h"

#include <algorithm>

#include <QQmlComponent>
#include <QQmlContext>

#include "platform/qt/qt_node.h"
#include "platform/qt/scene_item.h"
#include "platform/qt/scene_texts.h"

namespace platform::qt {

namespace {
constexpr float kCanvasWidth = 1080;
}

QtScenes::QtScenes(Loop& loop, QQmlEngine& engine, QQuickWindow& window, QString sceneUrlPattern,
                   QString templateUrlPattern)
    : engine_(engine),
      window_(window),
      scenePattern_(std::move(sceneUrlPattern)),
      templatePattern_(std::move(templateUrlPattern)),
      frameEnd_(loop.onFrameEnd([this] {
        // Load first, so the worlds of a scene loaded now get the camera in this same frame.
        finishPendingLoad();
        applyCamera();
      })) {
  canvas_ = new QQuickItem(window_.contentItem());
  canvas_->setObjectName(QStringLiteral("Stage"));
  canvas_->setTransformOrigin(QQuickItem::TopLeft);
  sceneLayer_ = newLayer("SceneRoot");
  keptLayer_ = newLayer("KeptAcrossScenes");
  QObject::connect(&window_, &QWindow::widthChanged, canvas_, [this] { fitCanvas(); });
  QObject::connect(&window_, &QWindow::heightChanged, canvas_, [this] { fitCanvas(); });
  fitCanvas();
}

// Deleting the canvas takes both layers and the items they own with it.
QtScenes::~QtScenes() {
  contents_.reset();  // controllers first: they may still touch their objects
  nodes_.clear();
  delete canvas_.data();
}

// The layer is the context of both connections, so they end when a scene change deletes it.
QQuickItem* QtScenes::newLayer(const char* name) {
  auto* layer = new QQuickItem(canvas_);
  layer->setObjectName(QString::fromLatin1(name));
  layer->setSize(canvas_->size());
  QObject::connect(canvas_, &QQuickItem::widthChanged, layer, [layer, this] { layer->setWidth(canvas_->width()); });
  QObject::connect(canvas_, &QQuickItem::heightChanged, layer, [layer, this] { layer->setHeight(canvas_->height()); });
  return layer;
}

// The inset is cut to half the window's height: 1000 pixels in a window 800 high become 400. The
// cut uses the height at the time of the call; a later resize does not repeat it.
void QtScenes::setBottomInset(double windowPixels) {
  const double inset = std::clamp(windowPixels, 0.0, window_.height() / 2.0);
  if (inset == bottomInset_) return;
  bottomInset_ = inset;
  fitCanvas();
}

// The width stays at 1080 units and the height follows the window. A 450x800 window gives scale
// 0.4167 and a canvas of 1080x1920; with a bottom inset of 80 the height is 720 / 0.4167 = 1728.
// The canvas scales from its top left corner, so the strip left free is at the bottom.
void QtScenes::fitCanvas() {
  const double w = std::max(1, window_.width());
  const double h = std::max(1.0, window_.height() - bottomInset_);
  const double scale = w / kCanvasWidth;
  canvas_->setScale(scale);
  canvas_->setSize(QSizeF(kCanvasWidth, h / scale));
  camera_.setScreenSize(Vec2{static_cast<float>(w), static_cast<float>(h)});
  applyCamera();
}

Vec2 QtScenes::canvasSize() const {
  return Vec2{static_cast<float>(canvas_->width()), static_cast<float>(canvas_->height())};
}

float QtScenes::canvasScale() const { return static_cast<float>(canvas_->scale()); }

// Listeners and components live in the node, not in the item, so repeated lookups must return the
// same node or they would be lost.
std::shared_ptr<QtNode> QtScenes::nodeFor(QQuickItem* item) const {
  if (!item) return nullptr;
  // Addresses are reused after deletion: an entry counts only while its item lives.
  auto it = nodes_.find(item);
  if (it != nodes_.end() && it->second->item() == item) return it->second;
  auto node = std::make_shared<QtNode>(const_cast<QtScenes*>(this), item);
  nodes_[item] = node;
  return node;
}

Object QtScenes::root() const { return Object(nodeFor(sceneLayer_)); }
Object QtScenes::persistentRoot() const { return Object(nodeFor(keptLayer_)); }

void QtScenes::setSceneTexts(SceneTexts texts) {
  texts_ = std::move(texts);
  QVariantMap map;
  for (const auto& [key, text] : texts_) map.insert(QString::fromStdString(key), QString::fromStdString(text));
  platform::qt::SceneTexts::setTexts(map);
}

void QtScenes::keepAcrossScenes(const Object& object) {
  auto node = std::dynamic_pointer_cast<QtNode>(object.node());
  if (!node || !node->alive()) return;
  // The owner too: a QML object dies with its QObject parent, not its visual one.
  node->item()->setParentItem(keptLayer_);
  node->item()->setParent(keptLayer_);
}

void QtScenes::registerTemplateUrl(const QString& name, const QUrl& url) { templateUrls_[name] = url; }

void QtScenes::registerScene(std::string name, Setup setup) { setups_[std::move(name)] = std::move(setup); }

// Only the name is kept: of several calls in one frame the last wins, and an empty name loads
// nothing. A controller may call this, as it is not destroyed until the frame ends.
void QtScenes::loadScene(std::string name) { pending_ = std::move(name); }

QUrl QtScenes::urlFor(const QString& pattern, const QString& name) const {
  QString text = pattern;
  text.replace(QStringLiteral("{name}"), name);
  return QUrl(text);
}

void QtScenes::finishPendingLoad() {
  if (pending_.empty()) return;
  // Emptied before the setup runs, so a scene the setup asks for waits for the next frame end
  // instead of being wiped.
  const std::string name = std::exchange(pending_, {});
  const QUrl url = urlFor(scenePattern_, QString::fromStdString(name));
  QQmlComponent component(&engine_, url);
  if (component.isError()) {
    // A scene that cannot load leaves the current one running.
    lastError_ = component.errorString();
    qWarning("scene %s: %s", name.c_str(), qPrintable(lastError_));
    return;
  }
  lastError_.clear();
  // The old controllers go while the items they use still exist.
  contents_.reset();
  QQuickItem* old = sceneLayer_;
  // deleteLater leaves the items in memory for a while; the mark hides them from lookups at once.
  markDestroyed(old);
  old->setVisible(false);
  old->setParentItem(nullptr);
  old->deleteLater();
  worlds_.clear();
  // Nodes of kept objects are still alive and stay, with their listeners.
  for (auto it = nodes_.begin(); it != nodes_.end();) it = it->second->alive() ? std::next(it) : nodes_.erase(it);
  sceneLayer_ = newLayer("SceneRoot");
  // A new layer is stacked on top, so the kept one is raised above it again.
  keptLayer_->stackAfter(sceneLayer_);
  QObject* created = component.beginCreate(engine_.rootContext());
  auto* item = qobject_cast<QQuickItem*>(created);
  if (item) {
    // Parent before completion, so rect transforms lay out against the canvas.
    item->setParentItem(sceneLayer_);
    item->setSize(sceneLayer_->size());
    QObject::connect(sceneLayer_, &QQuickItem::widthChanged, item,
                     [item, layer = sceneLayer_.data()] { item->setWidth(layer->width()); });
    QObject::connect(sceneLayer_, &QQuickItem::heightChanged, item,
                     [item, layer = sceneLayer_.data()] { item->setHeight(layer->height()); });
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(sceneLayer_);
  }
  component.completeCreate();
  if (!item) {
    delete created;
    lastError_ = QStringLiteral("the root of %1 is not an item").arg(url.toString());
  }
  current_ = name;
  collectWorlds(sceneLayer_);
  applyCamera();
  // The setup comes last, when items, worlds and camera are ready.
  if (const auto it = setups_.find(name); it != setups_.end() && it->second) contents_ = it->second(*this);
}

Object QtScenes::instantiate(std::string_view templateName, const Object& parent) {
  const QString name = QString::fromUtf8(templateName.data(), static_cast<qsizetype>(templateName.size()));
  // A registered address wins over the pattern.
  const QUrl url = templateUrls_.value(name, urlFor(templatePattern_, name));
  QQmlComponent component(&engine_, url);
  if (component.isError()) {
    qWarning("template %s: %s", qPrintable(name), qPrintable(component.errorString()));
    return {};
  }
  auto target = std::dynamic_pointer_cast<QtNode>(parent.node());
  QObject* created = component.beginCreate(engine_.rootContext());
  auto* item = qobject_cast<QQuickItem*>(created);
  QQuickItem* parentItem = target && target->alive() ? target->item() : sceneLayer_.data();
  // Only a typed, non-UI object without a living parent goes to the first world still attached;
  // anything else without one lands in the scene layer.
  if (auto* sceneItem = qobject_cast<SceneItem*>(item); sceneItem && !sceneItem->ui() && !(target && target->alive())) {
    // A world object without a parent belongs in the world, as in the twin.
    for (const auto& world : worlds_)
      if (world && world->parentItem()) {
        parentItem = world;
        break;
      }
  }
  if (item) {
    item->setParentItem(parentItem);
    item->setParent(parentItem);  // owned from C++, dies with its parent
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    // A nameless root can then be found by its template's name.
    if (item->objectName().isEmpty()) item->setObjectName(name);
  }
  component.completeCreate();
  if (!item) {
    delete created;
    return {};
  }
  // A template may bring worlds of its own; they get the camera at the next frame end.
  collectWorlds(item);
  return Object(nodeFor(item));
}

void QtScenes::collectWorlds(QQuickItem* item) {
  if (auto* world = qobject_cast<SceneWorld*>(item)) worlds_.emplace_back(world);
  for (QQuickItem* child : item->childItems()) collectWorlds(child);
}

void QtScenes::applyCamera() {
  for (const auto& world : worlds_) {
    // Entries are not removed when a world goes, so deleted or detached ones are skipped here.
    if (!world || !world->parentItem()) continue;
    world->applyCamera(camera_.orthographicSize(),
                       QVector3D(camera_.position().x, camera_.position().y, camera_.position().z),
                       world->parentItem()->size());
  }
}

}  // namespace platform::qt
