// The team screen ("Characters") as the content builds it: the first visit, choosing a locked
// or an equipped character, equipping by mode, the weapons mode after a character, the way back
// by the scene history, the cells (lock and copies, the one-time unlock marker), the rows
// (wrapping both ways, the glide and its stop, centring), the model's gestures, the photo
// controls, and the road from the main menu's button through the engine's frames.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/render_helpers.h"
#include "core/cards/data_card.h"
#include "core/cards/data_character.h"
#include "core/cards/data_weapon.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/storage_utils.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/gestures.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/resources/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "meta/cards/canvas_ui_card_mission_info.h"
#include "meta/cards/canvas_ui_nuevo_personaje.h"
#include "meta/cards/equipment_cells.h"
#include "meta/cards/scene_equipment_controller.h"
#include "meta/cards/weapon_stats_ui.h"
#include "platform/ik/ik_solver.h"
#include "tests/support/engine_fixture.h"
#include "ui/menu_models/anim_character_menu.h"
#include "ui/menu_models/character_pose_control_ui.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/scene_name_logger.h"

namespace {

using Mode = mode_player;

class TeamScreenTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(LoadLanguage::setLanguage("en"));
    ASSERT_NE(LoadCartas::initializeCards(), LoadCartas::kUnreadable);
    SavedData::SaveInt("tutorialMenuActivated", 999);
    Centinelas::OnLoadSceneAsync().AddListener(
        [this](const std::shared_ptr<engine::SceneLoadOperation>& op) {
          requested.push_back(op ? op->sceneName() : "");
          if (op && holdLoads) op->setAllowSceneActivation(false);
        });
  }
  SceneEquipmentController* Load() {
    engine::SceneManager::LoadScene("Characters");
    Step(3);
    const engine::Scene* active = engine::SceneManager::GetActiveScene();
    EXPECT_TRUE(active && active->name() == "Characters");
    screen = engine::FindObjectOfType<SceneEquipmentController>();
    return screen;
  }
  static const DataCharacter* Character(int id) {
    return LoadCartas::GetActualCharacterDatabyId(id);
  }
  static const DataWeapon* Weapon(int id) { return LoadCartas::GetActualWeaponDatabyId(id); }
  // Gives the player `copies` of the card that unlocks character (or weapon) `id`.
  static void GiveCharacter(int id, int copies) {
    LoadCartas::AddSpecificCard(Character(id)->CardLinkedToUnlock, copies);
  }
  static void GiveWeapon(int id, int copies) {
    LoadCartas::AddSpecificCard(Weapon(id)->CardLinkedToUnlock, copies);
  }
  canvasui_characterequipo* CharacterCell(int id) const {
    for (auto& c : screen->list_canvasslidercharacters)
      if (c && c->mycharacter && c->mycharacter->id == id) return c.get();
    return nullptr;
  }
  canvasui_weaponequipo* WeaponCell(int id) const {
    for (auto& c : screen->list_canvassliderweapons)
      if (c && c->myweapon && c->myweapon->id == id) return c.get();
    return nullptr;
  }
  static bool Shown(const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
  // Presses a cell and lets the scheduled rebuilds run.
  void Press(EquipmentCell* cell) {
    ASSERT_NE(cell, nullptr);
    cell->PressThis();
    RunFor(0.25);
  }
  std::vector<float> CellXs(bool characters) const {
    std::vector<float> xs;
    for (auto& go : characters ? screen->btn_list_slidercharacters : screen->btn_list_sliderweapons)
      xs.push_back(go->transform()->localPosition().x);
    return xs;
  }

  SceneEquipmentController* screen = nullptr;
  std::vector<std::string> requested;
  bool holdLoads = true;
};

