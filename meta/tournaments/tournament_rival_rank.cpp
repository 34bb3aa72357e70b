/*
 * Draws the league list from the ranking kept in RivalRankUtils. UpdateRankData has the league
 * recalculated first, makes the rows once, then fills row i from ranking entry i, which runs from
 * the lowest place up to the first. The rows know nothing of that order: their Update derives
 * height and place number from their index among the container's children. MovePlayerRow relies on
 * this and animates the player by changing the child index alone, starting from the index saved at
 * the last visit.
 */
#include "meta/tournaments/tournament_rival_rank.h"

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/scroll_rect.h"
#include "meta/tournaments/rival_rank_utils.h"
#include "services/platform/achievements_manager.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

int BotCount() {
  return static_cast<int>(RivalRankUtils::list_ranking.size());
}

// The saved country comes from the geolocation service: only a two-letter code names a picture.
bool IsCountryCode(const std::string& code) {
  // Plain ASCII ranges, so digits and separators do not reach the resource path. The player's
  // default "XX" passes, and then the picture lookup decides.
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  return code.size() == 2 && letter(code[0]) && letter(code[1]);
}

}  // namespace

// --- a row ----------------------------------------------------------------------------------

void CanvasRivalRankUserItem::UpdateUI(bool isplayer, const std::string& nameu,
                                       const std::string& country, int puntos) {
  isupdated = true;
  SetText(UserName, nameu);
  SetText(UserCrowns, std::to_string(puntos));
  if (engine::Image* flag = UserCountry.get()) {
    const auto picture = IsCountryCode(country)
                             ? engine::Resources::Load<engine::Texture2D>(kFlagsFolder + country)
                             : nullptr;
    // Both branches write the colour because rows are reused: a row that hid its flag for one
    // entry has to become opaque again for the next.
    if (picture) {
      flag->setSprite(TextureSpriteManager::GetSprite(picture));
      flag->color = engine::Color::white();
    } else {
      // No picture for that country: no flag rather than a missing-image mark.
      flag->color = engine::Color(1, 1, 1, 0);
    }
  }
  if (engine::Text* name = UserName.get())
    name->color = static_cast<engine::Color>(Centinelas::_color(
        isplayer ? Centinelas::enumcolores::amarillo : Centinelas::enumcolores::azul_claro_texto));
  SetActive(bg_selected, isplayer);
}

void CanvasRivalRankUserItem::Place(float height) {
  const engine::Transform* ref = refTr.get();
  if (!ref) return;
  engine::Vector3 position = ref->localPosition();
  position.y -= height;
  transform()->setLocalPosition(position);
}

// Turns the child index into a height and a place once the row has data. With nine bots, index 10
// rests at 25 * (10 - 10) = 0 and index 7 at 75; a changed index starts a glide from lastposition
// to the new one.
void CanvasRivalRankUserItem::Update() {
  if (!isupdated) return;
  const int n = BotCount();
  const int k = transform()->GetSiblingIndex();
  const auto restHeight = [n](int index) { return kRowPitch * static_cast<float>(n + 1 - index); };
  if (lastposition < 0) {
    lastposition = k;
    Place(restHeight(k));
    ismoving = false;
  }
  if (k != lastposition && !ismoving) {
    ismoving = true;
    countertime = 0;
  }
  if (ismoving) {
    countertime += engine::Time::deltaTime();
    const float f = countertime / timeduration;
    const bool selected = bg_selected && bg_selected->activeSelf();
    if (f < 1) {
      // Interpolates the index, not the position. With nine bots, from index 4 to 7 at half time:
      // 250 - 25 * (7 * 0.5 + 4 * 0.5) = 112.5, midway between the rest heights 150 and 75.
      Place(kRowPitch * static_cast<float>(n + 1) -
            kRowPitch * (static_cast<float>(k) * f + static_cast<float>(lastposition) * (1 - f)));
      if (selected) transform()->setLocalScale({1.1f, 1.1f, 1.1f});
    } else {
      ismoving = false;
      lastposition = k;
      Place(restHeight(k));
      transform()->setLocalScale({1, 1, 1});
    }
  }
  // Follows the index at once, so the number changes when the glide starts, not when it ends. With
  // nine bots index 7 gives 9 - 7 + 2 = 4.
  const int place = n - k + 2;
  if (place != lastfinalpos) {
    SetText(UserPos, std::to_string(place));
    for (size_t i = 0; i < stars.size(); ++i) SetActive(stars[i], place == static_cast<int>(i) + 1);
    lastfinalpos = place;
  }
}

void CanvasRivalRankUserItem::describe(engine::TypeBuilder<CanvasRivalRankUserItem>& t) {
  using R = CanvasRivalRankUserItem;
  t.field("refTr", &R::refTr)
      .field("UserPos", &R::UserPos)
      .field("UserName", &R::UserName)
      .field("UserCrowns", &R::UserCrowns)
      .field("UserCountry", &R::UserCountry)
      .field("bg_selected", &R::bg_selected)
      .field("stars", &R::stars)
      .field("timeduration", &R::timeduration);
}
ENGINE_TYPE(CanvasRivalRankUserItem);

