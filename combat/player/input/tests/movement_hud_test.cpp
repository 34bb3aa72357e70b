// The movement arrows: which arrows a cover point shows for the player's side-move locks (each
// lock open and closed, a missing link, a lock closing while the player stays), where they sit,
// the HUD shown only with an arrow, a tap starting the cover move only through an open lock, and
// a tap reaching an arrow through the HUD camera.

#include <array>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "combat/player/input/button_3d_spawn_move.h"
#include "combat/player/input/movement_hud.h"
#include "combat/player/player_control.h"
#include "combat/player/spawn_player_values.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "tests/support/engine_fixture.h"

namespace {

using Dir = Button3DSpawnMove::SpawnDirection;

// Every test starts with a cover linked to four neighbours, a player, and a HUD whose four arrows
// and camera hang under it. The usual order is OpenLocks, then SetSpawn(cover_), which places the
// arrows from the locks and links as they stand at that moment. The HUD sits 1000 units below the
// covers, so arrow positions are checked in local space.
class MovementHudTest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    player_ = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
    cover_ = Cover("cover", {0, 0, 0});
    cover_->nextSpawnPlayerFwd = Cover("fwd", {0, 0, 5});
    cover_->nextSpawnPlayerBack = Cover("back", {0, 0, -5});
    cover_->nextSpawnPlayerLeft = Cover("left", {-4, 0, 0});
    cover_->nextSpawnPlayerRight = Cover("right", {4, 0, 0});

    auto* hudObject = engine::GameObject::Create("MovementHUD");
    hudObject->transform()->setPosition({0, -1000, 0});
    auto* cam = engine::GameObject::Create("HudCamera");
    cam->transform()->SetParent(hudObject->transform(), false);
    cam->transform()->setLocalPosition({0, 0, -3});
    // Slots are filled by direction number, not by the order of this list, so LEFT standing before
    // RIGHT here does no harm. The array does rely on the four numbers being 0 to 3.
    for (Dir d : {Dir::FWD, Dir::BACK, Dir::LEFT, Dir::RIGHT}) {
      auto* arrow = engine::GameObject::Create(std::string("Arrow") + Name(d));
      arrow->transform()->SetParent(hudObject->transform(), false);
      // The box gives a tap something to hit. Arrows stand 0.5 from the HUD's centre, so boxes 0.2
      // wide stay clear of each other.
      arrow->AddComponent<engine::BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
      arrows_[size_t(d)] = arrow->AddComponent<Button3DSpawnMove>();
      arrows_[size_t(d)]->Direction = d;
      // Starting hidden means that an arrow reported by Shown was switched on by the HUD and is
      // not left over from creation.
      arrow->SetActive(false);
    }
    hud_ = hudObject->AddComponent<MovementHUD>();
    hud_->Fwd = arrows_[size_t(Dir::FWD)];
    hud_->Back = arrows_[size_t(Dir::BACK)];
    hud_->Left = arrows_[size_t(Dir::LEFT)];
    hud_->Right = arrows_[size_t(Dir::RIGHT)];
    hud_->Ref = cover_->transform();
    hud_->HudCamera = cam->AddComponent<engine::Camera>();
    hud_->SetPlayer(player_);
    Step();
  }
  static const char* Name(Dir d) {
    switch (d) {
      case Dir::FWD:
        return "Fwd";
      case Dir::BACK:
        return "Back";
      case Dir::LEFT:
        return "Left";
      case Dir::RIGHT:
        return "Right";
    }
    return "?";
  }
  SpawnPlayerValues* Cover(const std::string& name, engine::Vector3 at) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->setPosition(at);
    return go->AddComponent<SpawnPlayerValues>();
  }
  // The arguments run forward, back, left, right, while LockCase::open is ordered by direction
  // number with right before left. Index a LockCase with Dir instead of passing its entries in
  // sequence.
  void OpenLocks(bool fwd, bool back, bool left, bool right) {
    player_->CanMovingToFwdSpawn(fwd);
    player_->CanMovingToBackSpawn(back);
    player_->CanMovingToLeftSpawn(left);
    player_->CanMovingToRightSpawn(right);
  }
  // Reads the arrow's own flag, which still tells the arrow's state when the HUD object above it
  // is inactive.
  bool Shown(Dir d) const { return arrows_[size_t(d)]->gameObject()->activeSelf(); }

  PlayerControl* player_ = nullptr;
  SpawnPlayerValues* cover_ = nullptr;
  MovementHUD* hud_ = nullptr;
  std::array<Button3DSpawnMove*, 4> arrows_{};
};