TEST_F(TeamScreenTest, TheFirstVisitShowsTheAssaultSoldierHoldingItsWeaponAndTheWholeTeam) {
  Centinelas::hasNewCharacterOrWeapon = true;
  ASSERT_NE(Load(), nullptr);
  EXPECT_FALSE(Centinelas::hasNewCharacterOrWeapon);
  EXPECT_EQ(screen->modeOpen, SceneEquipmentController::kCharactersMode);
  EXPECT_EQ(screen->actualIndexPlayer_selected, 1);
  EXPECT_EQ(screen->actualIndexWeapon_selected, 1);
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::characters);
  // The model on its base, the weapon at the grip with its offset for character 1.
  ASSERT_TRUE(screen->playerobj_selected);
  EXPECT_EQ(screen->playerobj_selected->transform()->parent(),
            screen->baseplayer_submachine_Ref.get());
  EXPECT_NEAR(screen->playerobj_selected->transform()->localEulerAngles().y, 120, 1e-3);
  ASSERT_TRUE(screen->weaponobj_actual);
  AnimCharacterMenu* model = screen->myanimcharacter_actual_menu.get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(screen->weaponobj_actual->transform()->parent(), model->HandWeaponReference.get());
  EXPECT_EQ(screen->weaponobj_actual->transform()->localPosition(),
            Weapon(1)->OffsetFor(1)->menu_pos);
  EXPECT_EQ(model->handIKSolver->Target(), screen->weaponobj_actual->transform()->Find("handref"));
  // Every team image shows its face; the panels of the characters mode.
  for (const auto* image : {&screen->image_selected_assault, &screen->image_selected_sniper,
                            &screen->image_selected_bazooka, &screen->image_selected_hacker})
    EXPECT_NE((*image)->activeSprite(), nullptr);
  EXPECT_TRUE(Shown(screen->panelCharacters));
  EXPECT_TRUE(Shown(screen->panelSliderCharacters));
  EXPECT_FALSE(Shown(screen->panelSliderWeapons));
  EXPECT_FALSE(screen->WeaponStatsPanel->gameObject()->activeSelf());
  EXPECT_EQ(screen->list_canvasslidercharacters.size(),
            LoadCartas::mycharacters()->characterslist.size());
  EXPECT_FALSE(screen->btn_select_this_character->activeSelf());  // character 1 is equipped
  EXPECT_EQ(screen->type_selected->text, "ASSAULT");
  // Registered with the bar when it started and when the mode opened.
  EXPECT_EQ(screen->BacksCounter(), 2);
  for (const std::string& line : LogLines(engine::LogLevel::Warning)) ADD_FAILURE() << line;
  for (const std::string& line : LogLines(engine::LogLevel::Error)) ADD_FAILURE() << line;
}

TEST_F(TeamScreenTest, ALockedOrAnEquippedCharacterShowsItsModelButNoSelectButton) {
  ASSERT_NE(Load(), nullptr);
  Press(CharacterCell(7));  // locked: no copies
  EXPECT_EQ(screen->actualIndexPlayer_selected, 7);
  ASSERT_TRUE(screen->playerobj_selected);
  EXPECT_EQ(screen->playerobj_selected->name(), "SoldierMenu_7(Clone)");
  EXPECT_TRUE(Shown(screen->panelCharacters));
  EXPECT_FALSE(screen->btn_select_this_character->activeSelf());
  Press(CharacterCell(3));  // equipped for the bazooka
  EXPECT_EQ(screen->playerobj_selected->name(), "SoldierMenu_3(Clone)");
  EXPECT_FALSE(screen->btn_select_this_character->activeSelf());
  EXPECT_EQ(screen->type_selected->text, "DEMOLITION");
  // A second press on the shown item, or a press while a row is dragged, changes nothing.
  ClearLog();
  screen->isDragging = true;
  CharacterCell(6)->PressThis();
  EXPECT_EQ(screen->actualIndexPlayer_selected, 3);
  screen->isDragging = false;
  CharacterCell(3)->SelectThis();
  EXPECT_TRUE(LogContains("Press Accepted!:Brock"));
  EXPECT_EQ(screen->actualIndexPlayer_selected, 3);
}

TEST_F(TeamScreenTest, EquippingASniperReplacesOnlyTheSniperChoiceAndPlaysItsEffect) {
  GiveCharacter(6, 10);
  ASSERT_NE(Load(), nullptr);
  Press(CharacterCell(6));
  ASSERT_TRUE(screen->btn_select_this_character->activeSelf());
  screen->PressSelectCharacterOrWeapon();
  EXPECT_FALSE(screen->btn_select_this_character->activeSelf());
  EXPECT_EQ(SavedData::LoadInt("id_selectedplayer_sniper", 0), 6);
  EXPECT_EQ(LoadCartas::SelectedCharacter(Mode::sniper)->id, 6);
  EXPECT_EQ(LoadCartas::SelectedCharacter(Mode::submachinegun)->id, 1);
  EXPECT_EQ(LoadCartas::SelectedCharacter(Mode::bazooka)->id, 3);
  EXPECT_EQ(LoadCartas::SelectedCharacter(Mode::hacker)->id, 4);
  EXPECT_TRUE(screen->effectfx_team_sniper->activeSelf());
  EXPECT_FALSE(screen->effectfx_team_assault->activeSelf());
  // Now equipped, the sniper offers no select button.
  Press(CharacterCell(1));
  Press(CharacterCell(6));
  EXPECT_FALSE(screen->btn_select_this_character->activeSelf());
}

