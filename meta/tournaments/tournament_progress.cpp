/*
 * Lays out a row of crown markers and recolours them as the duel advances. BuildProgressBar has to
 * run first, since UpdateProgressBar derives the crown count from the number of markers and stores
 * it in TournamentMissionTempData; with no markers it stores 0.
 */
#include "meta/tournaments/tournament_progress.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/graphic.h"
#include "meta/tournaments/tournament_mission_temp_data.h"

// The first parameter stays unnamed so that `points` in the body means the member list.
void TournamentProgress::BuildProgressBar(int /*points*/, int crowns) {
  for (Point& p : points)
    if (engine::GameObject* o = p.obj.get()) engine::Destroy(o);
  points.clear();
  engine::GameObject* tmpl = crown_template.get();
  if (!tmpl || !pointA || !pointB) return;
  const engine::Vector3 a = pointA->localPosition();
  const engine::Vector3 b = pointB->localPosition();
  // Counting from 1 leaves A empty and puts the last marker on B: four crowns sit at 1/4, 2/4, 3/4
  // and 4/4. Zero crowns never reach the division.
  for (int i = 1; i <= crowns; ++i) {
    engine::GameObject* copy = engine::Instantiate(tmpl, tmpl->transform()->parent());
    copy->transform()->setLocalPosition(
        a + (b - a) * (static_cast<float>(i) / static_cast<float>(crowns)));
    // After an earlier build the template is inactive, so the copy is switched on explicitly.
    copy->SetActive(true);
    points.push_back(Point{engine::Ref<engine::GameObject>(copy), false});
    Paint(points.back(), false);
  }
  tmpl->SetActive(false);
}

void TournamentProgress::UpdateProgressBar(float progress) {
  // Rounds down: 0.7 of four markers is 2.8, so two are complete.
  const int done = static_cast<int>(
      std::floor(std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(points.size())));
  for (size_t i = 0; i < points.size(); ++i) Paint(points[i], static_cast<int>(i) < done);
  TournamentMissionTempData::Crowns = done;
}

void TournamentProgress::Paint(Point& p, bool completed) {
  p.completed = completed;
  engine::GameObject* o = p.obj.get();
  if (!o) return;
  if (engine::Image* image = o->GetComponent<engine::Image>())
    image->color = completed ? color_completed : color_notcompleted;
  if (o->transform()->childCount() > 0)
    o->transform()->GetChild(0)->gameObject()->SetActive(completed);
}

void TournamentProgress::describe(engine::TypeBuilder<TournamentProgress>& t) {
  using T = TournamentProgress;
  t.field("crown_template", &T::crown_template)
      .field("pointA", &T::pointA)
      .field("pointB", &T::pointB)
      .field("color_notcompleted", &T::color_notcompleted)
      .field("color_completed", &T::color_completed);
}
ENGINE_TYPE(TournamentProgress);
