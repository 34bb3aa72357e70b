// Perk cards in play: the character's perks, the row of buttons, a perk's start, each perk's
// effect and end through the frames, the instant-kill pick, the upgrade summary and its texts.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "combat/effects/nadir_lookup_filter.h"
#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/player_control.h"
#include "core/cards/data_perks.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "core/text_format.h"
#include "engine/animation/animator.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/cards/barra_ui_skill_modified.h"
#include "meta/cards/perk_card_game_ui.h"
#include "meta/cards/perk_factor.h"
#include "missions/definitions/mission_objetive.h"
#include "missions/runtime/mission_temp_data.h"
#include "missions/runtime/tests/mission_scene.h"
#include "missions/runtime/timescaling.h"
#include "platform/ik/ik_solver.h"

namespace coverline::testing {
namespace {

// Only the fields these tests depend on are set; the rest keep DataPerk's defaults. A charge below
// minimum dims the card, and consumption is how many seconds the perk runs. The name matters too:
// perk_2 is later expected on screen as PERK_2.
DataPerk Perk(int id, float minimum, float consumption) {
  DataPerk p;
  p.id = id;
  p.name = "perk_" + std::to_string(id);
  p.MinporcentajeToApply = minimum;
  p.tiempoConsumo = consumption;
  return p;
}

// The saved-data key of a perk's charge. The controller goes by the same key, so a test can plant
// a charge before the row is built and read back what a press left of it.
std::string Key(int id) {
  return "perkvalue" + std::to_string(id);
}

class PerkCardsTest : public ControllerTest {
 protected:
  PerkCardsTest() : ControllerTest(true) {}
  void SetUp() override {
    // The base set-up has to come first, since the lines below already use hud and controller.
    ControllerTest::SetUp();
    auto* tmpl = HudChild(hud->gameObject(), "PerkCardTemplate");
    // The row starts from this position. The scale of 2 means that the 1 expected of the buttons
    // cannot simply have been copied from the template.
    tmpl->transform()->setLocalPosition({600, -300, 0});
    tmpl->transform()->setLocalScale({2, 2, 2});
    tmpl->AddComponent<engine::CanvasGroup>();
    auto* card = tmpl->AddComponent<PerkCardGameUI>();
    card->mycanvasgroup = tmpl->GetComponent<engine::CanvasGroup>();
    hud->PerkCardTemplate = tmpl;
    // Switched off here, so a panel found active later was turned on by showing a row, and one
    // still off shows that no row came up.
    hud->PerkCardsCanvasGroup->gameObject()->SetActive(false);
    scaler = engine::GameObject::Create("TimeScaling")->AddComponent<TIMESCALING>();
    controller->mytimescaling = scaler;
    filter = engine::GameObject::Create("Filter")->AddComponent<Nadir_LookupFilter>();
    controller->mymegafilter = filter;
    Step();
    // Set after the frame above, so nothing that runs in it can overwrite them. The 300 missing
    // points are what the health perk has to give back.
    player->initial_life = 500;
    player->actual_life = 200;
  }
  void TearDown() override {
    // The perk factors are static and outlive the test. Without this reset, a test that stops in
    // the middle of the damage perk would leave its 1.5 to the next one.
    PerkFactor::ResetPerkValues();
    ControllerTest::TearDown();
  }
  // The row for these perks, with their saved charges, in a mission being played.
  void ShowRow(std::vector<std::pair<DataPerk, float>> perksAndCharges) {
    perks.clear();
    for (auto& [p, charge] : perksAndCharges) {
      perks.push_back(p);
      // Saved before ShowPerkCards runs, because the cards take their charge from the saved data.
      SavedData::SaveFloat(Key(p.id), charge);
    }
    controller->perksList.clear();
    // The controller gets addresses of elements in perks, so they are taken only once the vector
    // is complete: a later push_back could move the elements and leave the pointers dangling.
    for (const DataPerk& p : perks) controller->perksList.push_back(&p);
    controller->ShowPerkCards();
    controller->isplayingmision = true;
  }
  // at() throws when the row is shorter than expected, so a missing card fails the test instead of
  // reading past the end of the list.
  PerkCardGameUI* Card(size_t i) { return controller->perkcardUIlist.at(i).get(); }