// The name also ends up in the test's name, so it may hold only letters, digits and underscores
// and must differ from the other cases.
struct LockCase {
  const char* name;
  std::array<bool, 4> open;  // FWD, BACK, RIGHT, LEFT (the direction numbers)
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LockCase; without it a failure would print the case as raw bytes.
void PrintTo(const LockCase& c, std::ostream* os) {
  *os << c.name;
}

// MovementHudTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MovementHudLockTest : public MovementHudTest,
                            public ::testing::WithParamInterface<LockCase> {};

// No frame runs between SetSpawn and the checks, so the arrows have to be shown and placed inside
// that call.
TEST_P(MovementHudLockTest, AnArrowShowsOnlyWhileItsLockIsOpen) {
  const LockCase& c = GetParam();
  OpenLocks(c.open[size_t(Dir::FWD)], c.open[size_t(Dir::BACK)], c.open[size_t(Dir::LEFT)],
            c.open[size_t(Dir::RIGHT)]);
  hud_->SetSpawn(cover_);
  bool any = false;
  // Indexed by direction number, so right is entry 2 and left is entry 3. Only the direction to
  // the neighbour counts, not its distance: the right cover at x = 4 gives x = 0.5, and the
  // forward cover at z = 5 gives z = 0.5.
  const std::array<engine::Vector3, 4> places = {
      engine::Vector3(0, 0, 0.5f), engine::Vector3(0, 0, -0.5f), engine::Vector3(0.5f, 0, 0),
      engine::Vector3(-0.5f, 0, 0)};
  for (Dir d : {Dir::FWD, Dir::BACK, Dir::LEFT, Dir::RIGHT}) {
    bool open = c.open[size_t(d)];
    any = any || open;
    EXPECT_EQ(Shown(d), open) << Name(d);
    // A closed arrow's position is not checked, since nothing depends on where a hidden arrow
    // sits.
    if (open) {
      engine::Vector3 at = arrows_[size_t(d)]->transform()->localPosition();
      EXPECT_LT(engine::Vector3::Distance(at, places[size_t(d)]), 1e-5f) << Name(d) << " at " << at;
    }
  }
  // The active flag has to be right after SetSpawn already; the HUD object's own state is compared
  // only after ShowHUD.
  EXPECT_EQ(hud_->active, any);
  hud_->ShowHUD();
  EXPECT_EQ(hud_->gameObject()->activeSelf(), any);
}

INSTANTIATE_TEST_SUITE_P(Locks, MovementHudLockTest,
                         ::testing::Values(LockCase{"AllClosed", {false, false, false, false}},
                                           LockCase{"FwdOpen", {true, false, false, false}},
                                           LockCase{"BackOpen", {false, true, false, false}},
                                           LockCase{"RightOpen", {false, false, true, false}},
                                           LockCase{"LeftOpen", {false, false, false, true}},
                                           LockCase{"AllOpen", {true, true, true, true}}),
                         [](const ::testing::TestParamInfo<LockCase>& info) {
                           // Replaces the numeric suffix, so one case reads
                           // Locks/MovementHudLockTest.AnArrowShowsOnlyWhileItsLockIsOpen/FwdOpen.
                           return std::string(info.param.name);
                         });

// With every lock open, only the missing link can explain the hidden arrow. The link is cleared
// before SetSpawn, and the forward arrow serves as the control.
TEST_F(MovementHudTest, AMissingLinkHidesItsArrowWhateverItsLock) {
  OpenLocks(true, true, true, true);
  cover_->nextSpawnPlayerBack = nullptr;
  hud_->SetSpawn(cover_);
  EXPECT_FALSE(Shown(Dir::BACK));
  EXPECT_EQ(arrows_[size_t(Dir::BACK)]->SP.get(), nullptr);
  EXPECT_TRUE(Shown(Dir::FWD));
  EXPECT_EQ(arrows_[size_t(Dir::FWD)]->SP.get(), cover_->nextSpawnPlayerFwd.get());
}

TEST_F(MovementHudTest, ALockChangingAtTheCoverShowsOrHidesItsArrow) {
  OpenLocks(false, false, true, true);
  hud_->SetSpawn(cover_);
  ASSERT_TRUE(Shown(Dir::LEFT));
  player_->CanMovingToLeftSpawn(false);
  player_->CanMovingToFwdSpawn(true);
  // Lock changes reach the arrows on the next frame, with no new SetSpawn.
  Step();
  EXPECT_FALSE(Shown(Dir::LEFT));
  EXPECT_TRUE(Shown(Dir::FWD));
  EXPECT_TRUE(Shown(Dir::RIGHT));
  // A HUD hidden without arrows shows once a lock has opened meanwhile.
  OpenLocks(false, false, false, false);
  hud_->ShowHUD();
  ASSERT_FALSE(hud_->gameObject()->activeSelf());
  player_->CanMovingToBackSpawn(true);
  // No Step comes before this call. The HUD object is inactive and gets no updates, so ShowHUD
  // itself has to read the locks again and refresh the arrows.
  hud_->ShowHUD();
  EXPECT_TRUE(hud_->gameObject()->activeSelf());
  EXPECT_TRUE(Shown(Dir::BACK));
  // The right arrow must be on screen before the move begins, so that the final check shows it was
  // left alone.
  OpenLocks(true, false, true, true);
  Step();
  // While the player runs to a cover the arrows are left as they are.
  player_->isMovingBetweenSpawns = true;
  player_->CanMovingToRightSpawn(false);
  Step();
  EXPECT_TRUE(Shown(Dir::RIGHT));
}

// A tap starts the arrow's cover move only while its lock is open and no move runs; the arrow
// is shown in every case (its lock closing or a move starting after it was placed).
struct TapCase {
  const char* name;
  Dir direction;
  // When false, all four locks close after SetSpawn has placed the arrows, not only the tapped
  // one.
  bool lockOpenAtTap;
  bool moving;
  // The expected outcome: the player's cover becomes the arrow's SP.
  bool moves;
};

void PrintTo(const TapCase& c, std::ostream* os) {
  *os << c.name;
}

class MovementHudTapTest : public MovementHudTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MovementHudTapTest, ATapMovesOnlyThroughAnOpenLock) {
  const TapCase& c = GetParam();
  player_->myspawnplayer = cover_;
  OpenLocks(true, true, true, true);
  hud_->SetSpawn(cover_);
  Button3DSpawnMove* arrow = arrows_[size_t(c.direction)];
  ASSERT_TRUE(arrow->gameObject()->activeSelf());
  // With no Step after this the arrow stays on screen, so the tap itself has to check the lock.
  if (!c.lockOpenAtTap) OpenLocks(false, false, false, false);
  player_->isMovingBetweenSpawns = c.moving;
  engine::PointerEventData e;
  arrow->OnPointerDown(e);
  arrow->OnPointerUp(e);
  // The release clears the press even when the move is refused.
  EXPECT_FALSE(arrow->wasDown);
  SpawnPlayerValues* expected = c.moves ? arrow->SP.get() : cover_;
  EXPECT_EQ(player_->myspawnplayer.get(), expected);
  // A refused tap must leave the flag as it was: AlreadyMoving ends with it true although the
  // cover stays cover_, and FwdClosed ends with it false.
  EXPECT_EQ(player_->isMovingBetweenSpawns, c.moves || c.moving);
}

