#pragma once
// TournamentProgress: the tournament duel's progress bar on the mission HUD. Its crown points,
// cloned from a template, sit evenly between two reference points (the i-th from 1 at
// A + i (B - A) / crowns); as the duel's completion grows the first points turn completed (their
// colour and effect), and the number of completed crowns is the duel's crown count.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "ui/tournament_progress_bar.h"

namespace engine {
class GameObject;
class Transform;
template <class C>
class TypeBuilder;
}  // namespace engine

class TournamentProgress : public engine::Behaviour, public ITournamentProgressBar {
 public:
  // One crown point: its object, image colour and effect.
  struct Point {
    engine::Ref<engine::GameObject> obj;
    bool completed = false;
  };

  engine::Ref<engine::GameObject> crown_template;  // an image, with its effect as first child
  engine::Ref<engine::Transform> pointA, pointB;
  engine::Color color_notcompleted{0.4f, 0.4f, 0.4f, 1};
  engine::Color color_completed{1, 0.85f, 0.2f, 1};
  std::vector<Point> points;

  void BuildProgressBar(int points, int crowns) override;
  void UpdateProgressBar(float progress) override;

  static void describe(engine::TypeBuilder<TournamentProgress>& t);

 private:
  void Paint(Point& p, bool completed);
};
