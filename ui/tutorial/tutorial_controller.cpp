/*
 * Walks a new player through eight numbered lessons, from the grip screen to changing cover, and
 * keeps the number reached in SavedData. ActivateTutorial reads that number and starts the
 * matching lesson, which shows its objects and then waits through a repeated check, a button press
 * or a routine. When the goal is met the lesson saves the next number, then starts the next
 * lesson, closes the tutorial or simply stops. Most lessons have two sets of objects, picked by
 * whether force touch is active. Update runs the press practice and the card slide, and hides the
 * canvas once the mission has ended.
 */
#include "ui/tutorial/tutorial_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/enemies/cobertura_enemy.h"
#include "combat/enemies/enemy_controller.h"
#include "combat/player/input/game_controls_ui.h"
#include "combat/player/input/touch_ios.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/cards/data_character.h"
#include "core/cards/data_perks.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "missions/runtime/mission_temp_data.h"
#include "platform/ik/ik_solver.h"
#include "services/analytics/ftue_metrics.h"
#include "services/analytics/metricas.h"
#include "ui/in_game_hud.h"
#include "ui/targetting_screen.h"

namespace {

// An empty reference is skipped, so a lesson still runs when one of its objects is not set.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* o = go.get()) o->SetActive(on);
}
void ShowAll(const TutorialController::Objects& list, bool on) {
  for (const auto& go : list) Show(go, on);
}
bool ForceTouch() {
  return Centinelas::ForceTouchActivated();
}
void Event(const char* name, int step) {
  Metricas::AddTutorialEvent(name, step);
}
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}
// The saved-data key of a perk's charge: id 4 gives "perkvalue4".
std::string PerkKey(int id) {
  return "perkvalue" + std::to_string(id);
}

}  // namespace

// The lookups come before ActivateTutorial because the lesson it starts reads these references at
// once. Any of them may come back null, which is why the lessons test each one before use.
void TutorialController::Start() {
  player = engine::FindObjectOfType<PlayerControl>();
  scene = IMission::Current();
  touchReader = engine::FindObjectOfType<TouchiOS>();
  controls = engine::FindObjectOfType<GameControlsUI>();
  hud = engine::FindObjectOfType<InGameHUD>();
  ActivateTutorial();
}

void TutorialController::OnPointerDown(engine::PointerEventData& e) {
  engine::Debug::Log("event:(" + std::to_string(e.delta.x) + ", " + std::to_string(e.delta.y) +
                     ")");
}

// Leaves the saved progress alone, so a lesson that ends here has to save its next number first,
// or the same lesson starts again next time.
void TutorialController::CloseTutorial() {
  engine::Destroy(gameObject());
}

void TutorialController::Progress(int value) {
  SavedData::SaveInt(kProgressKey, value);
}

void TutorialController::BlockTouches(bool block) {
  // While the group blocks raycasts the tutorial canvas takes the touches and the controls under
  // it get none. After GiveWay the result is false whatever is asked, so a late lesson step cannot
  // cover the result screen.
  if (engine::CanvasGroup* group = mastercanvas.get()) group->blocksRaycasts = block && !gaveWay_;
}

// Records in holdsPause_ whether the tutorial is the one holding the mission paused. After GiveWay
// the call does nothing, so a lesson still running can neither pause nor resume a finished
// mission.
void TutorialController::SetPaused(bool paused) {
  if (gaveWay_) return;
  if (IMission* s = scene.get()) s->setIsPaused(paused);
  holdsPause_ = paused;
}

bool TutorialController::MissionEnded() const {
  const IMission* s = scene.get();
  return s && s->estadoescena() == IMission::EstadosEscena::finalmision;
}

// The result screen shows under the canvas: a lesson that still waits (for a grenade, a perk
// button, a cover) must not keep the player from it.
void TutorialController::GiveWay() {
  // The pause has to be released before gaveWay_ is set, because SetPaused returns at once
  // afterwards and the mission would stay paused. A pause that the tutorial did not set is left as
  // it is.
  if (holdsPause_) SetPaused(false);
  gaveWay_ = true;
  if (engine::CanvasGroup* group = mastercanvas.get()) {
    group->alpha = 0;
    group->interactable = false;
    group->blocksRaycasts = false;
  }
}