  // Owns the perks that controller->perksList points to, so it must live as long as the row is in
  // use; a local in ShowRow would not do.
  std::vector<DataPerk> perks;
  TIMESCALING* scaler = nullptr;
  Nadir_LookupFilter* filter = nullptr;
};

// Buttons run leftwards 125 apart at scale 1; charges are truncated; a charge of 0 or below the
// minimum dims; readiness goes to Perk1Ready, Perk2Ready and, for the rest, Perk3Ready.
TEST_F(PerkCardsTest, RowLayoutChargesAndReadiness) {
  // The four cover each way to be ready or dimmed: 3 is above its minimum of 1; 0.7 truncates to 0
  // and falls below 1; 0 is dimmed although its minimum is 0 as well; 2 is ready again.
  ShowRow({{Perk(1, 1, 2), 3}, {Perk(2, 1, 2), 0.7f}, {Perk(3, 0, 2), 0}, {Perk(4, 1, 2), 2}});
  ASSERT_EQ(controller->perkcardUIlist.size(), 4u);
  struct Want {
    int charge;
    bool dimmed;
  };
  const Want want[] = {{3, false}, {0, true}, {0, true}, {2, false}};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    PerkCardGameUI* card = Card(i);
    const engine::Transform* tr = card->transform();
    // With the template at 600, the four buttons stand at 600, 475, 350 and 225.
    EXPECT_FLOAT_EQ(tr->localPosition().x, 600 - 125.0f * static_cast<float>(i));
    EXPECT_FLOAT_EQ(tr->localPosition().y, -300);
    EXPECT_FLOAT_EQ(tr->localScale().x, 1);
    EXPECT_EQ(tr->parent(), hud->transform());
    EXPECT_EQ(card->valorPerk, want[i].charge);
    EXPECT_EQ(card->isDisabled, want[i].dimmed);
    EXPECT_EQ(card->indexactive_perkcardUIlist, static_cast<int>(i));
    EXPECT_EQ(card->myscenecontroller.get(), controller);
  }
  EXPECT_TRUE(MissionTempData::Perk1Ready);
  EXPECT_FALSE(MissionTempData::Perk2Ready);
  EXPECT_TRUE(MissionTempData::Perk3Ready);  // the fourth wins over the third
  EXPECT_TRUE(hud->PerkCardsCanvasGroup->gameObject()->activeSelf());
  EXPECT_FALSE(hud->PerkCardTemplate->activeSelf());
}

TEST_F(PerkCardsTest, ASecondRowReplacesTheFirst) {
  ShowRow({{Perk(1, 1, 2), 3}, {Perk(2, 1, 2), 3}});
  // Raised by hand, with no perk running, so that the last check can tell that a new row starts
  // with the flag lowered.
  controller->isPerkApplied = true;
  controller->ShowPerkCards();
  Step();
  // Passing true counts inactive objects too, so a first row that was merely hidden would still
  // show up here, as 5 instead of 3.
  EXPECT_EQ(engine::FindObjectsOfType<PerkCardGameUI>(true).size(), 3u);  // template + 2
  EXPECT_EQ(controller->perkcardUIlist.size(), 2u);
  EXPECT_FALSE(controller->isPerkApplied);
}

TEST_F(PerkCardsTest, NoPerksNoRow) {
  ShowRow({});
  EXPECT_TRUE(controller->perkcardUIlist.empty());
  EXPECT_FALSE(hud->PerkCardsCanvasGroup->gameObject()->activeSelf());
}

// The character's perks in the order of the perk table; an unknown character has none.
TEST_F(PerkCardsTest, CharacterPerksFromTheTables) {
  player->characterPlayerID = 1;
  controller->fillPerkCards();
  std::vector<int> ids;
  for (const DataPerk* p : controller->perksList) ids.push_back(p->id);
  EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4, 5}));
  // The elements are pointers, so this holds only if both lists name the same table rows in the
  // same order, not just equal copies.
  EXPECT_EQ(Centinelas::CurrentPerks, controller->perksList);
  // Asked for after a character that has perks, so the lists must be emptied and not just left
  // without additions.
  player->characterPlayerID = 999;
  controller->fillPerkCards();
  EXPECT_TRUE(controller->perksList.empty());
  EXPECT_TRUE(Centinelas::CurrentPerks.empty());
}