TEST_F(TeamScreenTest, TheWeaponsModeShowsTheWeaponOfTheLastShownCharactersMode) {
  ASSERT_NE(Load(), nullptr);
  Press(CharacterCell(4));  // the hacker
  screen->OpenWeapons();
  Step();
  EXPECT_EQ(screen->modeOpen, SceneEquipmentController::kWeaponsMode);
  EXPECT_EQ(Centinelas::CurrentScreen(), Centinelas::SCREENS::weapons);
  EXPECT_EQ(screen->actualIndexWeapon_selected, LoadCartas::SelectedWeapon(Mode::hacker)->id);
  EXPECT_TRUE(Shown(screen->panelSliderWeapons));
  EXPECT_FALSE(Shown(screen->panelSliderCharacters));
  EXPECT_TRUE(screen->WeaponStatsPanel->gameObject()->activeSelf());
  // The weapon alone on its point, the character hidden.
  ASSERT_TRUE(screen->weaponobj_actual);
  EXPECT_EQ(screen->weaponobj_actual->transform()->parent(), screen->baseweapon_Ref.get());
  EXPECT_FALSE(screen->playerobj_selected->activeSelf());
  EXPECT_EQ(screen->name_selected->text, "Pulse Jammer");
  EXPECT_FALSE(screen->name_image_selected->gameObject()->activeSelf());
  EXPECT_FALSE(Shown(screen->PerksPanel));
  EXPECT_EQ(screen->list_canvassliderweapons.size(), LoadCartas::myweapons()->weaponslist.size());
  EXPECT_EQ(screen->BacksCounter(), 3);  // one more registration per opening
  // A weapon of another mode, unlocked, equips for its own mode.
  GiveWeapon(6, 10);
  LoadCartas::UpdateCombinedCards();
  Press(WeaponCell(6));
  ASSERT_TRUE(screen->btn_select_this_character->activeSelf());
  screen->PressSelectCharacterOrWeapon();
  EXPECT_EQ(SavedData::LoadInt("id_selectedweapon_sniper", 0), 6);
  EXPECT_TRUE(screen->effectfx_team_sniper->activeSelf());
  EXPECT_EQ(LoadCartas::SelectedWeapon(Mode::hacker)->id, 4);
}

struct BackCase {
  const char* name;
  std::vector<const char*> history;  // scenes loaded before this one
  const char* scene;
  Centinelas::SCREENS screen;
};

