#pragma once
// The combined static mesh of a group of level pieces. Pieces that must move (doors, set pieces)
// take the group apart first and put it back together once they rest.

#include "engine/core/behaviour.h"

class CombineChildren : public engine::Behaviour {
 public:
  // The separate pieces show again in place of the combined mesh.
  void UncombineChildrens();
  // The combined mesh is rebuilt from the pieces left, which hide again.
  void ReCombineChildrenNow();
  bool IsCombined() const { return combined_; }

  static void describe(engine::TypeBuilder<CombineChildren>& t);

 private:
  bool combined_ = true;
};
