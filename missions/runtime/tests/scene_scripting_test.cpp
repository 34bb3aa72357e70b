// The level's scripting objects: the delay that stops in pause, showing and hiding, animations
// played once or always, hints repeated until the owner leaves, the cover point's camera swapped
// while held, the alarm-gated switch, civilians sent fleeing one after another, the point of no
// return, doors and their smart objects, sliding doors, the people-sensing door's cycle, the
// barrier's warning and blow, and the set pieces' timed sequences.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "combat/effects/combine_children.h"
#include "combat/effects/destruction_simple.h"
#include "combat/enemies/civilian_controller.h"
#include "combat/player/legacy/centinela_control.h"
#include "combat/player/spawn_player_values.h"
#include "core/centinelas.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "missions/runtime/scripting/activate_object_smart_object.h"
#include "missions/runtime/scripting/anim_explode_door_lab.h"
#include "missions/runtime/scripting/animation_break_air.h"
#include "missions/runtime/scripting/apertura_puertas.h"
#include "missions/runtime/scripting/apertura_puertas_trigger.h"
#include "missions/runtime/scripting/barrera_golpe.h"
#include "missions/runtime/scripting/camera_smart_object.h"
#include "missions/runtime/scripting/disable_on_alarm.h"
#include "missions/runtime/scripting/door.h"
#include "missions/runtime/scripting/enable_civilians_run_away.h"
#include "missions/runtime/scripting/kill_if_not_completed.h"
#include "missions/runtime/scripting/on_trigger_parent_null.h"
#include "missions/runtime/scripting/open_door_smart_object.h"
#include "missions/runtime/scripting/play_animation_so.h"
#include "missions/runtime/scripting/show_hide_objects.h"
#include "missions/runtime/scripting/show_hide_on_mission.h"
#include "missions/runtime/scripting/show_hint_message_so.h"
#include "missions/runtime/tests/mission_scene.h"

