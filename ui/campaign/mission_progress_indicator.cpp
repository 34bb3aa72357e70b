/*
 * Turns a chapter's mission ids and the saved progress behind them into a row of coloured circles
 * with a marker on one of them. Both UpdateData overloads only find the ids, the mission's number
 * and its combat level, then hand them to Build, or hide the object when there is nothing to show.
 * Build drops the circles of the previous call, clones the template for the missions before the
 * last, and places the single boss circle at the end. The static MissionTempData::isModeHard picks
 * the level, save keys and colours, so it must be set before the call.
 */
#include "ui/campaign/mission_progress_indicator.h"

#include <utility>

#include "core/cards/load_cartas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "missions/definitions/data_chapters.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/definitions/missions_data.h"
#include "missions/runtime/mission_temp_data.h"

void missionprogressindicator::Hide() {
  gameObject()->SetActive(false);
}

void missionprogressindicator::UpdateData(const MissionData* m) {
  if (!m) return Hide();
  auto chapters = engine::Resources::Load<DataChapters>(DataChapters::kResourcePath);
  // Chapter counts from 1 and the list from 0: chapter 1 reads entry 0, while chapter 0 gives -1
  // and hides the row.
  const int c = m->Chapter - 1;
  if (!chapters || c < 0 || c >= static_cast<int>(chapters->chapterslist.size())) return Hide();
  Build(chapters->chapterslist[static_cast<size_t>(c)].MissionIds(), m->ID,
        MissionTempData::isModeHard ? m->CombatLevelPro : m->RecommendedCL);
}

void missionprogressindicator::UpdateData() {
  const std::shared_ptr<MissionConfigData>& config = MLoadMission::missionconfigData;
  if (!config || config->IsSecondaryMission || config->IsEventMission) return Hide();
  Build(MLoadMission::GetListMissionsFromChapterString(config->capitulo_id), config->mission_id,
        MissionTempData::isModeHard ? config->CombatLevelPro : config->RecommendedCL);
}