INSTANTIATE_TEST_SUITE_P(Taps, MovementHudTapTest,
                         ::testing::Values(TapCase{"FwdOpen", Dir::FWD, true, false, true},
                                           TapCase{"BackOpen", Dir::BACK, true, false, true},
                                           TapCase{"LeftOpen", Dir::LEFT, true, false, true},
                                           TapCase{"RightOpen", Dir::RIGHT, true, false, true},
                                           TapCase{"FwdClosed", Dir::FWD, false, false, false},
                                           TapCase{"BackClosed", Dir::BACK, false, false, false},
                                           TapCase{"LeftClosed", Dir::LEFT, false, false, false},
                                           TapCase{"RightClosed", Dir::RIGHT, false, false, false},
                                           TapCase{"AlreadyMoving", Dir::LEFT, true, true, false}),
                         [](const ::testing::TestParamInfo<TapCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(MovementHudTest, APressWithoutItsReleaseOnTheArrowDoesNotMove) {
  player_->myspawnplayer = cover_;
  OpenLocks(true, true, true, true);
  hud_->SetSpawn(cover_);
  engine::PointerEventData e;
  // A release with no press before it. The lock is open and the arrow shown, so only the missing
  // press can keep the player at cover_.
  arrows_[size_t(Dir::FWD)]->OnPointerUp(e);
  EXPECT_EQ(player_->myspawnplayer.get(), cover_);
}

// Unlike the tests that call the pointer handlers directly, this one goes the whole way from a
// screen touch through the HUD camera to the arrow. Only the right arrow is shown, so no other
// arrow can take the tap.
TEST_F(MovementHudTest, ATapOnAShownArrowReachesItThroughTheHudCamera) {
  player_->myspawnplayer = cover_;
  OpenLocks(false, false, false, true);
  hud_->SetSpawn(cover_);
  Step(2);
  Button3DSpawnMove* arrow = arrows_[size_t(Dir::RIGHT)];
  engine::Vector3 screen = hud_->HudCamera->WorldToScreenPoint(arrow->transform()->position());
  TouchBegin(0, screen.x, screen.y);
  // The press and the release each need a frame of their own to be delivered, which lets wasDown
  // be seen between them.
  Step();
  EXPECT_TRUE(arrow->wasDown);
  TouchEnd(0);
  Step();
  // The text holds the object name that SetUp builds from "Arrow" and Name(d), so a change there
  // breaks this check. The count of one also rules out a release handled twice.
  EXPECT_EQ(CountLog("ArrowRight up!"), 1u);
  EXPECT_FALSE(arrow->wasDown);
  EXPECT_EQ(player_->myspawnplayer.get(), cover_->nextSpawnPlayerRight.get());
}

}  // namespace
