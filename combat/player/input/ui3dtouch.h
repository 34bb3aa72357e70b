#pragma once
// Colours of the pressure gauge, painted after every update while the component is enabled: the
// fire caption, line and fill darken past 82 % of the gauge (the optional glow turning from red
// to orange), and the zoom caption and line darken past 35 %.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class ui3dtouch : public engine::Behaviour {
 public:
  bool isActive = false;  // true while enabled
  engine::Ref<engine::Image> fillimage;
  engine::Ref<engine::Text> ZoomText1;
  engine::Ref<engine::Image> ZoomLine;
  engine::Ref<engine::Image> FireLine;
  engine::Ref<engine::Text> FireText;
  engine::Ref<engine::Image> fxadd;  // optional
  bool changedColor1 = true;

  void OnEnable() override { isActive = true; }
  void OnDisable() override { isActive = false; }
  void LateUpdate() override;

  static void describe(engine::TypeBuilder<ui3dtouch>& t);
};