// A missing control or image reads as 0, which stays below every threshold tested here, so a
// lesson keeps waiting instead of passing by mistake.
float TutorialController::ForceTouchFill() const {
  const GameControlsUI* c = controls.get();
  const engine::Image* fill = c ? c->slider_forceTouch_image.get() : nullptr;
  return fill ? fill->fillAmount() : 0;
}

void TutorialController::ShowOk(const Objects& ok, const Objects& hide, const Objects& okFT,
                                const Objects& hideFT) {
  // Objects are switched on before others are switched off, so one that sits in both lists ends up
  // hidden.
  const bool ft = ForceTouch();
  ShowAll(ft ? okFT : ok, true);
  ShowAll(ft ? hideFT : hide, false);
}

void TutorialController::MarkHead(EnemyController* enemy) {
  TargettingScreen* marks = TargettingScreen::_instance;
  if (enemy && enemy->Head && marks) marks->CreateTargetting(enemy->Head->gameObject());
}

void TutorialController::ActivateTutorial() {
  // The number is read from saved data on each call, so Progress must run before ActivateTutorial
  // or the same lesson starts over. With nothing saved it is 0, the grip screen; a value outside 0
  // to 7 closes the tutorial.
  IDTut = SavedData::LoadInt(kProgressKey, 0);
  switch (IDTut) {
    case 0:
      Grip();
      break;
    case 1:
      AimAtEnemy();
      break;
    case 2:
      Shoot();
      break;
    case 3:
      SniperMode();
      break;
    case 4:
      SniperShot();
      break;
    case 5:
      StartRoutine(&TutorialController::PerkCards);
      break;
    case 6:
      StartRoutine(&TutorialController::PerkAgainstGrenade);
      break;
    case 7:
      StartRoutine(&TutorialController::ChangeCover);
      break;
    default:
      CloseTutorial();
      break;
  }
}

// --- 0: the grip screen ----------------------------------------------------------------------

void TutorialController::Grip() {
  FTUEMetrics::AddTutorialGripShowStep();
  Show(tut0A_obj, true);
  const bool ft = ForceTouch();
  engine::Debug::Log(std::string("ForceTouch Activated:") + (ft ? "True" : "False"));
  Show(tu0A_ani_3dTouch, ft);
  Show(tu0A_ani_normal, !ft);
  // Hiding is repeated rather than done once, so controls that something else brings back
  // disappear again at the next check. It runs until PressTut0A cancels it.
  InvokeRepeating("HideControlsUI", 0, kCheckPeriod);
  if (GameControlsUI* c = controls.get()) c->EnableFireBtn(false);
}

void TutorialController::HideControlsUI() {
  if (PlayerControl* p = player.get()) {
    p->forceNotShowingCanvasPlayer = true;
    p->isShowingCanvasPlayer = false;
  }
  if (InGameHUD* h = hud.get())
    if (engine::CanvasGroup* group = h->ControlsUICanvasGroup.get()) {
      group->alpha = 0;
      group->interactable = false;
    }
  if (GameControlsUI* c = controls.get()) c->EnableFireBtn(false);
}

void TutorialController::PressTut0A() {
  // A second press is ignored: by then ActivateTutorial has loaded 1 into IDTut, and running this
  // again would put the saved progress back to 1.
  if (IDTut != 0) return;
  FTUEMetrics::AddTutorialGripEndStep();
  Show(tut0A_obj, false);
  BlockTouches(true);
  GameControlsUI* c = controls.get();
  if (c) c->EnableFireBtn(false);
  // The repeat must be cancelled when the flags below are restored; left running, its next tick
  // would hide the player's canvas again.
  CancelInvoke("HideControlsUI");
  Progress(1);
  if (PlayerControl* p = player.get()) {
    p->isShowingCanvasPlayer = true;
    p->forceNotShowingCanvasPlayer = false;
  }
  // The fire button stays off although the player's canvas is back, since the next lesson is about
  // aiming only. Without force touch, Shoot turns it on.
  if (c) c->EnableFireBtn(false);
  ActivateTutorial();
}

// --- 1: aiming at a soldier ------------------------------------------------------------------

