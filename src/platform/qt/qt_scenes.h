#pragma once
// Scenes of the app: a phone-shaped window whose reference canvas (1080
// units wide) is scaled to the window's width; each scene is a QML file
// loaded into its own layer after the frame that asked; a second layer holds
// the objects kept across scenes. Templates are QML files, one per name.
#include <QHash>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QUrl>
#include <map>
#include <memory>

#include "platform/loop.h"
#include "platform/scenes.h"

namespace platform::qt {

class QtNode;
class SceneWorld;

class QtScenes final : public Scenes {
 public:
  // Patterns hold "{name}": "qrc:/Verdano/Scenes/{name}.qml".
  QtScenes(Loop& loop, QQmlEngine& engine, QQuickWindow& window, QString sceneUrlPattern, QString templateUrlPattern);
  ~QtScenes() override;

  void registerTemplateUrl(const QString& name, const QUrl& url);
  // Runs a pending load now (the loop does it at the end of a frame).
  void finishPendingLoad();
  // The last load's error text, empty after a good load.
  QString lastError() const { return lastError_; }

  void registerScene(std::string name, Setup setup) override;
  void loadScene(std::string name) override;
  std::string currentSceneName() const override { return current_; }
  Object root() const override;
  Object persistentRoot() const override;
  void keepAcrossScenes(const Object& object) override;
  Object instantiate(std::string_view templateName, const Object& parent) override;
  Vec2 canvasSize() const override;
  float canvasScale() const override;
  Camera& camera() override { return camera_; }
  const Camera& camera() const override { return camera_; }
  // Handed to the scene files' SceneTexts singleton.
  void setSceneTexts(SceneTexts texts) override;
  const SceneTexts& sceneTexts() const override { return texts_; }

  QQuickItem* canvasItem() const { return canvas_; }
  QQuickItem* sceneRootItem() const { return sceneLayer_; }
  QQuickWindow& window() const { return window_; }
  std::shared_ptr<QtNode> nodeFor(QQuickItem* item) const;
  // Places the world of every SceneWorld as the camera says.
  void applyCamera();
  // Window pixels at the bottom that something else draws on (an ad banner):
  // the scenes lay themselves out above them.
  void setBottomInset(double windowPixels);

 private:
  QQuickItem* newLayer(const char* name);
  void fitCanvas();
  void collectWorlds(QQuickItem* item);
  QUrl urlFor(const QString& pattern, const QString& name) const;

  QQmlEngine& engine_;
  QQuickWindow& window_;
  QString scenePattern_;
  QString templatePattern_;
  QHash<QString, QUrl> templateUrls_;
  std::map<std::string, Setup> setups_;
  std::shared_ptr<void> contents_;
  QPointer<QQuickItem> canvas_;
  QPointer<QQuickItem> sceneLayer_;
  QPointer<QQuickItem> keptLayer_;
  std::vector<QPointer<SceneWorld>> worlds_;
  std::string current_;
  std::string pending_;
  double bottomInset_ = 0;
  QString lastError_;
  Camera camera_;
  SceneTexts texts_;
  mutable std::map<QQuickItem*, std::shared_ptr<QtNode>> nodes_;
  Subscription frameEnd_;
};

}  // namespace platform::qt
