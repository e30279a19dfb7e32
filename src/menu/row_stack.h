#pragma once
// Rows of a list stacked from the top of their container, each as tall as
// its own height (a gap row of the ratings is 20), the container as tall as
// all of them. Rows are anchored to the container's top edge.
#include <vector>

#include "platform/scene_object.h"

namespace menu {

// Returns the height the rows take.
inline float stackRows(const platform::Object& container, const std::vector<platform::Object>& rows, float spacing = 0) {
  float y = 0;
  for (const auto& row : rows) {
    row.setAnchoredPosition({row.anchoredPosition().x, -y});
    y += row.sizeDelta().y + spacing;
  }
  if (!rows.empty()) y -= spacing;
  container.setSizeDelta({container.sizeDelta().x, y});
  return y;
}

}  // namespace menu