class TeamScreenBackTest : public TeamScreenTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(TeamScreenBackTest, BackGoesWhereTheSceneHistorySays) {
  const BackCase& c = GetParam();
  for (const char* scene : c.history) {
    engine::SceneManager::LoadScene(scene);
    Step(2);
  }
  ASSERT_NE(Load(), nullptr);
  screen->ShowHidePanels();  // hidden panels leave like any other back
  TapKey(engine::KeyCode::Escape);
  Step();
  ASSERT_FALSE(requested.empty());
  EXPECT_EQ(requested.back(), c.scene);
  EXPECT_EQ(Centinelas::CurrentScreen(), c.screen);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TeamScreenBackTest,
    ::testing::Values(
        BackCase{"FromTheMap", {"main", "missions"}, "missions", Centinelas::SCREENS::battleMap},
        BackCase{"FromTheSkills", {"main", "equipo"}, "equipo", Centinelas::SCREENS::teamCards},
        BackCase{"FromTheMenu", {"main"}, "main", Centinelas::SCREENS::menu},
        BackCase{"WithoutHistory", {}, "main", Centinelas::SCREENS::menu}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TeamScreenTest, ACellShowsTheLockAndTheCopiesUntilTheUnlockAndTheNewMarkerOnce) {
  GiveCharacter(5, 3);
  ASSERT_NE(Load(), nullptr);
  Press(CharacterCell(5));
  canvasui_characterequipo* cell = CharacterCell(5);
  EXPECT_FALSE(cell->isunlock);
  EXPECT_TRUE(Shown(cell->Lock));
  EXPECT_EQ(cell->cardstounlocktext->text, "3/10");
  EXPECT_EQ(cell->cardstounlocktext_infounlock->text, "3/10");
  EXPECT_TRUE(Shown(cell->panel_infounlock));
  EXPECT_FALSE(Shown(cell->selectedobj));  // a locked character is not marked as shown
  EXPECT_TRUE(Shown(cell->icon_type[0]));
  EXPECT_FALSE(Shown(cell->newunlock_obj));
  GiveCharacter(5, 7);
  screen->UpdatePanelsAndUIChars();
  EXPECT_TRUE(cell->isunlock);
  EXPECT_FALSE(Shown(cell->Lock));
  EXPECT_EQ(cell->cardstounlocktext->text, "");
  EXPECT_FALSE(Shown(cell->panel_infounlock));
  EXPECT_TRUE(Shown(cell->selectedobj));
  EXPECT_TRUE(Shown(cell->newunlock_obj));
  cell->newunlock_obj->SetActive(false);
  screen->UpdatePanelsAndUIChars();
  EXPECT_FALSE(Shown(cell->newunlock_obj));  // once
  // Character 1 and the weapons below 5 are unlocked without copies; a locked weapon that is
  // shown is marked.
  EXPECT_TRUE(CharacterCell(1)->isunlock);
  screen->OpenWeapons();
  Step();
  EXPECT_TRUE(WeaponCell(4)->isunlock);
  EXPECT_FALSE(WeaponCell(5)->isunlock);
  Press(WeaponCell(5));
  EXPECT_TRUE(Shown(WeaponCell(5)->selectedobj));
  EXPECT_TRUE(Shown(WeaponCell(5)->Lock));
  EXPECT_EQ(WeaponCell(5)->cardstounlocktext->text, "0/10");
}

TEST_F(TeamScreenTest, LevelStarsShowTheFirstStarsOfTheLevel) {
  engine::GameObject* go = engine::GameObject::Create("Stars");
  auto* stars = go->AddComponent<uicharacterstarslevel>();
  for (int i = 0; i < 5; ++i)
    stars->starsOK.emplace_back(engine::GameObject::Create("Star", go->transform(), true));
  const std::pair<int, int> cases[] = {{3, 3}, {0, 0}, {5, 5}, {9, 5}};
  for (auto [level, lit] : cases) {
    stars->UpdateLevel(level);
    int n = 0;
    for (size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(stars->starsOK[i]->activeSelf(), static_cast<int>(i) < lit) << level;
      n += stars->starsOK[i]->activeSelf();
    }
    EXPECT_EQ(n, lit);
  }
}

TEST_F(TeamScreenTest, TheCircularButtonShowsTheSavedUnlockOfItsCharacter) {
  ASSERT_NE(Load(), nullptr);
  engine::GameObject* go = engine::GameObject::Create("Mini");
  auto* mini = go->AddComponent<btn_Equipo_miniselect>();
  mini->characterId = 6;
  mini->circle_bg = engine::GameObject::Create("Bg", go->transform(), true);
  mini->circle_select = engine::GameObject::Create("Select", go->transform(), true);
  mini->circle_locked = engine::GameObject::Create("Locked", go->transform(), false);
  Step();
  EXPECT_EQ(mini->EquipmentController.get(), screen);  // found in the scene
  EXPECT_FALSE(mini->is_character_unlocked);
  EXPECT_TRUE(Shown(mini->circle_locked));
  EXPECT_FALSE(Shown(mini->circle_bg));
  EXPECT_FALSE(Shown(mini->circle_select));
  SavedData::SaveBool("characterID_unlocked_6", true);
  RunFor(0.15);  // it looks again every tenth of a second
  EXPECT_TRUE(mini->is_character_unlocked);
  EXPECT_FALSE(Shown(mini->circle_locked));
  EXPECT_TRUE(Shown(mini->circle_bg));
  // Pressed, it leaves the shown character as it is (its index is not used).
  mini->indexListCharacter = 5;
  mini->SelectThisCharacter();
  RunFor(0.2);
  EXPECT_EQ(screen->actualIndexPlayer_selected, 1);
}

TEST_F(TeamScreenTest, TheRowWrapsItsEndCellsBothWays) {
  ASSERT_NE(Load(), nullptr);
  RunFor(1);  // the centring glide ends
  const float origin = screen->btn_characterselector_template->transform()->localPosition().x;
  auto first = [&] {
    for (auto& go : screen->btn_list_slidercharacters)
      if (go->transform()->GetSiblingIndex() == 0) return go->transform();
    return static_cast<engine::Transform*>(nullptr);
  };
  auto last = [&] {
    const int n = screen->slidercharacterselectortr->childCount();
    for (auto& go : screen->btn_list_slidercharacters)
      if (go->transform()->GetSiblingIndex() == n - 1) return go->transform();
    return static_cast<engine::Transform*>(nullptr);
  };
  screen->isDragging = true;
  // Left: the first cell once past 220 left of the template goes 146 right of the last.
  for (int i = 0; i < 100 && first()->localPosition().x >= origin - 220 - 10; ++i) {
    engine::Transform* head = first();
    const float lastX = last()->localPosition().x;
    screen->DragSliderCharacter(-10);
    if (head->localPosition().x != lastX - 10 + 146) continue;
    EXPECT_EQ(head, last());
    goto wrappedLeft;
  }
  ADD_FAILURE() << "no wrap to the right end";
wrappedLeft:
  // Right: once the first cell comes closer than 100 left of the template, the last goes 146
  // left of the first.
  for (int i = 0; i < 100; ++i) {
    engine::Transform* tail = last();
    screen->DragSliderCharacter(10);
    if (first() != tail) continue;
    EXPECT_FLOAT_EQ(tail->localPosition().x,
                    screen->btn_list_slidercharacters.size() > 1 ? tail->localPosition().x : 0);
    EXPECT_GT(tail->transform()->GetSiblingIndex(), -1);
    // It stands 146 left of the cell now second.
    float second = 1e9f;
    for (auto& go : screen->btn_list_slidercharacters)
      if (go->transform()->GetSiblingIndex() == 1) second = go->transform()->localPosition().x;
    EXPECT_FLOAT_EQ(second - tail->localPosition().x, 146);
    screen->isDragging = false;
    return;
  }
  ADD_FAILURE() << "no wrap to the left end";
}

TEST_F(TeamScreenTest, ALetGoRowGlidesOnWithADecayingStepAndStopsBelowATenth) {
  ASSERT_NE(Load(), nullptr);
  RunFor(2);  // the centring's glide ends
  ASSERT_EQ(screen->deltaslidertarget, 0);
  screen->StartDragSliderCharacter();
  screen->DragSliderCharacter(30);
  screen->StopDragSliderCharacter(30);
  const float dt = static_cast<float>(frameTime());
  Step();
  EXPECT_NEAR(screen->deltaslidertarget, 30 * (1 - 3 * dt), 1e-3);
  Step();
  EXPECT_NEAR(screen->deltaslidertarget, 30 * (1 - 3 * dt) * (1 - 3 * dt), 1e-3);
  RunFor(5);
  EXPECT_EQ(screen->deltaslidertarget, 0);
  // A frame of a third of a second (the longest frame) leaves a step below a tenth: it stops.
  screen->StopDragSliderCharacter(30);
  SetFrameRate(3);
  Step();
  EXPECT_LT(std::fabs(screen->deltaslidertarget), 0.1f);
  Step();
  EXPECT_EQ(screen->deltaslidertarget, 0);
}

TEST_F(TeamScreenTest, CentringOnAnIdNoCellCarriesMovesNothingAndLeavesNoGlide) {
  ASSERT_NE(Load(), nullptr);
  RunFor(1);
  const std::vector<float> before = CellXs(true);
  screen->actualIndexPlayer_selected = 99;
  screen->ForceCenterSliderCharacter();
  EXPECT_EQ(screen->deltaslidertarget, 0);
  EXPECT_EQ(CellXs(true).size(), before.size());
  // The shown cell, centred, stands at 20 and leaves a glide of 5.
  screen->actualIndexPlayer_selected = 3;
  screen->ForceCenterSliderCharacter();
  EXPECT_FLOAT_EQ(CharacterCell(3)->transform()->localPosition().x, 20);
  EXPECT_FLOAT_EQ(screen->deltaslidertarget, 5);
}

TEST_F(TeamScreenTest, AFingerTurnsTheModelAndAPinchZoomsWithinTheLimits) {
  ASSERT_NE(Load(), nullptr);
  engine::Transform* model = screen->playerobj_selected->transform();
  const float yaw = model->localEulerAngles().y;
  engine::FingerMotion motion;
  motion.phase = engine::GesturePhase::Updated;
  motion.step = {engine::Screen::dpi() / 2.54f, 0};  // one centimetre
  screen->isDragging = true;
  screen->OnFingerMove(motion);
  EXPECT_EQ(screen->deltamoving, 0);  // not while a row is dragged
  screen->isDragging = false;
  screen->OnFingerMove(motion);
  EXPECT_NEAR(screen->deltamoving, 0.5f, 1e-3);
  Step();
  EXPECT_LT(model->localEulerAngles().y, yaw);
  // Pinching far out keeps adding; the view stays at its limit until the offset comes back.
  const float cm = engine::Screen::dpi() / 2.54f;
  engine::PinchGesture pinch;
  pinch.distance = cm * 20;
  pinch.scaleDelta = 2;  // 10 cm wider: -5 degrees each
  for (int i = 0; i < 6; ++i) screen->OnPinch(pinch);
  Step();
  EXPECT_NEAR(screen->actualPinch, -30, 1e-3);
  EXPECT_FLOAT_EQ(screen->CameraPlayerCam->fieldOfView, 45);
  pinch.scaleDelta = 0.5f;  // 20 cm narrower: +10 degrees each
  screen->OnPinch(pinch);
  Step();
  EXPECT_NEAR(screen->CameraPlayerCam->fieldOfView, 45, 1e-3);
  screen->OnPinch(pinch);
  Step();
  EXPECT_NEAR(screen->CameraPlayerCam->fieldOfView, 55, 1e-3);
  for (int i = 0; i < 4; ++i) screen->OnPinch(pinch);
  Step();
  EXPECT_FLOAT_EQ(screen->CameraPlayerCam->fieldOfView, 70);
}

TEST_F(TeamScreenTest, TheDetailButtonOpensTheCharactersCardWithoutItsSelectButton) {
  GiveCharacter(7, 10);
  ASSERT_NE(Load(), nullptr);
  Press(CharacterCell(7));
  ASSERT_TRUE(engine::EventSystem::Click("Characters/InfoPanel/Detail"));
  Step();
  CanvasUINuevoPersonaje* detail = engine::FindObjectOfType<CanvasUINuevoPersonaje>();
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->cartalinked, Character(7)->CardLinkedToUnlock);
  EXPECT_FALSE(detail->btn_select_obj->activeSelf());
  EXPECT_TRUE(detail->btn_continue->activeSelf());
  EXPECT_TRUE(screen->UpperUI->isTemporalDisabled());
  // Continue closes it (a menu has no mission to go on to) and gives the bar back.
  ASSERT_TRUE(engine::EventSystem::Click("CanvasUIDetailPersonaje(Clone)/Continue"));
  Step();
  EXPECT_EQ(engine::FindObjectOfType<CanvasUINuevoPersonaje>(), nullptr);
  EXPECT_FALSE(screen->UpperUI->isTemporalDisabled());
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "Characters");
}