// --- the panel ------------------------------------------------------------------------------

void TournamentRivalRank::MakeRows() {
  engine::GameObject* tmpl = RankingItemTemplate.get();
  if (!tmpl) return;
  engine::Transform* source = tmpl->transform();
  engine::Transform* parent = source->parent();
  for (size_t i = 0; i <= RivalRankUtils::list_ranking.size(); ++i) {
    engine::GameObject* copy = engine::Instantiate(tmpl, parent);
    if (!copy) continue;
    copy->transform()->setLocalScale(source->localScale());
    copy->SetActive(true);
    listRivalRankUI.push_back(copy->GetComponent<CanvasRivalRankUserItem>());
  }
  tmpl->SetActive(false);
  // The inactive template still counts as a child. Behind the copies it leaves their indices
  // alone; ahead of them it would push each index up by one, and with it the place and height.
  source->SetAsLastSibling();
}

void TournamentRivalRank::UpdateRankData(const DataTournament& currenttournament,
                                         engine::DateTime datenow, bool withanimation,
                                         bool isfinished) {
  RivalRankUtils::UpdateRankData(currenttournament, datenow, isfinished);
  const std::vector<RivalRankRankingData> ranking = RivalRankUtils::list_ranking_ordenada;
  if (ranking.empty()) return;
  if (listRivalRankUI.empty()) MakeRows();

  const int last = static_cast<int>(ranking.size()) - 1;
  int playerIndex = -1;
  playerRow_ = {};
  for (int i = 0; i <= last && i < static_cast<int>(listRivalRankUI.size()); ++i) {
    CanvasRivalRankUserItem* row = listRivalRankUI[static_cast<size_t>(i)].get();
    if (!row) continue;
    const RivalRankRankingData& entry = ranking[static_cast<size_t>(i)];
    if (entry.BotData) {
      const RivalRankNaneCountryData names = entry.NameData.value_or(RivalRankNaneCountryData{});
      row->UpdateUI(false, names.namealias, names.countrycode, entry.points);
      continue;
    }
    std::string name = LoadLanguage::gettext("You");
    if (const AchievementsManager* services = engine::FindObjectOfType<AchievementsManager>(true))
      if (services->IsUserAuthed()) name = services->UserID();
    row->UpdateUI(true, name, SavedData::LoadString(RivalRankUtils::kCountryKey, "XX"),
                  entry.points);
    playerRow_ = listRivalRankUI[static_cast<size_t>(i)];
    playerIndex = i;
    if (!info) continue;
    // Second place aims at first, third at second, the others at third.
    int target = -1;
    // Example with ten entries, last = 9: a player at index 5 aims at index 7, the third place.
    // With 100 points against 120 there, the text asks for 120 + 1 - 100 = 21, one more than a
    // tie. At index 9 target stays -1 and the line is emptied.
    std::string goal;
    if (i == last - 1) {
      target = last, goal = "#1";
    } else if (i == last - 2) {
      target = last - 1, goal = "#2";
    } else if (i <= last - 3) {
      target = last - 2, goal = "#3";
    }
    info->text = target < 0
                     ? std::string()
                     : TextFormat::Format(
                           LoadLanguage::gettext(kPromoteText),
                           ranking[static_cast<size_t>(target)].points + 1 - entry.points, goal);
  }

  if (!withanimation) return;
  if (SavedData::LoadInt(RivalRankUtils::kPlayerPointsKey, 0) > 0 && playerRow_)
    StartRoutine(MovePlayerRow(playerRow_));
  // Indices 0 to 2 are the three lowest places, so the view goes to the bottom for them and to the
  // top otherwise.
  if (engine::ScrollRect* scroll = scrollrect.get())
    scroll->setNormalizedPosition(playerIndex <= 2 ? engine::Vector2{0, 0} : engine::Vector2{0, 1});
}

// Puts the row back at its old child index, waits, then returns it to the new one; the rows in
// between shift by one and glide along. Saved 4 and now 7, with nine bots, shows a climb from
// place 7 to place 4. With nothing saved, previous equals target and nothing moves.
engine::Routine<> TournamentRivalRank::MovePlayerRow(engine::Ref<CanvasRivalRankUserItem> row) {
  if (!row) co_return;
  const int target = row->transform()->GetSiblingIndex();
  const int previous = SavedData::LoadInt(kPrevPosKey, target);
  if (previous != target) row->transform()->SetSiblingIndex(previous);
  co_await engine::WaitSeconds(kMoveBackSeconds);
  // The row may have been destroyed during the wait, for example with its scene; the saved index
  // then stays the old one.
  if (!row) co_return;
  if (previous != target) row->transform()->SetSiblingIndex(target);
  SavedData::SaveInt(kPrevPosKey, target);
}

void TournamentRivalRank::describe(engine::TypeBuilder<TournamentRivalRank>& t) {
  t.field("info", &TournamentRivalRank::info)
      .field("RankingItemTemplate", &TournamentRivalRank::RankingItemTemplate)
      .field("scrollrect", &TournamentRivalRank::scrollrect);
}
ENGINE_TYPE(TournamentRivalRank);
