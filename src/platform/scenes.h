#pragma once
// Scenes: "intro", "menu", "game", one at a time. A load asked for during a
// frame happens after that frame: the old scene's contents (the controllers
// its setup returned) are released first, then its objects go, then the new
// scene's objects are made and its setup runs.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/camera.h"
#include "platform/scene_object.h"

namespace platform {

class Scenes {
 public:
  // Creates a scene's controllers once its objects exist; what it returns
  // lives until the next scene load.
  using Setup = std::function<std::shared_ptr<void>(Scenes& scenes)>;

  virtual ~Scenes() = default;

  virtual void registerScene(std::string name, Setup setup) = 0;
  virtual void loadScene(std::string name) = 0;
  // Empty before the first load.
  virtual std::string currentSceneName() const = 0;

  // The current scene's root.
  virtual Object root() const = 0;
  // Objects that outlive scene loads (moved there by keepAcrossScenes).
  virtual Object persistentRoot() const = 0;
  virtual void keepAcrossScenes(const Object& object) = 0;
  // First object of that name in the scene, then among the kept objects.
  virtual Object find(std::string_view name) const;

  // A copy of a registered template (with its named children), made a child
  // of parent (or of the scene root); none when there is no such template.
  virtual Object instantiate(std::string_view templateName, const Object& parent) = 0;

  // The reference canvas the user interface is laid out in (canvas units),
  // and how many screen pixels one canvas unit takes.
  virtual Vec2 canvasSize() const = 0;
  virtual float canvasScale() const = 0;
  virtual Camera& camera() = 0;
  virtual const Camera& camera() const = 0;

  // Texts the scene files look up by key themselves (what a screen reader
  // says of an icon button, "access_close"), in the interface language:
  // the whole set, written again when the language changes.
  using SceneTexts = std::map<std::string, std::string, std::less<>>;
  virtual void setSceneTexts(SceneTexts texts) = 0;
  virtual const SceneTexts& sceneTexts() const = 0;

  Vec2 screenToCanvas(Vec2 screen) const {
    const float s = canvasScale();
    return Vec2{screen.x / s, screen.y / s};
  }
  std::vector<Object> roots() const { return {root(), persistentRoot()}; }
};

// A controller's names, resolved once when its scene starts: what is missing
// is listed, so a broken scene fails loudly instead of a frame later.
struct ResolvedObjects {
  std::vector<Object> objects;
  std::vector<std::string> missing;
  bool complete() const { return missing.empty(); }
};
ResolvedObjects resolveObjects(const Scenes& scenes, const std::vector<std::string>& names);

}  // namespace platform