void TutorialController::AimAtEnemy() {
  FTUEMetrics::AddTutorialShootShowStep();
  BlockTouches(true);
  const bool ft = ForceTouch();
  ShowAll(ft ? tut1_objs_3dt : tut1_objs, true);
  Event("target_tutorial", 1);
  // The first check waits 1.5 seconds, so a player who already has an enemy in the sights still
  // gets to see the instructions.
  InvokeRepeating("CheckTutorial_CenterEnemy", 1.5f, kCheckPeriod);
  aimedAtEnemy = false;
  if (InGameHUD* h = hud.get()) {
    if (engine::CanvasGroup* group = h->ObjetivesPanelCanvasGroup.get()) group->alpha = 0;
    h->ForceHideAllTxtBullets();
  }
  if (GameControlsUI* c = controls.get()) {
    c->EnableFireBtn(false);
    c->EnableBtnReload(false);
    if (ft) Show(c->slider_forceTouch_obj, false);
  }
  // With force touch, pressing the screen is what fires, so the reader is switched off for the
  // aiming lesson. ActivarTouch switches it on again in the next one.
  if (ft)
    if (TouchiOS* reader = touchReader.get()) reader->setEnabled(false);
  IMission* s = scene.get();
  if (!s || s->map_enemies_OleadaActual().empty()) return;
  const auto& wave = s->map_enemies_OleadaActual();
  // At most two soldiers are marked. A wave of one gives n = 1, which keeps the loops from reading
  // past its end.
  const size_t n = std::min<size_t>(2, wave.size());
  for (size_t i = 0; i < n; ++i)
    if (EnemyController* e = wave[i].get(); e && !e->isDead) e->hasTargetMark = true;
  for (size_t i = 0; i < n; ++i) MarkHead(wave[i].get());
}

void TutorialController::CheckTutorial_CenterEnemy() {
  const PlayerControl* p = player.get();
  if (!p || !p->hasTargetRed_enemy) return;
  // Cancelled first, so that the metrics and events of this step are sent once and not at every
  // further check.
  CancelInvoke("CheckTutorial_CenterEnemy");
  aimedAtEnemy = true;
  FTUEMetrics::AddTutorialShootAimStep();
  ShowOk(tut1_ok, tut1_hideonOK, tut1_ok_3dt, tut1_hideonOK_3dt);
  Event("target_tutorial", 2);
  // Saved before the two-second delay: a player who leaves while the confirmation is up comes back
  // to the shooting lesson, not to aiming.
  Progress(2);
  Invoke("ActivateTutorial", 2);
}

// --- 2: shooting -----------------------------------------------------------------------------

void TutorialController::Shoot() {
  BlockTouches(false);
  GameControlsUI* c = controls.get();
  // With force touch the player first practises the press itself, and the shooting part begins
  // only in pressContinueTouch. Without it the fire button comes on at once and the check for a
  // kill starts after 1.1 seconds.
  if (ForceTouch()) {
    SetText(countdowntext, "");
    Show(tut2_PreTOUCHobj, true);
    if (c) Show(c->slider_forceTouch_obj, true);
    Invoke("ActivarTouch", 1.5f);
  } else {
    ShowAll(tut2_objs, true);
    if (c) c->EnableFireBtn(true);
    InvokeRepeating("CheckTutorial_ShootEnemy", 1.1f, kCheckPeriod);
  }
  Event("move_screen_tutorial", 1);
  Event("move_screen_tutorial", 2);
  Event("shoot_tutorial", 1);
  shotEnemy = false;
  if (InGameHUD* h = hud.get()) {
    if (engine::CanvasGroup* group = h->ObjetivesPanelCanvasGroup.get()) group->alpha = 0;
    h->DisableForceHidetxtBullets();
  }
  if (c) c->EnableBtnReload(false);
}

void TutorialController::ActivarTouch() {
  if (TouchiOS* reader = touchReader.get()) {
    reader->setEnabled(true);
    // The pressure limit is lifted for the practice only; pressContinueTouch puts it back before
    // the real shooting starts.
    reader->DisableLimitePresion();
  }
  listenTouch = true;
}

void TutorialController::UpdatePressPractice() {
  // Update calls this every frame, but it does nothing until ActivarTouch sets listenTouch, and
  // nothing again once the practice is complete.
  if (!listenTouch || !touchfill_image || !controls) return;
  const float fill = ForceTouchFill();
  touchfill_image->setFillAmount(fill);
  // Only frames with the fill at 0.9 or more add to the time. The seconds left are rounded up, so
  // 1.3 seconds to go reads "2s". On the frame that reaches the total the label is cleared again
  // below, so no zero stays on screen.
  if (fill >= 0.9f) {
    countertimepress += engine::Time::deltaTime();
    const int left = static_cast<int>(std::ceil(kPressSeconds - countertimepress));
    SetText(countdowntext,
            LoadLanguage::gettext("Keep pressing for") + " " + std::to_string(left) + "s");
  } else {
    SetText(countdowntext, "");  // the time already pressed stays
  }
  // The finger hint goes away at 0.8, earlier than the time starts to count at 0.9: a fill of 0.85
  // hides the hint but does not move the countdown.
  Show(fingerpressimage, fill < 0.8f);
  if (countertimepress >= kPressSeconds) {
    SetText(countdowntext, "");
    listenTouch = false;
    EndPressPractice();
  }
}