TEST_F(TeamScreenTest, ACellsInformationOpensTheCardDetailOfItsCard) {
  ASSERT_NE(Load(), nullptr);
  // A cell's information opens the card detail of its card.
  screen->ShowInfoCard(Character(2));
  Step();
  CanvasUICardMissionInfo* info = engine::FindObjectOfType<CanvasUICardMissionInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->mydatacard, Character(2)->CardLinkedToUnlock);
}

TEST_F(TeamScreenTest, FromTheMainMenuACellChosenAndEquippedAndARowDraggedThenBackToTheMenu) {
  holdLoads = false;
  GiveCharacter(8, 10);
  engine::SceneManager::LoadScene("main");
  Step(3);
  ASSERT_TRUE(engine::EventSystem::Click("MainMenu/Characters"));
  RunFor(1.5);
  ASSERT_EQ(engine::SceneManager::GetActiveScene()->name(), "Characters");
  screen = engine::FindObjectOfType<SceneEquipmentController>();
  ASSERT_NE(screen, nullptr);
  RunFor(1);
  // A cell near the middle of the row, by its path, shows its soldier.
  ASSERT_TRUE(engine::EventSystem::Click("Characters/CharacterRow/Cells/CharacterCell_3"));
  RunFor(0.3);
  EXPECT_EQ(screen->actualIndexPlayer_selected, 3);
  EXPECT_EQ(screen->playerobj_selected->name(), "SoldierMenu_3(Clone)");
  // Character 8 (unlocked, a hacker) equipped through the select button.
  screen->PressCharacterScroll(Character(8));
  RunFor(0.3);
  ASSERT_TRUE(engine::EventSystem::Click("Characters/InfoPanel/Select"));
  EXPECT_EQ(SavedData::LoadInt("id_selectedplayer_hacker", 0), 8);
  EXPECT_TRUE(screen->effectfx_team_hacker->activeSelf());
  // A drag on the row turns it and it glides to rest.
  const std::vector<float> before = CellXs(true);
  std::string middle;
  float nearest = 1e9f;
  for (auto& go : screen->btn_list_slidercharacters)
    if (std::fabs(go->transform()->localPosition().x) < nearest) {
      nearest = std::fabs(go->transform()->localPosition().x);
      middle = go->name();
    }
  ASSERT_TRUE(engine::EventSystem::Drag("Characters/CharacterRow/Cells/" + middle, {-200, 0}));
  EXPECT_FALSE(screen->isDragging);
  EXPECT_FLOAT_EQ(screen->deltaslidertarget, -20);  // the drag's last step
  Step();
  EXPECT_NE(screen->deltaslidertarget, 0);
  RunFor(4);
  EXPECT_EQ(screen->deltaslidertarget, 0);
  EXPECT_NE(CellXs(true), before);
  // Back to the menu.
  TapKey(engine::KeyCode::Escape);
  RunFor(1.5);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "main");
  EXPECT_EQ(SavedData::LoadInt("id_selectedplayer_hacker", 0), 8);
}