void missionprogressindicator::Build(std::vector<std::string> ids, int shown, int level) {
  // Only clones are in this list. The boss circle belongs to the screen and is reused, so it must
  // not be added here or the next rebuild would destroy it.
  for (const engine::Ref<engine::GameObject>& c : circles_list)
    if (engine::GameObject* obj = c.get()) engine::Destroy(obj);
  circles_list.clear();
  listmissions_string.clear();
  engine::GameObject* tmpl = circle_template.get();
  // The old clones are already gone here, so an empty chapter leaves no stale circles behind.
  if (ids.empty() || !tmpl) return Hide();
  gameObject()->SetActive(true);
  listmissions_string = std::move(ids);

  const bool hard = MissionTempData::isModeHard;
  const int n = static_cast<int>(listmissions_string.size());
  engine::Transform* t = tmpl->transform();
  // The briefing may not have been shown yet: its layout gives the template's place.
  if (auto* rect = engine::RectTransform::Cast(t)) rect->EnsureLayout();
  const engine::Vector3 origin = t->localPosition();
  const engine::Image* tmplImage = tmpl->GetComponent<engine::Image>();
  const int own = LoadCartas::ActualLevelCombat();
  for (int k = 0; k < n; ++k) {
    const bool boss = k == n - 1;
    engine::GameObject* circle = boss ? circle_boss.get() : nullptr;
    if (!boss) {
      circle = engine::Instantiate(tmpl, t->parent(), true);
      circles_list.emplace_back(circle);
    }
    if (!circle) continue;
    circle->SetActive(true);
    engine::Transform* ct = circle->transform();
    // The boss circle may sit under another parent; sharing the template's makes `origin` mean the
    // same place for it.
    ct->SetParent(t->parent(), true);
    // With four missions the offsets from the template are -90, -45, 0 and, for the boss with its
    // shift, 50.
    ct->setLocalPosition(origin + engine::Vector3((static_cast<float>(k) - n * 0.5f) * kStep +
                                                      (boss ? kBossShift : 0.0f),
                                                  0, 0));
    ct->setLocalScale(t->localScale());

    engine::Image* image = circle->GetComponent<engine::Image>();
    if (!image) continue;
    image->setFillAmount(1);
    const std::string& id = listmissions_string[static_cast<size_t>(k)];
    // The hard campaign's keys end in "_pro" for the flags but carry it before the objective
    // number, as in "_isplayed_pro" and "_obj_pro_0".
    const std::string q = hard ? "_pro" : "";
    const bool played = SavedData::LoadBool(id + "_isplayed" + q, false);
    const bool available = SavedData::LoadBool(id + "_available" + q, false);
    const std::string obj = hard ? "_obj_pro_" : "_obj_";
    const bool o0 = SavedData::LoadInt(id + obj + "0", 0) == 1;
    const bool o1 = SavedData::LoadInt(id + obj + "1", 0) == 1;
    const bool o2 = SavedData::LoadInt(id + obj + "2", 0) == 1;
    if (available && !played) {
      // The player may be up to 20 levels short: for level 100, 80 still gets the available colour
      // and 79 the blocked one.
      image->color = own + 20 < level ? (hard ? color_mission_blocked_pro : color_mission_blocked)
                                      : (hard ? color_missionavailabe_pro : color_missionavailabe);
    } else if (played) {
      // A played mission needs all three objectives for the full colour and the first one for the
      // partial colour; without the first it takes the template's own colour, whatever the other
      // two say.
      if (o0 && o1 && o2)
        image->color = hard ? color_playerFullCompleted_pro : color_playerFullCompleted;
      else if (o0)
        image->color = hard ? color_playedNotCompleted_pro : color_playedNotCompleted;
      else if (tmplImage)
        image->color = tmplImage->color;
    } else {
      image->color = hard ? color_noplayed_pro : color_noplayed;
      // A boss not yet available shows the blocked colour at 0.4 alpha instead of the unplayed
      // one.
      if (boss) {
        engine::Color c = hard ? color_mission_blocked_pro : color_mission_blocked;
        c.a = 0.4f;
        image->color = c;
      }
    }
  }
  // The template only serves as a model and a position, so it is hidden once the clones, each
  // activated on its own, are in place.
  tmpl->SetActive(false);

  if (engine::Transform* marker = circle_actual.get()) {
    // `shown` counts from 1, so it equals n on the boss, where the marker is raised by 5 and
    // enlarged to 1.3.
    const bool last = shown == n;
    marker->setLocalPosition(origin +
                             engine::Vector3((static_cast<float>(shown - 1) - n * 0.5f) * kStep +
                                                 (last ? kBossShift : 0.0f),
                                             last ? 5.0f : 0.0f, 0));
    // The scale is set in both cases because the marker is kept between rebuilds and could still
    // have the boss size.
    marker->setLocalScale(last ? engine::Vector3(1.3f, 1.3f, 1) : engine::Vector3::one());
    marker->SetAsLastSibling();
  }
}

void missionprogressindicator::describe(engine::TypeBuilder<missionprogressindicator>& t) {
  using P = missionprogressindicator;
  // The mission ids and the clone list are left out, since Build fills them at run time.
  t.field("circle_actual", &P::circle_actual)
      .field("circle_template", &P::circle_template)
      .field("circle_boss", &P::circle_boss)
      .field("color_noplayed", &P::color_noplayed)
      .field("color_missionavailabe", &P::color_missionavailabe)
      .field("color_playedNotCompleted", &P::color_playedNotCompleted)
      .field("color_playerFullCompleted", &P::color_playerFullCompleted)
      .field("color_mission_blocked", &P::color_mission_blocked)
      .field("color_noplayed_pro", &P::color_noplayed_pro)
      .field("color_missionavailabe_pro", &P::color_missionavailabe_pro)
      .field("color_playedNotCompleted_pro", &P::color_playedNotCompleted_pro)
      .field("color_playerFullCompleted_pro", &P::color_playerFullCompleted_pro)
      .field("color_mission_blocked_pro", &P::color_mission_blocked_pro);
}
ENGINE_TYPE(missionprogressindicator);