void TutorialController::EndPressPractice() {
  // Runs once per tutorial object. A second pass would queue pressContinueTouch again and with it
  // a second repeating check.
  if (pressEnded_) return;
  pressEnded_ = true;
  SetText(countdowntext, "");
  Show(tut2_pre_ok, true);
  Show(tut2_pre_btnstart, true);
  Show(fingerpressimage, false);
  // The canvas takes the touches for the second in which the confirmation is up;
  // pressContinueTouch gives them back.
  BlockTouches(true);
  Invoke("pressContinueTouch", 1);
}

void TutorialController::pressContinueTouch() {
  Show(tut2_PreTOUCHobj, false);
  ShowAll(tut2_objs_3DTouch, true);
  InvokeRepeating("CheckTutorial_ShootEnemy", 1.1f, kCheckPeriod);
  shotEnemy = false;
  if (TouchiOS* reader = touchReader.get()) reader->EnableLimitePresion();
  BlockTouches(false);
}

// The goal depends on the input: with force touch a full press is enough, whether or not it hits,
// while otherwise an enemy of the current wave has to die.
void TutorialController::CheckTutorial_ShootEnemy() {
  const IMission* s = scene.get();
  const bool done =
      ForceTouch() ? ForceTouchFill() >= 1 : s && s->EnemiesDiedCounter_enOleadaActual() > 0;
  if (!done) return;
  CancelInvoke("CheckTutorial_ShootEnemy");
  shotEnemy = true;
  FTUEMetrics::AddTutorialShootKillStep();
  ShowOk(tut2_ok, tut2_hideonOK, tut2_ok_3DTouch, tut2_hideonOK_3DTouch);
  StartRoutine(&TutorialController::AfterShot);
}

engine::Routine<> TutorialController::AfterShot() {
  co_await engine::WaitSeconds(1);
  Event("shoot_tutorial", 2);
  // Progress goes to 3 without a call to ActivateTutorial, so the sniper lesson waits for the next
  // time a tutorial starts. The reminder that follows belongs to the version without force touch.
  Progress(3);
  if (ForceTouch()) co_return;
  Show(tut2_remember, true);
  co_await engine::WaitSeconds(6);
  check_tut2_remember = true;
  // The sniper lessons wait for a mission that teaches them.
}

// --- 3 and 4: the sniper scope and shot ------------------------------------------------------

void TutorialController::SniperMode() {
  BlockTouches(false);
  ShowAll(ForceTouch() ? tut3_objs_3DTouch : tut3_objs, true);
  FTUEMetrics::AddTutorialZoomShowStep();
  Event("sniper_tutorial", 1);
  InvokeRepeating("CheckTutorial_ModeSniper", 2.1f, kCheckPeriod);
  scopeEntered = false;
}

void TutorialController::CheckTutorial_ModeSniper() {
  const PlayerControl* p = player.get();
  // The lesson waits while istercerapersona is true and passes at the first check that finds it
  // false. The closing step follows 1.5 seconds later, so the confirmation can be read.
  if (!p || p->istercerapersona) return;
  CancelInvoke("CheckTutorial_ModeSniper");
  scopeEntered = true;
  ShowOk(tut3_ok, tut3_hideonOK, tut3_ok_3DTouch, tut3_hideonOK_3DTouch);
  Invoke("EndCheckTutorial_ModeSniper", 1.5f);
}

void TutorialController::EndCheckTutorial_ModeSniper() {
  FTUEMetrics::AddTutorialZoomEndStep();
  Event("sniper_tutorial", 2);
  Progress(4);
  ActivateTutorial();
}