// A press spends a charge, counts the use, dims the others, shows the name and records it; a press
// while a perk is in use or with a dead player does nothing more.
TEST_F(PerkCardsTest, StartingAPerk) {
  // The fraction in 2.5 shows which number is used where: the saved charge drops to 1.5, the card
  // then shows 1, and the battery level recorded for the use is 2, the truncated charge from
  // before the press.
  ShowRow({{Perk(2, 1, 3), 2.5f}, {Perk(4, 1, 3), 2}});
  // Starting from 5 tells a count that goes up by one from one that is merely set to 1.
  SavedData::SaveInt("perk_uses", 5);
  Card(0)->ActivateCard();
  EXPECT_TRUE(controller->isPerkApplied);
  EXPECT_TRUE(controller->isPerkTimeActive);
  EXPECT_EQ(controller->dataperkactive.get(), Card(0));
  EXPECT_FLOAT_EQ(SavedData::LoadFloat(Key(2)), 1.5f);
  EXPECT_EQ(SavedData::LoadInt("perk_uses"), 6);
  EXPECT_EQ(SavedData::LoadInt("DAILY_REWARDS_PERKS"), 1);
  EXPECT_TRUE(Card(1)->isDisabled);
  EXPECT_EQ(hud->panelUpperText->text, "PERK_2");
  EXPECT_EQ(MissionTempData::idPerksUsed, "PERK_2");
  EXPECT_FLOAT_EQ(MissionTempData::batteryLevelPerkUsed, 2);
  EXPECT_EQ(Card(0)->valorPerk, 1);

  // Goes straight to the controller instead of through the dimmed card, so it is the controller
  // that has to turn the second perk down.
  controller->ActivatePerkCard(Card(1));
  EXPECT_EQ(controller->dataperkactive.get(), Card(0));
  EXPECT_EQ(SavedData::LoadInt("perk_uses"), 6);
  EXPECT_TRUE(LogContains("Press Activate Perk:  "));

  // With the flag lowered, the player's death is the only reason left to refuse; otherwise the
  // perk in use would still block the press and hide a missing check.
  controller->isPerkApplied = false;
  player->isDead = true;
  controller->ActivatePerkCard(Card(1));
  EXPECT_FALSE(controller->isPerkApplied);
  EXPECT_FLOAT_EQ(SavedData::LoadFloat(Key(4)), 2);
}