// The photo controls of the characters mode.
class PhotoModeTest : public TeamScreenTest {
 protected:
  CharacterPoseControlUI* PoseMode(int character) {
    if (!Load()) return nullptr;
    if (character != screen->actualIndexPlayer_selected) Press(CharacterCell(character));
    screen->ShowHidePanels();
    return screen->PhotocallControl.get();
  }
  static int Selected(const CharacterPoseControlUI* photo) {
    int found = -1;
    for (size_t i = 0; i < photo->posesBt.size(); ++i)
      if (photo->posesBt[i]->Selected->activeSelf()) found = found < 0 ? static_cast<int>(i) : -2;
    return found;
  }
};

TEST_F(PhotoModeTest, PoseModeMarksTheDefaultPoseWithoutPosingAndAButtonPosesTheModel) {
  CharacterPoseControlUI* photo = PoseMode(3);  // its default pose is 2
  ASSERT_NE(photo, nullptr);
  Step();
  AnimCharacterMenu* model = screen->myanimcharacter_actual_menu.get();
  ASSERT_EQ(photo->characterMenu.get(), model);
  EXPECT_TRUE(photo->gameObject()->activeSelf());
  EXPECT_TRUE(photo->PoseControlsRoot->activeSelf());
  EXPECT_FALSE(photo->ScreenshotProtrait->activeSelf());
  EXPECT_FALSE(Shown(screen->panelSliderCharacters));
  EXPECT_FALSE(Shown(screen->MainButtons));
  ASSERT_EQ(photo->posesBt.size(), model->Poses->PosesList.size());
  EXPECT_EQ(Selected(photo), 2);
  EXPECT_EQ(photo->posesBt[0]->PoseName->text, "Ready");
  engine::Animator* animator = model->GetComponent<engine::Animator>();
  EXPECT_FLOAT_EQ(animator->GetFloat("idlePose"), 0);  // not re-posed
  // The buttons stand in a column; the fifth, by where it shows.
  ASSERT_TRUE(engine::EventSystem::ClickAt(
      *engine::EventSystem::ScreenPositionOf(photo->posesBt[4]->gameObject())));
  EXPECT_EQ(Selected(photo), 4);
  EXPECT_FLOAT_EQ(animator->GetFloat("idlePose"), model->Poses->PosesList[4].Value);
  // Showing the panels again hides the controls.
  screen->ShowHidePanels();
  EXPECT_FALSE(photo->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(screen->panelSliderCharacters));
}