void TutorialController::SniperShot() {
  BlockTouches(false);
  ShowAll(ForceTouch() ? tut4_objs_3DTouch : tut4_objs, true);
  if (IMission* s = scene.get()) {
    const auto& wave = s->map_enemies_OleadaActual();
    // The lesson marks the second soldier of the wave, so it needs at least two; with fewer, or
    // with that one dead, it goes on without a mark.
    if (wave.size() >= 2)
      if (EnemyController* second = wave[1].get(); second && !second->isDead) {
        second->hasTargetMark = true;
        MarkHead(second);
      }
  }
  Event("sniper_shoot_tutorial", 1);
  InvokeRepeating("CheckTutorial_ShootSniper", 2.1f, kCheckPeriod);
  sniperShot = false;
}

void TutorialController::CheckTutorial_ShootSniper() {
  const IMission* s = scene.get();
  // Kills made before the lesson count.
  const bool done =
      ForceTouch() ? ForceTouchFill() >= 1 : s && s->EnemiesDiedCounter_enMisionActual() > 0;
  if (!done) return;
  CancelInvoke("CheckTutorial_ShootSniper");
  sniperShot = true;
  ShowOk(tut4_ok, tut4_hideonOK, tut4_ok_3DTouch, tut4_hideonOK_3DTouch);
  Invoke("EndCheckTutorial_ShootSniper", 1.5f);
}

void TutorialController::EndCheckTutorial_ShootSniper() {
  Event("sniper_shoot_tutorial", 2);
  // Saves 5 and closes instead of going straight on, so the perk cards come up the next time a
  // tutorial starts.
  Progress(5);
  CloseTutorial();
}

// --- 5: the perk cards -----------------------------------------------------------------------

engine::Routine<> TutorialController::PerkCards() {
  BlockTouches(true);
  co_await engine::WaitSeconds(0.15f);
  // The slow-motion perks get the charge they need to be used, in memory.
  if (const DataPerks* perks = LoadCartas::myperks())
    for (const DataPerk& perk : perks->perkslist)
      if (perk.isPerkSlowMotion &&
          SavedData::LoadFloat(PerkKey(perk.id), 0) < perk.MinporcentajeToApply)
        SavedData::SaveFloat(PerkKey(perk.id), perk.MinporcentajeToApply);
  // Looked up after the wait, since the scene may have gone in the meantime, and not used again
  // after the next wait.
  IMission* s = scene.get();
  if (!s) co_return;
  s->ShowPerkCards();
  // The count is read after ShowPerkCards, which has to run first. With fewer than three cards the
  // progress stays at 5, so the lesson is tried again at a later start.
  if (s->perkCardCount() < 3) {  // nothing shown: the mission goes on, and so does the player
    BlockTouches(false);
    co_return;
  }
  ShowAll(tut5_objs, true);
  SetPaused(true);
  std::string character;
  if (const DataCharacters* all = LoadCartas::mycharacters(); all && player)
    for (const DataCharacter& c : all->characterslist)
      if (c.id == player->characterPlayerID) character = LoadLanguage::gettext(c.name);
  SetText(tut5_title,
          LoadLanguage::gettext("These PERKs are available for") + " " + character + ":");
  for (int i = 0; i < 3; ++i) {
    const IMission::PerkCardState card = s->perkCard(i);
    if (!card.perk) continue;
    const size_t k = static_cast<size_t>(i);
    if (k < perkcard_titles.size())
      SetText(perkcard_titles[k], LoadLanguage::gettext(card.perk->name));
    if (k < perkcard_descriptions.size())
      SetText(perkcard_descriptions[k], LoadLanguage::gettext(card.perk->description));
    if (k < perkcard_fills.size())
      if (engine::Image* fill = perkcard_fills[k].get())
        fill->setFillAmount(static_cast<float>(card.charge));
    // Perk ids start at 1 and the pictures at 0, so id 3 takes perks_images[2]. An id of 0 turns
    // into a huge unsigned index, which the bounds test below rejects.
    const size_t image = static_cast<size_t>(card.perk->id - 1);
    if (k < perkcard_images.size() && image < perks_images.size())
      if (engine::Image* picture = perkcard_images[k].get()) picture->sprite = perks_images[image];
  }
  Show(tut5_step1, true);
  FTUEMetrics::AddTutorialPerkShowStep();
  Event("perk_tutorial", 1);
  co_await PerkSteps();
}

// Spaces out the explanation: the second step appears after 2 seconds and the start button after
// 4.1, so the player cannot skip ahead before both have been up.
engine::Routine<> TutorialController::PerkSteps() {
  co_await engine::WaitSeconds(2);
  FTUEMetrics::AddTutorialPerkStep1();
  Show(tut5_step2, true);
  co_await engine::WaitSeconds(2);
  FTUEMetrics::AddTutorialPerkStep2();
  co_await engine::WaitSeconds(0.1f);
  FTUEMetrics::AddTutorialPerkStep3();
  Show(btn_start, true);
}

