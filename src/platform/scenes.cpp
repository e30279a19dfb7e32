/*
 * Looks names up in the current scene first and among the persistent objects second, singly or as
 * a batch.
 */
#include "platform/scenes.h"

namespace platform {

Object Scenes::find(std::string_view name) const {
  if (auto found = root().find(name)) return found;
  return persistentRoot().find(name);
}

ResolvedObjects resolveObjects(const Scenes& scenes, const std::vector<std::string>& names) {
  ResolvedObjects out;
  for (const auto& name : names) {
    Object found = scenes.find(name);
    if (!found) out.missing.push_back(name);
    // A none handle is pushed too, so objects[i] belongs to names[i].
    out.objects.push_back(std::move(found));
  }
  return out;
}

}  // namespace platform