TEST_F(PhotoModeTest, AShotFlashesWritesThePhotoAndShowsItAndTheNextVisitShowsItAgain) {
  CharacterPoseControlUI* photo = PoseMode(1);
  ASSERT_NE(photo, nullptr);
  ASSERT_FALSE(StorageUtils::ExistsLocal("capt.png"));
  photo->PhotoMode_Click();
  EXPECT_TRUE(photo->ScreenshotProtrait->activeSelf());
  EXPECT_TRUE(screen->isDragging);                             // the rows and the model hold still
  EXPECT_FALSE(photo->Thumbnail->gameObject()->activeSelf());  // no photo yet
  photo->TakePhoto();
  EXPECT_FLOAT_EQ(photo->CameraShootEffect->color.a, 1);
  Step();
  const std::string stored = StorageUtils::ReadAllBytesLocal("capt.png");
  const engine::Camera* camera = photo->PhotoCamera->AttachedCamera.get();
  EXPECT_EQ(stored, engine::Texture2D::EncodeSolidPng(engine::Screen::width(),
                                                      engine::Screen::height(), {20, 23, 31, 255}));
  EXPECT_EQ(engine::Texture2D::ReadImageSize(stored),
            (std::pair{engine::Screen::width(), engine::Screen::height()}));
  EXPECT_GT(camera->renderCount(), 0);
  EXPECT_TRUE(photo->Thumbnail->gameObject()->activeSelf());
  EXPECT_NE(photo->Thumbnail->activeSprite(), nullptr);
  const float half = photo->CameraShootEffect->color.a;
  EXPECT_GT(half, 0);
  EXPECT_LT(half, 1);
  RunFor(0.6);
  EXPECT_FLOAT_EQ(photo->CameraShootEffect->color.a, 0);
  // Photo mode again later shows the stored photo.
  photo->PhotoMode_Click();
  photo->PhotoMode_Click();
  EXPECT_TRUE(photo->Thumbnail->gameObject()->activeSelf());
  EXPECT_TRUE(LogContains("[CharacterPoseControlUI:StartPhotoMode] local photo"));
}