void TutorialController::PressTut5() {
  // A press during the slide is refused, because it would take the half-way positions as new
  // starting points and begin the move again.
  if (IDTut != 5 || movingCards) return;
  const engine::Transform* cards[] = {perkcard1tr.get(), perkcard2tr.get(), perkcard3tr.get()};
  for (size_t i = 0; i < 3; ++i)
    if (cards[i]) perkcardStart[i] = cards[i]->localPosition();
  moveCounter = 0;
  movingCards = true;
}

void TutorialController::EndCardMove() {
  movingCards = false;
  FTUEMetrics::AddTutorialPerkStart();
  Event("perk_tutorial", 2);
  Show(tut5_ok, true);
  Progress(6);
  // The pause ends before the next lesson starts, because that one needs a running fight to bring
  // a grenade.
  SetPaused(false);
  ActivateTutorial();
}

// --- 6: a perk against a grenade -------------------------------------------------------------

engine::Routine<> TutorialController::PerkAgainstGrenade() {
  // Saved at the start, unlike the other lessons: a player who leaves or dies before the grenade
  // comes goes on to the cover lesson and does not repeat this one.
  Progress(7);
  const bool ft = ForceTouch();
  GameControlsUI* c = controls.get();
  // Locks aiming through whichever input is in use: the aim button without force touch, the touch
  // reader with it.
  auto lockAim = [&](bool locked) {
    if (!ft) {
      if (engine::Button* aim = c ? c->btn_apuntar.get() : nullptr) aim->SetInteractable(!locked);
    } else if (TouchiOS* reader = touchReader.get()) {
      reader->setEnabled(!locked);
    }
  };
  lockAim(true);
  // The player fights on until the grenade comes (the soldiers that throw it are the ones he
  // stirs up); the perk buttons under the canvas then take the touch the lesson waits for.
  BlockTouches(false);
  IMission* s = scene.get();
  // Only soldiers whose cover already has a grenade chance of 0.9 or more are stirred up: 0.95 is
  // raised to 1, while 0.85 is left alone. They also shoot more often and hit for certain, which
  // pushes the player towards using a perk.
  if (s)
    for (const auto& ref : s->map_enemies_OleadaActual()) {
      EnemyController* e = ref.get();
      CoberturaEnemy* cover = e ? e->cover_Actual.get() : nullptr;
      if (!cover || cover->ProbabilityLaunchGrenades < 0.9f) continue;
      thrower = e;
      throwerCover = cover;
      e->probabilidad_damageToPlayer = 1;
      e->frecuencyShootMin = 0.25f;
      e->frecuencyShootMax = 0.5f;
      cover->ProbabilityLaunchGrenades = 1;
      cover->FrecuencyLaunchGrenades = 0.5f;
    }
  while (!(s = scene.get()) || s->grenadesActivas().empty()) co_await engine::NextFrame();
  Show(tut6_obj, true);
  // The short wait lets the grenade get on its way before the mission freezes around it.
  co_await engine::WaitSeconds(0.35f);
  SetPaused(true);
  lockAim(false);
  while ((s = scene.get()) && !s->isPerkApplied()) co_await engine::NextFrame();
  FTUEMetrics::AddTutorialPerkUse();
  SetPaused(false);
  Show(tut6_obj, false);
  Show(tut6B_obj, true);
  // The wait for the grenades to clear is also bounded by real time, so a grenade that stays in
  // the list cannot hold the lesson longer than kGrenadePhaseSeconds.
  const float noted = engine::Time::realtimeSinceStartup();
  while ((s = scene.get()) && !s->grenadesActivas().empty() &&
         engine::Time::realtimeSinceStartup() - noted < kGrenadePhaseSeconds) {
    if (CoberturaEnemy* cover = throwerCover.get()) cover->ProbabilityLaunchGrenades = 0;
    if (EnemyController* e = thrower.get()) e->probabilidad_damageToPlayer = 0.4f;
    co_await engine::NextFrame();
  }
  // Calms the thrower for the rest of the fight. These are fixed values, not the ones it had
  // before the lesson.
  if (EnemyController* e = thrower.get()) {
    if (CoberturaEnemy* cover = throwerCover.get()) cover->ProbabilityLaunchGrenades = 0;
    e->probabilidad_damageToPlayer = 0.4f;
    e->frecuencyShootMin = 0.75f;
    e->frecuencyShootMax = 1.75f;
  }
  Show(tut6_obj, false);
  CloseTutorial();
}

