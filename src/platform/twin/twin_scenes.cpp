/*
 * Holds one replaceable scene tree and one that survives scene changes. A load is only noted when
 * asked for and carried out at the frame end, so the caller's objects stay valid until then.
 * Carrying it out tears down the old contents and tree, builds a new root, and runs the scene's
 * builder before its setup.
 */
#include "platform/twin/twin_scenes.h"

namespace platform::twin {

TwinScenes::TwinScenes(Loop& loop)
    : root_(newRoot("SceneRoot")),
      persistent_(newRoot("KeptAcrossScenes")),
      frameEnd_(loop.onFrameEnd([this] { finishPendingLoad(); })) {}

TwinScenes::~TwinScenes() {
  contents_.reset();  // controllers first: they may still touch their objects
}

std::shared_ptr<TwinNode> TwinScenes::newRoot(const char* name) {
  return std::make_shared<TwinNode>(this, name, false);
}

void TwinScenes::describeScene(std::string name, Builder builder) { scenes_[std::move(name)] = std::move(builder); }

void TwinScenes::registerTemplate(std::string name, Builder builder, bool ui) {
  templates_[std::move(name)] = Template{std::move(builder), ui};
}

void TwinScenes::registerScene(std::string name, Setup setup) { setups_[std::move(name)] = std::move(setup); }

// A second request before the frame end replaces the first.
void TwinScenes::loadScene(std::string name) { pending_ = std::move(name); }

void TwinScenes::finishPendingLoad() {
  if (pending_.empty()) return;
  // Emptied before anything runs, so a load requested by the builder or setup stays pending for
  // the next time.
  const std::string name = std::exchange(pending_, {});
  contents_.reset();
  root_->destroy();
  root_ = newRoot("SceneRoot");
  current_ = name;
  history_.push_back(name);
  if (const auto it = scenes_.find(name); it != scenes_.end() && it->second) it->second(Object(root_));
  // Runs after the builder, so the setup can find the objects described there.
  if (const auto it = setups_.find(name); it != setups_.end() && it->second) contents_ = it->second(*this);
}

void TwinScenes::setScreenSize(Vec2 pixels) {
  if (pixels.x <= 0 || pixels.y <= 0) return;
  camera_.setScreenSize(pixels);
  // Width stays, height follows the screen's shape: 540 by 1200 pixels on a canvas 1080 wide gives
  // a height of 2400.
  canvas_ = Vec2{canvas_.x, canvas_.x * pixels.y / pixels.x};
}

void TwinScenes::keepAcrossScenes(const Object& object) {
  // An object already directly under the persistent root is left alone, which keeps its sibling
  // place.
  if (object && !(object.parent() == persistentRoot())) object.setParent(persistentRoot(), false);
}

Object TwinScenes::find(std::string_view name) const {
  if (auto found = Scenes::find(name)) return found;
  if (!createMissing_ || name.empty()) return {};
  createdOnDemand_.emplace_back(name);
  return root_->addChild(std::string(name))->handle();
}

Object TwinScenes::instantiate(std::string_view templateName, const Object& parent) {
  const auto it = templates_.find(templateName);
  if (it == templates_.end() && !createMissing_) return {};
  // A name without a template becomes a bare user-interface object.
  const bool ui = it == templates_.end() || it->second.ui;
  auto node = std::make_shared<TwinNode>(this, std::string(templateName), ui);
  Object clone(node);
  // Parent first, so the template's layout sees its parent.
  clone.setParent(parent ? parent : root());
  if (it != templates_.end()) {
    if (it->second.builder) it->second.builder(clone);
  } else {
    createdOnDemand_.emplace_back(templateName);
  }
  return clone;
}

}  // namespace platform::twin
