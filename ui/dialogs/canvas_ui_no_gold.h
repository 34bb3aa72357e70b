#pragma once
// canvasuinogold: the not-enough-gold popup ("CentinelasPrefabs/CanvasUINotGold"). It shows the
// gold missing for a purchase ("You need <n>  Gold, would you like to go to the store?") and
// offers the gold store of the scene's upper bar (without a bar its store button does nothing);
// closing destroys it.

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
template <class C>
class TypeBuilder;
}  // namespace engine

class canvasuinogold : public engine::Behaviour {
 public:
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUINotGold";

  engine::Ref<engine::Text> title;
  engine::Ref<engine::Text> goldneeded_text;
  int goldneeded = 0;

  // Makes the popup from its template and shows `goldneeded`; null (with a warning) when the
  // template is missing.
  static canvasuinogold* Open(int goldneeded);

  void UpdateInfo(int goldneeded);
  // Opens the bar's gold store and closes, when the scene has a bar.
  void Confirm();
  void Close();

  static void describe(engine::TypeBuilder<canvasuinogold>& t);
};