// --- 7: changing cover -----------------------------------------------------------------------

engine::Routine<> TutorialController::ChangeCover() {
  BlockTouches(false);
  if (engine::CanvasScaler* scaler = canvasscaler.get()) scaler->matchWidthOrHeight = 1;
  Event("changeCover_tutorial", 1);
  co_await engine::WaitSeconds(0.35f);
  while (!player || !player->CanMovingToLeftSpawn()) co_await engine::NextFrame();
  co_await engine::WaitSeconds(0.35f);
  Show(tut7_obj, true);
  // The pause comes only once the player is able to move left, so the lesson never freezes the
  // mission while the move it asks for is impossible.
  SetPaused(true);
  if (PlayerControl* p = player.get())
    if (AimIK* aim = p->aimIK.get()) aim->SetWeight(0);
  // The paused player shows no arrows of its own (they go while it aims, and a first cover
  // reached without a move never placed them): the lesson shows the cover-move arrows of the
  // player's cover, so that the move it waits for can be made.
  if (InGameHUD* h = hud.get()) {
    if (PlayerControl* p = player.get()) h->SetSpawnPointData(p->myspawnplayer.get());
    h->ShowMovementHUD();
  }
  while (!MissionTempData::ChangedCover) co_await engine::NextFrame();
  Show(tut7_obj, false);
  SetPaused(false);
  Event("changeCover_tutorial", 2);
  // Saved only after the cover has changed, so leaving earlier brings this lesson back.
  Progress(kComplete);
}

// --- every frame -----------------------------------------------------------------------------

void TutorialController::Update() {
  // Comes first, so that on the frame the mission ends the canvas is gone before the other steps
  // run; gaveWay_ keeps it to one call.
  if (!gaveWay_ && MissionEnded()) GiveWay();
  UpdatePressPractice();
  // Once the reminder has been up for 6 seconds it takes the transparency of the HUD controls, so
  // it fades in and out with them.
  if (check_tut2_remember)
    if (engine::GameObject* reminder = tut2_remember.get(); reminder && reminder->activeSelf())
      if (engine::CanvasGroup* group = tut2_remember_canvas.get())
        if (const InGameHUD* h = hud.get(); h && h->ControlsUICanvasGroup)
          group->alpha = h->ControlsUICanvasGroup->alpha;
  if (movingCards) {
    // Adding twice the frame time makes the slide last half a second, and the cap at 1 keeps a
    // long frame from carrying a card past its target. A card going from x = 100 to x = 300 stands
    // at 100 * 0.75 + 300 * 0.25 = 150 when the counter is 0.25.
    moveCounter = std::min(1.0f, moveCounter + 2 * engine::Time::deltaTime());
    engine::Transform* cards[] = {perkcard1tr.get(), perkcard2tr.get(), perkcard3tr.get()};
    const engine::Transform* refs[] = {perkcard1Ref.get(), perkcard2Ref.get(), perkcard3Ref.get()};
    for (size_t i = 0; i < 3; ++i)
      if (cards[i] && refs[i])
        cards[i]->setLocalPosition(perkcardStart[i] * (1 - moveCounter) +
                                   refs[i]->localPosition() * moveCounter);
    // Tested after the cards are placed, so they stand exactly on their targets when the lesson
    // ends.
    if (moveCounter >= 1) EndCardMove();
  }
}