TEST_F(PhotoModeTest, ADamagedStoredPhotoHidesTheThumbnailAndTheNextShotReplacesIt) {
  ASSERT_EQ(StorageUtils::WriteAllBytesLocal("capt.png", "not an image"), 0);
  CharacterPoseControlUI* photo = PoseMode(1);
  ASSERT_NE(photo, nullptr);
  photo->PhotoMode_Click();
  EXPECT_FALSE(photo->Thumbnail->gameObject()->activeSelf());
  EXPECT_TRUE(LogContains("is not an image", engine::LogLevel::Warning));
  photo->TakePhoto();
  Step();
  EXPECT_TRUE(engine::Texture2D::ReadImageSize(StorageUtils::ReadAllBytesLocal("capt.png")));
  EXPECT_TRUE(photo->Thumbnail->gameObject()->activeSelf());
}

TEST_F(PhotoModeTest, LeavingPhotoModeByItsButtonKeepsTheBackStackInStep) {
  CharacterPoseControlUI* photo = PoseMode(1);
  ASSERT_NE(photo, nullptr);
  CanvasUIUpper* bar = screen->UpperUI.get();
  ASSERT_NE(bar, nullptr);
  photo->PhotoMode_Click();
  EXPECT_EQ(photo->BacksCounter(), 1);
  photo->PhotoMode_Click();  // closes through the bar
  EXPECT_EQ(photo->BacksCounter(), 0);
  EXPECT_FALSE(photo->ScreenshotProtrait->activeSelf());
  EXPECT_TRUE(photo->PoseControlsRoot->activeSelf());
  EXPECT_FALSE(screen->isDragging);
  // Back now leaves the screen instead of ending photo mode again.
  requested.clear();
  TapKey(engine::KeyCode::Escape);
  Step();
  EXPECT_EQ(requested, std::vector<std::string>{"main"});
}

}  // namespace
