#pragma once
// Layout groups: a component on a rectangle that lines up its active child rectangles, each at
// its own size, in a column from the top (VerticalLayoutGroup) or a row from the left
// (HorizontalLayoutGroup), with padding inside the parent and spacing between children,
// centred across the other axis. Children are placed by their anchors and pivot (set to the
// group's edge) and anchored position, once a frame in LateUpdate or at once by SetLayoutNow.
// Inactive children take no place.

#include "engine/core/behaviour.h"

namespace engine {

template <class T>
class TypeBuilder;

class HorizontalOrVerticalLayoutGroup : public Behaviour {
 public:
  float spacing = 0;
  float paddingLeft = 0;
  float paddingRight = 0;
  float paddingTop = 0;
  float paddingBottom = 0;

  void LateUpdate() override { SetLayoutNow(); }
  void SetLayoutNow();

  static void describe(TypeBuilder<HorizontalOrVerticalLayoutGroup>& t);

 protected:
  virtual bool vertical() const = 0;
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  static void describe(TypeBuilder<VerticalLayoutGroup>& t);

 protected:
  bool vertical() const override { return true; }
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  static void describe(TypeBuilder<HorizontalLayoutGroup>& t);

 protected:
  bool vertical() const override { return false; }
};

}  // namespace engine