// Every method name given to Invoke or InvokeRepeating above is also registered here. These names
// are plain strings that the compiler does not compare, so renaming such a method means changing
// both places.
void TutorialController::describe(engine::TypeBuilder<TutorialController>& t) {
  using T = TutorialController;
  t.field("mastercanvas", &T::mastercanvas)
      .field("canvasscaler", &T::canvasscaler)
      .field("tut0A_obj", &T::tut0A_obj)
      .field("tu0A_ani_normal", &T::tu0A_ani_normal)
      .field("tu0A_ani_3dTouch", &T::tu0A_ani_3dTouch)
      .field("tut1_objs", &T::tut1_objs)
      .field("tut1_ok", &T::tut1_ok)
      .field("tut1_hideonOK", &T::tut1_hideonOK)
      .field("tut1_objs_3dt", &T::tut1_objs_3dt)
      .field("tut1_ok_3dt", &T::tut1_ok_3dt)
      .field("tut1_hideonOK_3dt", &T::tut1_hideonOK_3dt)
      .field("tut2_objs", &T::tut2_objs)
      .field("tut2_ok", &T::tut2_ok)
      .field("tut2_hideonOK", &T::tut2_hideonOK)
      .field("tut2_objs_3DTouch", &T::tut2_objs_3DTouch)
      .field("tut2_ok_3DTouch", &T::tut2_ok_3DTouch)
      .field("tut2_hideonOK_3DTouch", &T::tut2_hideonOK_3DTouch)
      .field("tut3_objs", &T::tut3_objs)
      .field("tut3_ok", &T::tut3_ok)
      .field("tut3_hideonOK", &T::tut3_hideonOK)
      .field("tut3_objs_3DTouch", &T::tut3_objs_3DTouch)
      .field("tut3_ok_3DTouch", &T::tut3_ok_3DTouch)
      .field("tut3_hideonOK_3DTouch", &T::tut3_hideonOK_3DTouch)
      .field("tut4_objs", &T::tut4_objs)
      .field("tut4_ok", &T::tut4_ok)
      .field("tut4_hideonOK", &T::tut4_hideonOK)
      .field("tut4_objs_3DTouch", &T::tut4_objs_3DTouch)
      .field("tut4_ok_3DTouch", &T::tut4_ok_3DTouch)
      .field("tut4_hideonOK_3DTouch", &T::tut4_hideonOK_3DTouch)
      .field("touchfill_image", &T::touchfill_image)
      .field("countdowntext", &T::countdowntext)
      .field("fingerpressimage", &T::fingerpressimage)
      .field("tut2_PreTOUCHobj", &T::tut2_PreTOUCHobj)
      .field("tut2_pre_ok", &T::tut2_pre_ok)
      .field("tut2_pre_btnstart", &T::tut2_pre_btnstart)
      .field("tut2_remember", &T::tut2_remember)
      .field("tut2_remember_canvas", &T::tut2_remember_canvas)
      .field("tut5_objs", &T::tut5_objs)
      .field("tut5_ok", &T::tut5_ok)
      .field("tut5_step1", &T::tut5_step1)
      .field("tut5_step2", &T::tut5_step2)
      .field("btn_start", &T::btn_start)
      .field("tut5_title", &T::tut5_title)
      .field("perks_images", &T::perks_images)
      .field("perkcard_images", &T::perkcard_images)
      .field("perkcard_fills", &T::perkcard_fills)
      .field("perkcard_titles", &T::perkcard_titles)
      .field("perkcard_descriptions", &T::perkcard_descriptions)
      .field("perkcard1tr", &T::perkcard1tr)
      .field("perkcard2tr", &T::perkcard2tr)
      .field("perkcard3tr", &T::perkcard3tr)
      .field("perkcard1Ref", &T::perkcard1Ref)
      .field("perkcard2Ref", &T::perkcard2Ref)
      .field("perkcard3Ref", &T::perkcard3Ref)
      .field("tut6_obj", &T::tut6_obj)
      .field("tut6B_obj", &T::tut6B_obj)
      .field("tut7_obj", &T::tut7_obj)
      .method("ActivateTutorial", &T::ActivateTutorial)
      .method("PressTut0A", &T::PressTut0A)
      .method("PressTut5", &T::PressTut5)
      .method("CloseTutorial", &T::CloseTutorial)
      .method("HideControlsUI", &T::HideControlsUI)
      .method("CheckTutorial_CenterEnemy", &T::CheckTutorial_CenterEnemy)
      .method("ActivarTouch", &T::ActivarTouch)
      .method("pressContinueTouch", &T::pressContinueTouch)
      .method("CheckTutorial_ShootEnemy", &T::CheckTutorial_ShootEnemy)
      .method("CheckTutorial_ModeSniper", &T::CheckTutorial_ModeSniper)
      .method("EndCheckTutorial_ModeSniper", &T::EndCheckTutorial_ModeSniper)
      .method("CheckTutorial_ShootSniper", &T::CheckTutorial_ShootSniper)
      .method("EndCheckTutorial_ShootSniper", &T::EndCheckTutorial_ShootSniper);
}
ENGINE_TYPE(TutorialController);