namespace {

using coverline::testing::ControllerTest;
using State = SceneController::EstadosEscena;

// A civilian that records when it is told to flee.
class FleeRecorder : public civilianController {
 public:
  std::vector<float> delays;
  // Records the delay and does not call the base method, so the civilian never really starts to
  // run. An empty list means that it was not told to flee.
  void Huir(float tiempotohuir) override { delays.push_back(tiempotohuir); }
};

// Runs at 50 frames a second, so a frame lasts 0.02 s and the times in these tests come out as
// whole numbers of frames.
class SceneScriptingTest : public ControllerTest {
 protected:
  SceneScriptingTest() : ControllerTest(true) {}
  void SetUp() override {
    ControllerTest::SetUp();
    SetFrameRate(50);
  }
  // Passing false for active lets a test fill in a component's links before it wakes. The test
  // then activates the object itself, as the ActivateObject and blown door tests do.
  engine::GameObject* Object(const std::string& name, bool active = true) {
    auto* go = engine::GameObject::Create(name);
    go->SetActive(active);
    return go;
  }
  // A legacy animation of the level door clip set, not playing.
  engine::Animation* DoorClip(engine::GameObject* door) {
    // The clip set needs a child to move. The chapter test at the end reads the rotation of a
    // child with this same name.
    auto* leaf = Object("Leaf")->transform();
    leaf->SetParent(door->transform(), false);
    auto* a = door->AddComponent<engine::Animation>();
    // Switched off so that isPlaying becomes true only when the code under test starts the clip.
    a->playAutomatically = false;
    EXPECT_TRUE(a->clips.Load("Animations/level_door"));
    return a;
  }
  // Reads the first state of the animation, as ClipSpeed does, so the clip set must already be
  // loaded and must not be empty.
  static float ClipTime(engine::Animation* a) { return a->states().front().time; }
  static float ClipSpeed(engine::Animation* a) { return a->states().front().speed; }
  // Rounds to the nearest frame, so a product that falls a hair short of a whole number does not
  // lose one. 0.45 s is 22.5 frames and becomes 23.
  void Seconds(double s) { Step(static_cast<int>(s * 50 + 0.5)); }
};

// --- the paused delay, through ShowHideObjects ---

struct DelayCase {
  const char* name;
  bool withController;
  float delay;
  double pausedFor;   // seconds of pause right after the arrival
  double shownAfter;  // seconds of unpaused play after which the change is made; < 0: never
};

class PausedDelayTest : public SceneScriptingTest,
                        public ::testing::WithParamInterface<DelayCase> {};

TEST_P(PausedDelayTest, CountsOnlyUnpausedPlay) {
  const DelayCase& c = GetParam();
  auto* shown = Object("shown");
  auto* hidden = Object("hidden", false);
  auto* so = Object("so")->AddComponent<ShowHideObjects>();
  so->objs_to_show = {shown};
  so->objs_to_hide = {hidden};
  if (c.withController) so->scenecontroller = controller;
  // Awake has already run once, when the component was added with empty lists. This second call
  // applies the starting state to the lists just filled: what will be shown is hidden, and what
  // will be hidden is shown.
  so->Awake();  // the level's links are set before it wakes
  EXPECT_FALSE(shown->activeSelf());
  EXPECT_TRUE(hidden->activeSelf());
  so->Delay = c.delay;
  so->Arrive(player->gameObject());
  if (c.pausedFor > 0) {
    controller->isPaused = true;
    // The 5 s pause is longer than the 2 s delay, so a countdown that ignored the pause would
    // already have made the change.
    Seconds(c.pausedFor);
    EXPECT_FALSE(shown->activeSelf());
    controller->isPaused = false;
  }
  // Without a controller there is no pause state to ask, and a positive delay then never ends. Ten
  // seconds is five times the delay of that case.
  if (c.shownAfter < 0) {
    Seconds(10);
    EXPECT_FALSE(shown->activeSelf());
    return;
  }
  // The case without a delay skips this check, because its change has no earlier moment to look
  // at. For a delay of 2 s the test looks at 1.8 s and again at 2.1 s.
  if (c.shownAfter > 0) {
    Seconds(c.shownAfter - 0.2);
    EXPECT_FALSE(shown->activeSelf());
  }
  Seconds(0.3);
  EXPECT_TRUE(shown->activeSelf());
  EXPECT_FALSE(hidden->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    ShowHideObjects, PausedDelayTest,
    ::testing::Values(DelayCase{"TwoSecondsAfterAFiveSecondPause", true, 2, 5, 2},
                      DelayCase{"NoControllerNeverEnds", false, 2, 0, -1},
                      DelayCase{"ZeroDelayWithoutControllerActsAtOnce", false, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneScriptingTest, ActivateObjectShowsOnArrivalAfterItsDelayAndHidesOnLeave) {
  auto* target = Object("target");
  // Created inactive so that the target, controller and delay are in place when it wakes. Waking
  // is what hides the target, as the check after the activation shows.
  auto* so = Object("so", false)->AddComponent<ActivateObjectSmartObject>();
  so->obj_to_activate = target;
  so->scenecontroller = controller;
  so->Delay = 1;
  so->gameObject()->SetActive(true);
  EXPECT_FALSE(target->activeSelf());
  so->Arrive(player->gameObject());
  Seconds(0.8);
  EXPECT_FALSE(target->activeSelf());
  Seconds(0.4);
  EXPECT_TRUE(target->activeSelf());
  // Leaving hides the target in the same call: no frame runs before the check, and the delay of
  // the arrival does not apply.
  so->Leave();
  EXPECT_FALSE(target->activeSelf());
}

TEST_F(SceneScriptingTest, PlayAnimationOncePlaysOnTheFirstArrivalOnly) {
  for (bool once : {true, false}) {
    auto* door = Object(once ? "once" : "always");
    engine::Animation* a = DoorClip(door);
    auto* so = door->AddComponent<PlayAnimationSO>();
    so->Anim = a;
    so->Clip = "Open";
    so->PlayOnce = once;
    int plays = 0;
    for (int i = 0; i < 3; ++i) {
      // Stopping the clip before each arrival makes isPlaying tell whether this arrival started
      // it, not an earlier one.
      a->Stop();
      so->Arrive(player->gameObject());
      plays += a->isPlaying() ? 1 : 0;
    }
    EXPECT_EQ(plays, once ? 1 : 3) << (once ? "PlayOnce" : "every arrival");
    // True in both modes: Played records that the clip has run and blocks another run only when
    // PlayOnce is set.
    EXPECT_TRUE(so->Played());
  }
}

TEST_F(SceneScriptingTest, RepeatedHintShowsEveryTimePlusFrequencyUntilTheOwnerLeaves) {
  auto* so = Object("hint")->AddComponent<ShowHintMessageSO>();
  so->Message = "hint_take_cover";
  so->Delay = 1;
  so->Time = 3;
  // The wait between two hints is Time plus Frequency, 3 + 2 = 5 s, counted from the moment a hint
  // appears. After the first at 1 s they come at 6 s and 11 s.
  so->Frequency = 2;
  so->Repeat = true;
  engine::Text* text = hud->panelUpperText.get();
  ASSERT_NE(text, nullptr);
  text->text = "";
  std::vector<double> shownAt;
  so->Arrive(player->gameObject());
  for (int frame = 1; frame <= 50 * 13; ++frame) {
    Step();
    if (!text->text.empty()) {
      shownAt.push_back(frame / 50.0);
      // Clearing the text as soon as it is seen makes each showing count once and lets the same
      // message be noticed again the next time.
      text->text = "";
    }
    if (frame == 50 * 12) so->Leave();
  }
  ASSERT_EQ(shownAt.size(), 3u);  // 1 s, 6 s, 11 s; none after the leave at 12 s
  EXPECT_NEAR(shownAt[0], 1, 0.05);
  EXPECT_NEAR(shownAt[1], 6, 0.05);
  EXPECT_NEAR(shownAt[2], 11, 0.05);
}

TEST_F(SceneScriptingTest, CameraSmartObjectHoldsTheCoverPointsCameraFromArrivalToLeave) {
  auto* cover = Object("cover_start")->AddComponent<SpawnPlayerValues>();
  cover->defaultOffsetPlayer = {1, 2, -10};
  cover->FoV = 18;
  auto* so = cover->gameObject()->AddComponent<CameraSmartObject>();
  so->OffsetPlayer = {0.5f, 1.5f, -6};
  so->FOV = 30;
  so->OffsetFOVAim = 4;
  Step();
  so->Arrive(player->gameObject());
  // The arrival writes the object's camera into the cover point as well as into the player: FOV
  // becomes both FoV and ZoomCam, OffsetFOVAim the zoom offset, and the z of the offset the
  // player's distance.
  EXPECT_EQ(cover->FoV, 30);
  EXPECT_EQ(player->ZoomCam, 30);
  EXPECT_EQ(player->ZoomCamOffset, 4);
  EXPECT_EQ(player->defaultOffsetPlayerZ, -6);
  EXPECT_EQ(so->Owner(), player->gameObject());
  // Leaving has to put back the values that the cover point had before the arrival, 18 and -10, in
  // the cover and in the player. Otherwise the next use of this cover would keep the borrowed
  // camera.
  so->Leave();
  EXPECT_EQ(cover->FoV, 18);
  EXPECT_EQ(cover->defaultOffsetPlayer.z, -10);
  EXPECT_EQ(player->ZoomCam, 18);
  EXPECT_EQ(player->defaultOffsetPlayerZ, -10);
  EXPECT_EQ(so->Owner(), nullptr);

  // An owner without a PlayerControl is reported as an error, and the cover point's camera must
  // stay as it was restored.
  so->Arrive(Object("not a player"));
  EXPECT_TRUE(LogContains("No player associated", engine::LogLevel::Error));
  EXPECT_EQ(cover->FoV, 18);
}

TEST_F(SceneScriptingTest, DisableOnAlarmActsOnlyOnceThePlayerIsDetected) {
  for (State s : {State::normal, State::alerta, State::detectado}) {
    // Each state gets a new target and a new gate, because a target made unavailable in one pass
    // would spoil the next.
    auto* target = Object("target")->AddComponent<ShowHideObjects>();
    auto* so = Object("gate")->AddComponent<DisableOnAlarm>();
    so->SOToDisable = target;
    controller->estadoescena = s;
    so->Arrive(player->gameObject());
    EXPECT_EQ(target->IsAvailable(), s != State::detectado) << static_cast<int>(s);
  }
}

TEST_F(SceneScriptingTest, CiviliansFleeOneAfterAnotherAndTheDeadAreSkipped) {
  std::vector<FleeRecorder*> civilians;
  for (const char* name : {"civ_a", "civ_b", "civ_c", "civ_d"}) {
    auto* c = Object(name)->AddComponent<FleeRecorder>();
    // Starts as false so that the test can see the arrival set it on the living and leave it on
    // the dead.
    c->puedeHuir = false;
    controller->map_civilians.emplace_back(c);
    civilians.push_back(c);
  }
  civilians[1]->isDead = true;
  auto* so = Object("panic")->AddComponent<EnableCiviliansRunAway>();
  so->SC = controller;
  // The last name matches no civilian in the controller's list and must be passed over without
  // disturbing the others.
  so->CivilianNames = {"civ_a", "civ_b", "civ_c", "civ_d", "nobody"};
  so->Arrive(player->gameObject());
  EXPECT_EQ(civilians[0]->delays, std::vector<float>({1}));
  EXPECT_TRUE(civilians[1]->delays.empty());
  EXPECT_FALSE(civilians[1]->puedeHuir);
  // The dead civ_b does not use up a turn: civ_c gets 2 s and civ_d gets 3 s, not 3 and 4.
  EXPECT_EQ(civilians[2]->delays, std::vector<float>({2}));
  EXPECT_EQ(civilians[3]->delays, std::vector<float>({3}));
  EXPECT_TRUE(civilians[3]->puedeHuir);

  // With the switch turned round, the same object takes the permission to flee away again from
  // every civilian it names.
  so->EnableRunAway = false;
  so->Use();
  for (FleeRecorder* c : civilians) EXPECT_FALSE(c->puedeHuir) << c->gameObject()->name();
}

TEST_F(SceneScriptingTest, KillIfNotCompletedKillsThePlayerUnlessTheMainObjectiveIsMet) {
  LoadObjectives("mission_test", {{MissionObjetiveTypes::ENEMIES_KILLED, 1}});
  auto* so = Object("no_return")->AddComponent<KillIfNotCompleted>();
  so->SceneController = controller;
  so->OriginDamage = PlayerControl::origenDamage::destruible;
  player->isAiming = false;  // hiding behind its cover
  // The harmless arrival comes first. It shows that a met objective spares the player and that the
  // object is not used up by it, since the second arrival still kills.
  controller->objetives.front()->setAccomplished(true);
  so->Arrive(player->gameObject());
  EXPECT_GT(player->actual_life, 0);
  controller->objetives.front()->setAccomplished(false);
  so->Arrive(player->gameObject());
  EXPECT_LE(player->actual_life, 0);
  // The cause of death is the one set on the object, not a fixed value.
  EXPECT_EQ(player->lastOrigenDamage, PlayerControl::origenDamage::destruible);
}

// --- doors ---

TEST_F(SceneScriptingTest, DoorOpensAndClosesOnceEachWay) {
  auto* go = Object("door");
  engine::Animation* a = DoorClip(go);
  auto* door = go->AddComponent<Door>();
  door->AperturaAnimation = a;
  door->mycombineChildren = Object("combined")->AddComponent<CombineChildren>();
  Step(2);
  EXPECT_FALSE(door->mycombineChildren->IsCombined());  // taken apart a frame after its start

  // The door is already closed, so this call must not start the clip.
  door->CloseDoor();
  EXPECT_FALSE(a->isPlaying());
  door->OpenDoor();
  EXPECT_TRUE(door->Open);
  // Opening plays the clip forwards from its beginning. Closing plays the same clip backwards, at
  // speed -1 and from its full length, so no second clip is needed.
  EXPECT_EQ(ClipSpeed(a), 1);
  EXPECT_EQ(ClipTime(a), 0);
  // Stopped by hand so that a second OpenDoor on an open door can be seen to do nothing.
  a->Stop();
  door->OpenDoor();
  EXPECT_FALSE(a->isPlaying());
  door->CloseDoor();
  EXPECT_FALSE(door->Open);
  EXPECT_EQ(ClipSpeed(a), -1);
  EXPECT_FLOAT_EQ(ClipTime(a), a->states().front().length());
}

TEST_F(SceneScriptingTest, DestroyedSwitchOpensItsDoorsAndWorksTheAvailableSmartObjects) {
  auto* go = Object("door");
  auto* door = go->AddComponent<Door>();
  door->AperturaAnimation = DoorClip(go);
  auto* available = Object("available")->AddComponent<OpenDoorSmartObject>();
  auto* unavailable = Object("unavailable")->AddComponent<OpenDoorSmartObject>();
  auto* second = Object("second door")->AddComponent<Door>();
  available->Door = second;
  unavailable->Door = second;
  unavailable->setIsAvailable(false);
  auto* sw = Object("switch")->AddComponent<DestructibleSwitch>();
  sw->DoorsToOpen = {door};
  // An unavailable smart object is skipped, so the second door stays shut although the switch's
  // own door opens.
  sw->UseSOs = {unavailable};
  sw->OnSwitchDestroyed();
  EXPECT_TRUE(door->Open);
  EXPECT_FALSE(second->Open);
  // An empty entry is reported with its index and must not end the loop, because the available
  // object behind it still has to open the second door. The first door is already open by now and
  // is simply asked again.
  sw->UseSOs = {engine::Ref<SmartObject>(), engine::Ref<SmartObject>(available)};
  sw->OnSwitchDestroyed();
  EXPECT_TRUE(second->Open);
  EXPECT_TRUE(LogContains("smart objects of 'switch': entry 0 is empty, skipped at the destruction",
                          engine::LogLevel::Error));
}

TEST_F(SceneScriptingTest, DoorSmartObjectClosesForSpeedZeroOrBelowAndGivesUpOnceDetected) {
  // The sign of Speed picks the direction, and zero counts as closing. The doors in this loop have
  // no animation, so the Open flag alone has to change.
  for (float speed : {-1.0f, 0.0f}) {
    auto* door = Object("door")->AddComponent<Door>();
    door->Open = true;
    auto* so = Object("so")->AddComponent<OpenDoorSmartObject>();
    so->Door = door;
    so->Speed = speed;
    so->Arrive(player->gameObject());
    EXPECT_FALSE(door->Open) << speed;
  }
  auto* door = Object("door")->AddComponent<Door>();
  auto* so = Object("so")->AddComponent<OpenDoorSmartObject>();
  so->Door = door;
  so->combined = Object("combined")->AddComponent<CombineChildren>();
  so->CheckAlarm = true;
  so->Delay = 1;
  so->Arrive(player->gameObject());
  // The combined mesh is taken apart in the arrival itself, before the delay has run, so this
  // holds even if the door is never opened.
  EXPECT_FALSE(so->combined->IsCombined());
  // The alarm is raised after the arrival but within the 1 s delay. With CheckAlarm set, the state
  // must be looked at again when the delay ends, not only when the player arrives.
  controller->estadoescena = State::detectado;
  Seconds(1.5);
  EXPECT_FALSE(door->Open);
}

TEST_F(SceneScriptingTest, SlidingDoorsStartAfterTheirDelayOfUnpausedPlayAndStopAtTheEasedEnd) {
  auto* go = Object("gate");
  auto* left = Object("left")->transform();
  auto* right = Object("right")->transform();
  right->setPosition({2, 0, 0});
  auto* doors = go->AddComponent<AperturaPuertas>();
  doors->puertaL = left;
  doors->puertaR = right;
  Step();
  controller->isPaused = true;
  // Three seconds of pause are longer than the delay and must not count. After the pause the doors
  // are still idle at 1.4 s and active at 1.6 s of play.
  Seconds(3);
  EXPECT_FALSE(doors->IsActivo());
  controller->isPaused = false;
  Seconds(1.4);
  EXPECT_FALSE(doors->IsActivo());
  Seconds(0.2);
  EXPECT_TRUE(doors->IsActivo());
  Seconds(3);
  ASSERT_TRUE(doors->IsOpened());
  // The overshooting ease reaches 1 before its end: the leaves stop there, at their offsets.
  EXPECT_NEAR(left->position().x, 6, 0.4);
  // The offset is applied to each leaf's own starting place and in opposite directions: the left
  // goes from 0 to about 6, the right from 2 to about -4. The tolerance of 0.4 covers the step of
  // the frame in which the ease passes 1.
  EXPECT_NEAR(right->position().x, 2 - 6, 0.4);
  const float stoppedAt = left->position().x;
  Seconds(1);
  EXPECT_EQ(left->position().x, stoppedAt);

  auto* animated = Object("animated gate");
  auto* clipDoors = animated->AddComponent<AperturaPuertas>();
  // With an animation linked, the clip replaces the sliding: the doors count as opened while the
  // leaves themselves stay at the origin.
  clipDoors->AperturaAnimation = DoorClip(animated);
  clipDoors->puertaL = Object("l")->transform();
  clipDoors->puertaR = Object("r")->transform();
  Seconds(2);
  EXPECT_TRUE(clipDoors->IsOpened());
  EXPECT_TRUE(clipDoors->AperturaAnimation->isPlaying());
  EXPECT_EQ(clipDoors->puertaL->position(), engine::Vector3(0, 0, 0));
}

TEST_F(SceneScriptingTest, PeopleSensingDoorCyclesStaysOpenForPeopleAndStopsAtTheEnd) {
  constexpr int kPeople = 9;
  auto* go = Object("lab door");
  auto* door = go->AddComponent<AperturaPuertasTrigger>();
  door->AperturaAnimation = DoorClip(go);
  // The door looks for people by layer. The person is put on layer 9 and the crate is not, so the
  // two colliders stand for a visitor and for anything else.
  door->TriggerLayers = engine::LayerMask::FromLayers({kPeople});
  auto* person = Object("person");
  person->setLayer(kPeople);
  auto* personCol = person->AddComponent<engine::BoxCollider>();
  auto* crate = Object("crate");
  auto* crateCol = crate->AddComponent<engine::BoxCollider>();
  Seconds(1.1);  // active at 0.5 s, first opening 0.5 s later
  ASSERT_TRUE(door->IsActivo());
  EXPECT_TRUE(door->isOpened);
  int changes = 0;
  bool was = door->isOpened;
  // Compares the state after every single frame, so no opening or closing is missed. Nobody is
  // near the door, so the changes come from its own timer.
  for (int i = 0; i < 50 * 20; ++i) {
    Step();
    if (door->isOpened != was) ++changes;
    was = door->isOpened;
  }
  EXPECT_GE(changes, 6);  // open 2-4.5 s, closed 1-2.5 s, on its own

  while (!door->isOpened) Step();
  door->OnTriggerEnter(personCol);  // already open: nothing
  // Staying in the trigger is what marks someone as inside; the 8 s that follow are well beyond
  // the longest open time of 4.5 s.
  door->OnTriggerStay(personCol);
  EXPECT_TRUE(door->PeopleInside);
  Seconds(8);
  EXPECT_TRUE(door->isOpened);  // never closes on someone
  // The crate is not on the people layer, yet its exit clears the flag. The door keeps standing
  // open at that moment, because closing on exit does check the layer.
  door->OnTriggerExit(crateCol);
  EXPECT_FALSE(door->PeopleInside);  // any leaver clears it
  EXPECT_TRUE(door->isOpened);       // but only people close it

  controller->estadoescena = State::prefinal;
  // Leaves time for a cycle already under way to finish, since the door may end either open or
  // closed. The 10 s after that exceed the longest wait of the cycle, so a door still running
  // would change.
  Seconds(6);
  const bool frozen = door->isOpened;
  Seconds(10);
  EXPECT_EQ(door->isOpened, frozen);
}

TEST_F(SceneScriptingTest, BarrierWarnsOnceAndStrikesOnlyAFiringPlayerWithinItsReach) {
  MissionTempData::tiempojuego = 10;
  auto* cover = Object("cover_start")->AddComponent<SpawnPlayerValues>();
  engine::GameObject* bags = Object("sandbags");
  bags->AddComponent<engine::BoxCollider>();
  auto* sandbags = bags->AddComponent<DestructionSimple>();
  sandbags->initialDamage = sandbags->actualDamage = 400;
  // Ties the sandbags to the cover and the cover to the player, so that a blow on the hiding
  // player has something to land on.
  cover->objs_destruibles = {sandbags};
  player->myspawnplayer = cover;
  auto* so = Object("barrier")->AddComponent<barreraGolpe>();
  so->myscenecontroller = controller;
  so->transform()->setPosition({0, 0, 30});
  Step();
  EXPECT_FALSE(so->HasWarned());
  // The barrier stands at z 30, so this is 20 units away: near enough for the warning, too far for
  // the blow. At z 27 the distance is 3, which is within reach.
  player->transform()->setPosition({0, 0, 10});
  Step();
  EXPECT_TRUE(so->HasWarned());
  EXPECT_EQ(hud->panelCentralText->text, "DUCK AND COVER!");
  // Emptied so that a second warning would show up as new text.
  hud->panelCentralText->text = "";
  player->transform()->setPosition({0, 0, 27});
  Step(5);
  EXPECT_FALSE(so->HasStruck());               // within reach but not firing
  EXPECT_EQ(hud->panelCentralText->text, "");  // warned once only
  player->isfiring = true;
  Step();
  EXPECT_TRUE(so->HasStruck());
  // The blow takes 100 from the cover, from 400 to 300. The player keeps firing within reach for
  // the five frames that follow, so a second blow would bring it to 200.
  EXPECT_EQ(sandbags->actualDamage, 300);  // the hiding player's cover takes the blow
  EXPECT_EQ(hud->panelCentralText->text, "PLAYER DAMAGED!");
  Step(5);
  EXPECT_EQ(sandbags->actualDamage, 300);  // never again
}

// --- set pieces ---

TEST_F(SceneScriptingTest, BlownDoorSequenceRunsOnGameTime) {
  // Created inactive because the sequence starts when the object is activated, and the doors and
  // effects must be linked by then.
  auto* lab = Object("lab", false)->AddComponent<AnimExplodeDoorLab>();
  lab->puerta_original = Object("door");
  lab->puerta_destroyed = Object("broken", false);
  lab->explosionfx = Object("fx", false);
  // The empty entry in the middle must be skipped without keeping the effect after it from being
  // shown.
  lab->Posteffects = {Object("smoke", false), nullptr, Object("sparks", false)};
  lab->gameObject()->SetActive(true);
  // In frames of 0.02 s the checks fall at 0.46, 0.56, 0.66 and 0.96 s. The explosion appears
  // between the first two, the doors are swapped by the third, and the late effects are on by the
  // last. The order matters: the blast covers the exchange of the doors.
  Seconds(0.45);
  EXPECT_FALSE(lab->explosionfx->activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(lab->explosionfx->activeSelf());
  EXPECT_TRUE(lab->puerta_original->activeSelf());
  Seconds(0.1);
  EXPECT_FALSE(lab->puerta_original->activeSelf());
  EXPECT_TRUE(lab->puerta_destroyed->activeSelf());
  Seconds(0.3);
  EXPECT_TRUE(lab->Posteffects[0]->activeSelf());
  EXPECT_TRUE(lab->Posteffects[2]->activeSelf());
}

TEST_F(SceneScriptingTest, BreakingPropShakesThenFliesAndIsGone) {
  auto* prop = Object("antenna")->AddComponent<AnimationBreakAir>();
  // Three phases of 1 s each: waiting, shaking, flying. The checks at 0.9, 1.4 and 2.2 s fall
  // inside them in turn.
  prop->vibrationTimeDelay = 1;
  prop->vibrationTimeTotal = 1;
  prop->FlyingTimeTotal = 1;
  prop->transform()->setPosition({0, 5, 0});
  Step();
  prop->Activar();
  Seconds(0.9);
  EXPECT_EQ(prop->transform()->position(), engine::Vector3(0, 5, 0));
  Seconds(0.5);
  // While shaking, the prop has to stay within 0.2 of where it stood.
  EXPECT_LT((prop->transform()->position() - engine::Vector3(0, 5, 0)).magnitude(), 0.2f);
  Seconds(0.8);
  ASSERT_TRUE(prop->IsFlying());
  EXPECT_GT(prop->transform()->position().x, 0.5f);
  controller->isPaused = true;
  // The flight has run for about 0.2 s here. The pause must hold the prop in place, and the same
  // flight then goes on to its end, after which both the object and the component are switched
  // off.
  const engine::Vector3 held = prop->transform()->position();
  Seconds(1);
  EXPECT_EQ(prop->transform()->position(), held);
  controller->isPaused = false;
  Seconds(1);
  EXPECT_FALSE(prop->gameObject()->activeSelf());
  EXPECT_FALSE(prop->enabled());
}

TEST_F(SceneScriptingTest, ShowHideManagerHidesWhatListsTheCoverPointAndShowsTheRest) {
  auto* start = Object("cover_start")->AddComponent<SpawnPlayerValues>();
  auto* market = Object("cover_market")->AddComponent<SpawnPlayerValues>();
  auto* stall = Object("stall")->AddComponent<ShowHideOnMission>();
  stall->HideOnSpawnPlayer = {market};
  auto* truck = Object("truck", true)->AddComponent<ShowHideOnMission>();
  truck->HideOnSpawnPlayer = {start};
  // The manager has gathered both objects after its first frame, without being given them by hand.
  auto* manager = Object("manager")->AddComponent<ShowHideOnMissionManager>();
  Step();
  ASSERT_EQ(manager->ObjectsList.size(), 2u);
  // The routine gets the manager as an argument, so any behaviour can run it, here the player. The
  // objects change when its 0.5 s are over, hence the checks at 0.4 and 0.6 s.
  player->StartRoutine(ShowHideOnMissionManager::ActionHideObject(manager, market, 0.5f));
  Seconds(0.4);
  EXPECT_TRUE(stall->gameObject()->activeSelf());
  Seconds(0.2);
  EXPECT_FALSE(stall->gameObject()->activeSelf());
  EXPECT_TRUE(truck->gameObject()->activeSelf());
  // Neither object lists this cover point, so both must be shown, including the stall hidden a
  // moment ago. Arriving somewhere new thus undoes the previous hiding.
  auto* nowhere = Object("cover_roof")->AddComponent<SpawnPlayerValues>();
  player->StartRoutine(ShowHideOnMissionManager::ActionHideObject(manager, nowhere, 0));
  Step();
  EXPECT_TRUE(stall->gameObject()->activeSelf());
  EXPECT_TRUE(truck->gameObject()->activeSelf());
}

TEST_F(SceneScriptingTest, TriggerFreesObjectsOfItsLayersFromTheirParents) {
  auto* trigger = Object("release")->AddComponent<OnTriggerParentNull>();
  trigger->TriggerLayers = engine::LayerMask::FromLayers({8});
  auto* carrier = Object("carrier");
  auto* rider = Object("rider");
  auto* crate = Object("crate");
  // Both start under the same carrier and both enter the trigger, so the layer is the only
  // difference: the rider on layer 8 is freed and the crate stays attached.
  for (auto* go : {rider, crate}) go->transform()->SetParent(carrier->transform(), false);
  rider->setLayer(8);
  trigger->OnTriggerEnter(rider->AddComponent<engine::BoxCollider>());
  trigger->OnTriggerEnter(crate->AddComponent<engine::BoxCollider>());
  EXPECT_EQ(rider->transform()->parent(), nullptr);
  EXPECT_EQ(crate->transform()->parent(), carrier->transform());
}

}  // namespace

namespace {

using ChapterSetPiecesTest = coverline::testing::EngineTest;

// The market of chapter 1: the player's arrival at cover_market opens the gate (unless the scene
// has detected it) and lights the stall, in the level a player of mission_1 runs through.
TEST_F(ChapterSetPiecesTest, ArrivingAtTheMarketOpensItsGateAndLightsTheStall) {
  // Chosen before the scene loads, so that the chapter starts with this mission.
  Centinelas::mission_load = "mission_1";
  ASSERT_TRUE(engine::SceneManager::LoadSceneNow("chapter1"));
  RunFor(1.0);
  SceneController* scene = SceneController::_instance;
  ASSERT_NE(scene, nullptr);
  PlayerControl* p = scene->myplayercontrol.get();
  ASSERT_NE(p, nullptr);
  engine::GameObject* root = engine::GameObject::Find("MarketSetPieces");
  ASSERT_NE(root, nullptr);
  // Searches below the set piece root and gives null for an unknown name. It also has to find
  // inactive pieces, since the stall lights are still switched off when they are looked up.
  auto piece = [&](const char* name) {
    engine::Transform* t = root->transform()->Find(name);
    return t ? t->gameObject() : nullptr;
  };
  engine::GameObject* gate = piece("market_gate");
  engine::GameObject* lights = piece("market_stall_lights");
  ASSERT_NE(gate, nullptr);
  ASSERT_NE(lights, nullptr);
  Door* door = gate->GetComponent<Door>();
  ASSERT_NE(door, nullptr);
  EXPECT_FALSE(door->Open);
  EXPECT_FALSE(lights->activeSelf());
  // The route is checked from its start: moving forward leads to cover_market only from this cover
  // point.
  ASSERT_EQ(p->myspawnplayer->gameObject()->name(), "cover_start");
  scene->isPaused = false;
  p->nextSpawnFront();
  // Waits up to 10 s at 60 frames a second and ends as soon as the gate opens, so the test does
  // not depend on how long the run takes.
  for (int i = 0; i < 60 * 10 && !door->Open; ++i) Step();
  EXPECT_EQ(p->myspawnplayer->gameObject()->name(), "cover_market");
  EXPECT_TRUE(door->Open);
  RunFor(1.0);
  EXPECT_TRUE(lights->activeSelf());
  EXPECT_FALSE(piece("market_shutters")->activeSelf());
  // The clip may already have ended after this second, so a leaf turned past 90 degrees is
  // accepted as well as a clip that is still playing.
  EXPECT_TRUE(gate->GetComponent<engine::Animation>()->isPlaying() ||
              gate->transform()->Find("Leaf")->localEulerAngles().y > 90);

  // The sentry by the market has raised its rifle at its cover point by now.
  engine::GameObject* sentry = engine::GameObject::Find("sentry_market");
  ASSERT_NE(sentry, nullptr);
  auto* control = sentry->GetComponent<CentinelaControl>();
  ASSERT_NE(control, nullptr);
  // The sentry holds its own cover point, separate from the one that the player has just reached.
  EXPECT_EQ(control->ActualSpawnPlayer->gameObject()->name(), "cover_start_right");
  EXPECT_TRUE(sentry->GetComponent<engine::Animator>()->GetBool("shooting_up"));
}

}  // namespace