// Each perk's effect half-way through its consumption, and what stays once it has ended.
TEST_F(PerkCardsTest, EachPerkEffectAndEnd) {
  // The lambdas in the table capture nothing, so the objects they look at are handed to them in
  // this struct.
  struct View {
    SceneController* controller;
    PlayerControl* player;
    TIMESCALING* scaler;
    Nadir_LookupFilter* filter;
  };
  struct Case {
    int id;
    std::function<void(const View&)> during, after;
  };
  const Case cases[] = {
      {1,
       [](const View& t) {
         // Healing is spread evenly: 300 points over 2 s is 150 after the first second, so 200
         // becomes 350. The tolerance of 15 is a tenth of a second of healing, which leaves room
         // for frame steps.
         EXPECT_NEAR(t.player->actual_life, 350, 15);
         EXPECT_TRUE(t.controller->isPArticlesHealthApplied);
       },
       [](const View& t) { EXPECT_NEAR(t.player->actual_life, 500, 15); }},
      {2, [](const View&) { EXPECT_FLOAT_EQ(PerkFactor::PerkFactorDamage, 1.5f); },
       [](const View&) { EXPECT_FLOAT_EQ(PerkFactor::PerkFactorDamage, 1); }},
      {4,
       [](const View& t) {
         EXPECT_TRUE(t.scaler->isSlowMotion);
         EXPECT_TRUE(t.filter->isMotionBlur);
         EXPECT_FLOAT_EQ(t.player->SlowMotionSpeed, 5);
       },
       [](const View& t) {
         // Slow motion changes three separate objects, the time scaler, the filter and the player,
         // and each has to be put back when the perk ends.
         EXPECT_FALSE(t.scaler->isSlowMotion);
         EXPECT_FALSE(t.filter->isMotionBlur);
         EXPECT_FLOAT_EQ(t.player->SlowMotionSpeed, 1);
       }},
      {9, [](const View&) {}, [](const View&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    // The health case leaves the player close to 500, so each case starts again from 200.
    player->actual_life = 200;
    // The second card's charge of 1 just meets its minimum, so it is ready by itself. Once the
    // perk is over, nothing but a leftover from the start could keep it dimmed.
    ShowRow({{Perk(c.id, 1, 2), 3}, {Perk(50, 1, 2), 1}});
    Card(0)->ActivateCard();
    RunFor(1);
    // For id 9, which has no checks of its own, the common ones in this loop still apply: the perk
    // starts, runs its time and ends like the others.
    EXPECT_TRUE(controller->isPerkApplied);
    const View view{controller, player, scaler, filter};
    c.during(view);
    // This brings the total to 2.5 s, half a second past the consumption of 2.
    RunFor(1.5);
    EXPECT_FALSE(controller->isPerkApplied);
    EXPECT_FALSE(controller->isPerkTimeActive);
    EXPECT_FALSE(Card(1)->isDisabled);
    c.after(view);
  }
}

// Healing stops with the player's death: a dead player keeps no health the perk gave.
TEST_F(PerkCardsTest, HealthPerkEndsWhenThePlayerDies) {
  // Four seconds of consumption, so after one second the perk still has three to run and only the
  // death can end it within the next two frames.
  ShowRow({{Perk(1, 1, 4), 3}});
  Card(0)->ActivateCard();
  RunFor(1);
  player->isDead = true;
  // Zeroed by hand along with the flag: a single further frame of healing would lift it above 0
  // and be caught below.
  player->actual_life = 0;
  Step(2);
  EXPECT_FLOAT_EQ(player->actual_life, 0);
  EXPECT_FALSE(controller->isPerkApplied);
}

TEST_F(PerkCardsTest, AMissionEndingEndsThePerk) {
  // With 10 s to run, the perk cannot have timed out in these few frames; the change of scene
  // state is what ends it.
  ShowRow({{Perk(2, 1, 10), 3}});
  Card(0)->ActivateCard();
  Step(2);
  controller->estadoescena = SceneController::EstadosEscena::prefinal;
  Step(2);
  EXPECT_FALSE(controller->isPerkApplied);
  EXPECT_FLOAT_EQ(PerkFactor::PerkFactorDamage, 1);
}

// The instant kill takes an active, living, non-boss enemy of the wave, once per mission.
TEST_F(PerkCardsTest, InstantKillPick) {
  auto soldier = [&](const char* name, bool boss, bool active, bool dead) {
    auto* e = engine::GameObject::Create(name)->AddComponent<EnemyController>();
    e->isBoss = boss;
    e->isActivo = active;
    e->isDead = dead;
    // The pick draws from this list, so a soldier that is only created and not added here could
    // not be chosen.
    controller->map_enemies_OleadaActual.emplace_back(e);
    return e;
  };
  EXPECT_EQ(controller->DamageToEnemyRandom(), nullptr);  // empty wave
  // Each of these three breaks exactly one condition: the boss is active and alive, the idle one
  // is alive and no boss, the dead one is active and no boss. A dropped condition would therefore
  // let one of them through.
  soldier("boss", true, true, false);
  soldier("idle", false, false, false);
  soldier("dead", false, true, true);
  EXPECT_EQ(controller->DamageToEnemyRandom(), nullptr);
  EnemyController* target = soldier("target", false, true, false);
  // The pick is random, so one correct answer proves little. If one other soldier were eligible at
  // even odds, twenty hits in a row would come up about once in a million runs.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(controller->DamageToEnemyRandom(), target);

  ShowRow({{Perk(3, 1, 2), 3}});
  Card(0)->ActivateCard();
  // Checked straight after the press, before any frame has run; the death itself is counted by the
  // time the 2 s of the perk are over.
  EXPECT_EQ(controller->totalenemiestodie, 1);
  RunFor(2.5);
  EXPECT_EQ(controller->enemiesdied, 1);
  EXPECT_FALSE(controller->isPerkApplied);
}

// The summary shows one bar at a time, 2 s apart, and leaves the last one shown.
TEST_F(PerkCardsTest, SummaryBarsCycleOnce) {
  std::vector<engine::GameObject*> bars;
  for (int i = 0; i < 3; ++i) {
    bars.push_back(HudChild(hud->gameObject(), "bar" + std::to_string(i)));
    controller->mejorasOBJlist.emplace_back(bars.back());
  }
  const auto shown = [&] {
    std::string s;
    // One digit per bar in list order, so "010" means that only the second bar is shown and a
    // failure prints the whole state at once.
    for (auto* b : bars) s += b->activeSelf() ? '1' : '0';
    return s;
  };
  controller->ShowLoopSkillsUI();
  EXPECT_EQ(shown(), "100");
  // Slightly over 2 s each time, so the checks fall just after the changes at 2 s and 4 s.
  RunFor(2.1);
  EXPECT_EQ(shown(), "010");
  RunFor(2.1);
  EXPECT_EQ(shown(), "001");
  EXPECT_EQ(controller->index_showskill, 0);
  // Two more intervals pass. If the cycle began again, the first bar would return at 6 s and the
  // second at 8 s, and this would read "010".
  RunFor(4.2);
  EXPECT_EQ(shown(), "001");
}

// The summary's texts per skill id and the formats behind them.
TEST_F(PerkCardsTest, SkillTexts) {
  struct Case {
    int id;
    float multiplier;
    std::string text;
    bool up;
  };
  // Ids 6 and 9 print the distance from 1 without its sign: 1.2 gives 20% and 0.75 gives 25%. Id
  // 12 prints the multiplier itself, with no trailing zeros. Id 2 is the one case here where lower
  // counts as better.
  const Case cases[] = {{6, 1.2f, "20%", true},    {9, 0.75f, "25%", true},
                        {10, 1.5f, "500", true},   {2, 1.5f, "0.0s", false},
                        {12, 1.25f, "1.25", true}, {12, 0.5f, "0.5", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto got = controller->SkillBarText(c.id, c.multiplier);
    EXPECT_EQ(got.text, c.text);
    EXPECT_EQ(got.positiveIsUp, c.up);
  }
  // The part before the semicolon formats zero and above, the part after it negatives. One decimal
  // is kept and rounded, so 2.46 becomes 2.5.
  EXPECT_EQ(TextFormat::Format("{0:0.0s;#.#s}", 2.46f), "2.5s");
  // A negative value uses the second part, which brings no minus sign of its own, and # leaves out
  // a leading zero: -0.5 becomes .5s.
  EXPECT_EQ(TextFormat::Format("{0:0.0s;#.#s}", -0.5f), ".5s");
  EXPECT_EQ(TextFormat::Format("{0:0.0m;#.#m}", 12.0f), "12.0m");
  // The percent sign multiplies by 100 before rounding: 0.256 is 25.6 and prints as 26%.
  EXPECT_EQ(TextFormat::Format("{0:0%;#%}", 0.256f), "26%");
  EXPECT_EQ(TextFormat::Format("{0:0%;#%}", -0.1f), "10%");
  EXPECT_EQ(TextFormat::Format("{0:0;#}", 30), "30");
}

// A bar's arrow: up above 1, down below, none at 1; when lower is better the arrow flips and
// keeps the colour of the news.
class SkillBarTest : public EngineTest {};

TEST_F(SkillBarTest, ArrowsAndColours) {
  struct Case {
    float value;
    bool positiveIsUp;
    bool up, down;
    bool good;
  };
  // The colour follows the value alone: above 1 is good news whichever way the arrow points. So
  // 1.2 with lower being better gives a green down arrow, and 0.8 a red up arrow.
  const Case cases[] = {{1.2f, true, true, false, true},
                        {0.8f, true, false, true, false},
                        {1.2f, false, false, true, true},
                        {0.8f, false, true, false, false},
                        {1.0f, true, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + (c.positiveIsUp ? " up" : " down"));
    auto* go = engine::GameObject::Create("bar");
    auto* bar = go->AddComponent<barraUISkillModified>();
    auto child = [&](const char* name) {
      auto* o = engine::GameObject::Create(name);
      o->transform()->SetParent(go->transform(), false);
      return o;
    };
    bar->skill_valor = child("value")->AddComponent<engine::Text>();
    bar->icon_upper = child("up")->AddComponent<engine::Image>();
    bar->icon_down = child("down")->AddComponent<engine::Image>();
    const engine::Color good = engine::Color::green(), bad = engine::Color::red();
    // The icons begin with their usual colours, up green and down red. In the two flipped cases
    // the shown icon must therefore end up with the other one's colour.
    bar->icon_upper->color = good;
    bar->icon_down->color = bad;
    bar->UpdateBarGame("SKILL", c.value, "v", c.positiveIsUp);
    EXPECT_EQ(bar->icon_upper->gameObject()->activeSelf(), c.up);
    EXPECT_EQ(bar->icon_down->gameObject()->activeSelf(), c.down);
    // At exactly 1 the text is emptied as well, although "v" was passed in.
    EXPECT_EQ(bar->skill_valor->text, c.up || c.down ? "v" : "");
    // With no arrow shown this falls back to the down icon, which does no harm because the colour
    // check below is then skipped.
    const engine::Image* shown = c.up ? bar->icon_upper.get() : bar->icon_down.get();
    if (c.up || c.down) EXPECT_EQ(shown->color, c.good ? good : bad);
  }
}

}  // namespace
}  // namespace coverline::testing

namespace coverline::testing {
namespace {

// A chapter 1 mission started past the tutorial shows its character's perk buttons half a
// second later, and a tap on one starts its perk.
class ChapterPerksTest : public EngineTest {};

TEST_F(ChapterPerksTest, AChapterMissionShowsItsPerkButtons) {
  SavedData::SaveInt("tutorialActivated", 6);
  // Saved before the scene loads, so the charges are in place when the mission builds its row.
  for (int id = 1; id <= 4; ++id) SavedData::SaveFloat("perkvalue" + std::to_string(id), 2);
  Centinelas::mission_load = "mission_2";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  RunFor(1.0);
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  ASSERT_NE(c->myplayercontrol.get(), nullptr);
  c->Start_Mission();
  // Long enough to get past the half-second delay before the buttons appear.
  RunFor(0.7);
  ASSERT_FALSE(c->perksList.empty()) << "character " << c->myplayercontrol->characterPlayerID;
  // An ASSERT, as the test goes on to index the first card; together with the check above it
  // guarantees that there is one.
  ASSERT_EQ(c->perkcardUIlist.size(), c->perksList.size());
  EXPECT_TRUE(c->Hud->PerkCardsCanvasGroup->gameObject()->activeInHierarchy());
  PerkCardGameUI* first = c->perkcardUIlist[0].get();
  EXPECT_EQ(first->valorPerk, 2);
  ASSERT_NE(first->buttonActivate.get(), nullptr);
  // The copies of the template share this name, so the path does not single out a card. The checks
  // that follow expect the tap to have landed on the first.
  ASSERT_TRUE(engine::EventSystem::Click("HUD/PerkCards/PerkCardTemplate(Clone)/Activate"));
  EXPECT_TRUE(c->isPerkApplied);
  for (size_t i = 1; i < c->perkcardUIlist.size(); ++i)
    EXPECT_TRUE(c->perkcardUIlist[i]->isDisabled) << i;
  EXPECT_FLOAT_EQ(SavedData::LoadFloat("perkvalue" + std::to_string(first->mydataperkcardinfo->id)),
                  1);
  // The length comes from the perk's own data, so the test keeps up with changes to the table; the
  // half second is margin.
  RunFor(first->mydataperkcardinfo->tiempoConsumo + 0.5);
  EXPECT_FALSE(c->isPerkApplied);
  EXPECT_TRUE(first->isPressed);  // cooling down
  RunFor(PerkCardGameUI::kCooldown + 0.5);
  EXPECT_FALSE(first->isPressed);
  EXPECT_FALSE(first->isDisabled);
  // Turns each logged error into a failure of its own, with the line as its message.
  for (const std::string& line : LogLines(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

// mission_6's first wave crowds three soldiers behind the west sandbags: the grenade perk, aimed
// at the nest, goes into the hand, is thrown when its time is up (the throw's animation events
// hand the hand back to its solver and put the grenade layer away) and kills the three, which
// meets the explosion objective.
TEST_F(ChapterPerksTest, AGrenadeOnTheSandbagNestClearsIt) {
  SavedData::SaveInt("tutorialActivated", 6);
  SavedData::SaveFloat("perkvalue5", 1);
  Centinelas::mission_load = "mission_6";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  RunFor(1.0);
  SceneController* c = SceneController::_instance;
  ASSERT_NE(c, nullptr);
  PlayerControl* player = c->myplayercontrol.get();
  ASSERT_NE(player, nullptr);
  c->Start_Mission();

  // The nest's three soldiers at the end of their walk-in, on their covers' spots.
  const auto inTheNest = [] {
    std::vector<EnemyController*> in;
    for (EnemyController* e : engine::FindObjectsOfType<EnemyController>()) {
      // Waypoints still left mean that the soldier is walking in, so he does not count yet, nor do
      // the dead and the inactive.
      if (e->isDead || !e->isActivo || !e->waypoints_bezier.empty()) continue;
      // Being in place means standing within 0.6 of a preferred cover whose name begins with
      // c_nest_w; rfind from position 0 can match only at the start of the name.
      for (const auto& cover : e->coversPreferentes)
        if (cover && cover->gameObject()->name().rfind("c_nest_w", 0) == 0 &&
            engine::Vector3::Distance(cover->transform()->position(), e->transform()->position()) <
                0.6f)
          in.push_back(e);
    }
    return in;
  };
  // Stops after 1800 frames at the latest, so a wave that never settles fails at the size check
  // below instead of hanging the test.
  for (int frame = 0; frame < 60 * 30 && inTheNest().size() < 3; ++frame) Step();
  // Kept as a fixed list: inTheNest leaves out the dead, so calling it again after the blast could
  // not show that these three were killed.
  const std::vector<EnemyController*> nest = inTheNest();
  ASSERT_EQ(nest.size(), 3u);

  // Found by its flag and not by its place in the row, so the order of the deck does not matter.
  PerkCardGameUI* grenade = nullptr;
  for (const auto& ref : c->perkcardUIlist)
    if (PerkCardGameUI* card = ref.get();
        card && card->mydataperkcardinfo && card->mydataperkcardinfo->isPerkGrenade)
      grenade = card;
  ASSERT_NE(grenade, nullptr) << "the assault character's deck holds the grenade";

  // The view on the middle soldier's chest, as a player aims the throw at the crowd.
  EnemyController* middle = nest[0];
  // Picks the soldier whose x is closest to -3: one at -3.2 is 0.2 away and wins over one at -4,
  // which is 1 away.
  for (EnemyController* e : nest)
    if (std::abs(e->transform()->position().x + 3) <
        std::abs(middle->transform()->position().x + 3))
      middle = e;
  // Measured from the camera and not from the player's body, because the angles set below have to
  // put the camera's view on the target.
  const engine::Vector3 from = player->CamaraPlayerCam->transform()->position();
  const engine::Vector3 d = middle->Spine2->position() - from;
  constexpr float kDegrees = 57.29578f;
  // Yaw is 0 along +z and grows towards +x, hence x before z: an offset of 1 in both gives 45
  // degrees.
  player->yaw = std::atan2(d.x, d.z) * kDegrees;
  // The minus sign makes looking down positive: a target 1 below and 1 away on the ground gives a
  // pitch of 45 degrees.
  player->pitch = -std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)) * kDegrees;
  grenade->buttonActivate->GetComponent<engine::Button>()->Press();
  ASSERT_TRUE(c->isPerkApplied);
  RunFor(0.5);
  // Half a second in, the grenade is in the hand and its animation layer has full weight; both
  // must be undone after the throw.
  ASSERT_TRUE(player->mygrenadecontroller);
  engine::Animator* anim = player->anim.get();
  ASSERT_NE(anim, nullptr);
  const int layer = anim->GetLayerIndex("Grenade");
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(layer), 1);

  // The throw starts only when the consumption time is up; the extra 4 s leave room for the
  // animation, the flight and the blast.
  RunFor(grenade->mydataperkcardinfo->tiempoConsumo + 4);
  EXPECT_FALSE(player->mygrenadecontroller) << "thrown";
  EXPECT_FLOAT_EQ(anim->GetLayerWeight(layer), 0);
  // Checked only when the player has a hand solver at all.
  if (HandIK* hand = player->handIKSolver.get()) EXPECT_TRUE(hand->SolverEnabled());
  for (EnemyController* e : nest) EXPECT_TRUE(e->isDead) << e->gameObject()->name();
  // At least three and not exactly three, as the blast may also catch someone outside the nest.
  EXPECT_GE(MissionTempData::num_totalmuertosExplosion, 3);
  // An ASSERT because the second objective is read next, and indexing a shorter list would be
  // undefined.
  ASSERT_GE(c->objetives.size(), 2u);
  EXPECT_EQ(c->objetives[1]->ObjType(), MissionObjetiveTypes::ENEMIESDIED_FROMEXPLOSION);
  EXPECT_TRUE(c->objetives[1]->Accomplished());
  // Only lines with these words fail the test; other warnings are let through.
  for (const std::string& line : LogLines(engine::LogLevel::Warning))
    EXPECT_EQ(line.find("has no receiver"), std::string::npos) << line;
}

}  // namespace
}  // namespace coverline::testing
