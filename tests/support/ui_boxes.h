#pragma once
// A UI rectangle placed by its bottom-left corner inside its parent's, in canvas units (on an
// unscaled canvas, screen pixels). Shared by the UI tests and benchmarks.

#include <string>

#include "engine/math/rect.h"
#include "engine/ui/rect_transform.h"

namespace coverline::testing {

inline engine::RectTransform* UiBox(const std::string& name, engine::Transform* parent,
                                    engine::Rect r) {
  engine::RectTransform* rt = engine::RectTransform::Create(name, parent);
  rt->setAnchorMin({0, 0});
  rt->setAnchorMax({0, 0});
  rt->setPivot({0, 0});
  rt->setAnchoredPosition(r.position());
  rt->setSizeDelta(r.size());
  return rt;
}

}  // namespace coverline::testing
