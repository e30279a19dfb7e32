#pragma once
// The in-memory scenes. A test may describe a scene's objects and templates
// (builders that fill a root, as a QML file would); whatever a controller
// asks for by name that nobody described is created on the spot (and listed
// in createdOnDemand), so a controller test needs no scene at all.
#include <map>
#include <set>

#include "platform/loop.h"
#include "platform/scenes.h"
#include "platform/twin/twin_node.h"

namespace platform::twin {

class TwinScenes final : public Scenes {
 public:
  using Builder = std::function<void(const Object& root)>;

  explicit TwinScenes(Loop& loop);
  ~TwinScenes() override;

  void describeScene(std::string name, Builder builder);
  // ui: the clone is a user-interface object (else a world object).
  void registerTemplate(std::string name, Builder builder, bool ui = true);
  void setCreateMissing(bool create) { createMissing_ = create; }
  const std::vector<std::string>& createdOnDemand() const { return createdOnDemand_; }
  // Runs a pending load now (the loop does it at the end of a frame).
  void finishPendingLoad();
  const std::vector<std::string>& loadHistory() const { return history_; }
  // Screen pixels; the canvas keeps its width and takes the screen's shape.
  void setScreenSize(Vec2 pixels);

  void registerScene(std::string name, Setup setup) override;
  void loadScene(std::string name) override;
  std::string currentSceneName() const override { return current_; }
  Object root() const override { return Object(root_); }
  Object persistentRoot() const override { return Object(persistent_); }
  void keepAcrossScenes(const Object& object) override;
  Object find(std::string_view name) const override;
  Object instantiate(std::string_view templateName, const Object& parent) override;
  Vec2 canvasSize() const override { return canvas_; }
  float canvasScale() const override { return camera_.screenSize().x / canvas_.x; }
  Camera& camera() override { return camera_; }
  const Camera& camera() const override { return camera_; }
  void setSceneTexts(SceneTexts texts) override { texts_ = std::move(texts); }
  const SceneTexts& sceneTexts() const override { return texts_; }

  std::string pendingScene() const { return pending_; }

 private:
  std::shared_ptr<TwinNode> newRoot(const char* name);

  std::map<std::string, Setup> setups_;
  std::map<std::string, Builder> scenes_;
  struct Template {
    Builder builder;
    bool ui;
  };
  std::map<std::string, Template, std::less<>> templates_;
  std::shared_ptr<void> contents_;
  std::shared_ptr<TwinNode> root_;
  std::shared_ptr<TwinNode> persistent_;
  SceneTexts texts_;
  std::string current_;
  std::string pending_;
  std::vector<std::string> history_;
  bool createMissing_ = true;
  mutable std::vector<std::string> createdOnDemand_;
  Vec2 canvas_{1080, 1920};
  Camera camera_;
  Subscription frameEnd_;
};

}  // namespace platform::twin
