/*
 * Implements the handle methods that search a scene tree or check something before they write. The
 * two subtree searches share one walk and differ in whether their visitor stops it, while the
 * child lookups read a single level. The setters end in helpers or overloads that skip unchanged
 * values.
 */
#include "platform/scene_object.h"

#include "platform/markup.h"

namespace platform {
namespace {

// Depth first, pre-order: the order a reader of the scene file expects.
template <class Visit>
bool walk(const std::shared_ptr<Node>& node, Visit& visit) {
  // A dead node hides its whole subtree, even children that are still alive.
  if (!node || !node->alive()) return false;
  if (visit(node)) return true;
  for (const auto& child : node->children())
    if (walk(child, visit)) return true;
  return false;
}

}  // namespace

std::vector<Object> Object::children() const {
  std::vector<Object> out;
  if (!ok()) return out;
  // Destroyed children are not filtered out, so an entry can be a none handle if the node still
  // lists one.
  for (auto& child : node_->children()) out.emplace_back(std::move(child));
  return out;
}

Object Object::child(int index) const {
  if (!ok() || index < 0) return {};
  auto kids = node_->children();
  return index < static_cast<int>(kids.size()) ? Object(kids[static_cast<std::size_t>(index)]) : Object();
}

Object Object::find(std::string_view name) const {
  Object found;
  auto visit = [&](const std::shared_ptr<Node>& n) {
    if (n->name() != name) return false;
    found = Object(n);
    return true;
  };
  walk(node_, visit);
  return found;
}

std::vector<Object> Object::findAll(std::string_view name) const {
  std::vector<Object> found;
  auto visit = [&](const std::shared_ptr<Node>& n) {
    if (n->name() == name) found.emplace_back(n);
    // Returning false keeps the walk going, which collects every match instead of the first.
    return false;
  };
  walk(node_, visit);
  return found;
}

Object Object::childNamed(std::string_view name) const {
  if (!ok()) return {};
  for (auto& child : node_->children())
    if (child->alive() && child->name() == name) return Object(child);
  return {};
}

void Object::setSize(Vec2 size) const {
  if (!ok()) return;
  const auto parentNode = node_->parent();
  // Without a live parent the size is worked out against a default Rect.
  const Rect parentRect = parentNode && parentNode->alive() ? parentNode->rect() : Rect{};
  edit([&](RectTransform& r) { r.setSize(size, parentRect); });
}

void Object::setText(std::string markup) const {
  // Re-laying out text is the costly set; skip it when nothing changes.
  if (ok() && node_->text() != markup) node_->setText(std::move(markup));
}

void Object::setPlainText(std::string_view plain) const { setText(escapeMarkup(plain)); }

bool Object::setColor(std::string_view hex) const {
  const auto parsed = Color::parse(hex);
  if (!parsed) return false;
  setColor(*parsed);
  return true;
}

}  // namespace platform
