#pragma once
// One bar of the upgrade summary at the start of a mission: a skill's name, its value and an
// arrow saying whether the team's upgrades raise or lower it.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class Image;
class Text;
template <class C>
class TypeBuilder;
}  // namespace engine

class barraUISkillModified : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> txt_name;
  engine::Ref<engine::Text> txt_value;
  engine::Ref<engine::Image> icon_up;
  engine::Ref<engine::Image> icon_down;
  engine::Color colorUp = engine::Color::green();
  engine::Color colorDown = engine::Color::red();

  // The skill name through the text table; above 1 the value with the up arrow, below 1 with
  // the down arrow (when lower is better, the arrow flips and keeps the colour);
  // exactly 1 shows neither text nor arrow.
  void UpdateBarGame(const std::string& newname, float valueGlobal, const std::string& valorstring,
                     bool positiveisUP);

  static void describe(engine::TypeBuilder<barraUISkillModified>& t);
};
