/*
 * Places the active child rectangles of a group one after another along one axis. SetLayoutNow
 * serves both directions, asking vertical() which one applies, and walks the children in sibling
 * order with a running offset. It reads each child's sizeDelta but does not write it.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::SetLayoutNow() {
  Transform* parent = transform();
  const bool column = vertical();
  float offset = column ? paddingTop : paddingLeft;
  // Across the axis the children are centred in the padded area.
  const float across = column ? (paddingLeft - paddingRight) / 2 : (paddingBottom - paddingTop) / 2;
  for (int i = 0; i < parent->childCount(); ++i) {
    RectTransform* child = RectTransform::Cast(parent->GetChild(i));
    if (!child || !child->gameObject()->activeSelf()) continue;
    const Vector2 size = child->sizeDelta();
    // Both anchors meet in one point, so the parent's size adds nothing and sizeDelta is the
    // child's full size.
    const Vector2 edge = column ? Vector2(0.5f, 1) : Vector2(0, 0.5f);
    if (child->anchorMin() != edge) child->setAnchorMin(edge);
    if (child->anchorMax() != edge) child->setAnchorMax(edge);
    if (child->pivot() != edge) child->setPivot(edge);
    // Y grows upward, so a column descends by negative offsets: with paddingTop 10, spacing 5 and
    // a first height of 20, the first two children sit at -10 and -35.
    const Vector2 at = column ? Vector2(across, -offset) : Vector2(offset, across);
    if (child->anchoredPosition() != at) child->setAnchoredPosition(at);
    offset += (column ? size.y : size.x) + spacing;
  }
}

void HorizontalOrVerticalLayoutGroup::describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t) {
  using G = HorizontalOrVerticalLayoutGroup;
  t.field("spacing", &G::spacing)
      .field("paddingLeft", &G::paddingLeft)
      .field("paddingRight", &G::paddingRight)
      .field("paddingTop", &G::paddingTop)
      .field("paddingBottom", &G::paddingBottom);
}
ENGINE_TYPE(HorizontalOrVerticalLayoutGroup);

void VerticalLayoutGroup::describe(TypeBuilder<VerticalLayoutGroup>& t) {
  t.base<HorizontalOrVerticalLayoutGroup>();
}
ENGINE_TYPE(VerticalLayoutGroup);

void HorizontalLayoutGroup::describe(TypeBuilder<HorizontalLayoutGroup>& t) {
  t.base<HorizontalOrVerticalLayoutGroup>();
}
ENGINE_TYPE(HorizontalLayoutGroup);

}  // namespace engine
