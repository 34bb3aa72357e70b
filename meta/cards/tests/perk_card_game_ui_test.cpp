// The in-mission perk button on its own widgets beside a mission controller: its charge and
// count, the use measured in unpaused real time, the cooldown, the grenade launch, and the close
// handlers of a reward screen and an offer.

#include <string>

#include <gtest/gtest.h>

#include "combat/effects/projectile.h"
#include "combat/player/player_control.h"
#include "core/cards/data_perks.h"
#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "meta/cards/btn_cancel_perk_mission.h"
#include "meta/cards/perk_card_game_ui.h"
#include "meta/cards/perk_factor.h"
#include "meta/cards/perk_projectile.h"
#include "missions/runtime/scene_controller.h"
#include "tests/support/engine_fixture.h"

namespace {

using Colors = Centinelas::enumcolores;

// Builds one button by hand, without a scene or template, so each test knows the starting value of
// its widgets. Tests change `perk` first and then hand its address to UpdateInfo, which fills the
// widgets; ActivateCard starts a use, and Step or RunFor moves time on. The perk is a member of
// the fixture, so that address stays valid for the whole test body.
class PerkCardGameUITest : public coverline::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    controller = engine::GameObject::Create("SceneController")->AddComponent<SceneController>();
    // The controller gets a frame before its fields are set below, so nothing it does in that
    // frame can overwrite the player or the mission flag.
    Step();
    player = engine::GameObject::Create("Player")->AddComponent<PlayerControl>();
    controller->myplayercontrol = player;
    controller->isplayingmision = true;
    engine::GameObject* root = engine::GameObject::Create("PerkCard");
    card = root->AddComponent<PerkCardGameUI>();
    card->myscenecontroller = controller;
    card->mycanvasgroup = root->AddComponent<engine::CanvasGroup>();
    card->NumPerkCards = Child(root, "Count")->AddComponent<engine::Text>();
    card->time_left_text = Child(root, "TimeLeft")->AddComponent<engine::Text>();
    // The object to hide is the one that carries the text, so a check of its active flag tells
    // whether the remaining time is on screen.
    card->timeleftobj = card->time_left_text->gameObject();
    card->image_valuefill = Child(root, "Fill")->AddComponent<engine::Image>();
    card->cooldown_image = Child(root, "Cooldown")->AddComponent<engine::Image>();
    // Starts hidden, so a test that finds it active knows that the end of a use turned it on.
    card->cooldown_image->gameObject()->SetActive(false);
    card->buttonActivate = Child(root, "Activate");
    card->buttonGrenade = Child(root, "Grenade");
    card->posMin = Child(root, "PosMin")->transform();
    card->posMax = Child(root, "PosMax")->transform();
    card->lineMin = Child(root, "LineMin")->transform();
    // The two ends lie 100 apart, from -40 to 60, which makes the expected marker position easy to
    // work out: a minimum of 0.5 gives -40 + 0.5 * 100 = 10.
    card->posMin->setLocalPosition({-40, 0, 0});
    card->posMax->setLocalPosition({60, 0, 0});
    // The id also picks the saved charge: with id 2 the reward test stores its value under
    // "perkvalue2".
    perk.id = 2;
    perk.name = "DAMAGE";
    perk.sufijo = " dmg";
    perk.MinporcentajeToApply = 0.5f;
    perk.tiempoConsumo = 5;
    // No frame has run since the card was added, so its first one already finds its widgets,
    // markers and controller in place.
    Step();
  }
  static engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    return go;
  }
  std::string Count() const { return card->NumPerkCards->text; }
  std::string Left() const { return card->time_left_text->text; }

  SceneController* controller = nullptr;
  PlayerControl* player = nullptr;
  PerkCardGameUI* card = nullptr;
  DataPerk perk;
};

TEST_F(PerkCardGameUITest, TheFillShowsTheChargeItsPercentageAndTheMinimumMarker) {
  struct Case {
    float charge;
    const char* count;
    Colors color;
    int alpha;
    const char* percent;
  };
  // The count is the whole part of the charge, so 0.4 and 0.5 both give "x0". The colour depends
  // on the minimum of 0.5 instead: 0.4 is below it and turns red, while exactly 0.5 already counts
  // as usable. The percentage is the full charge times 100, followed by the perk's suffix.
  const Case cases[] = {
      {2.0f, "x2", Colors::blanco, 225, "200% dmg"},
      {0.4f, "x0", Colors::rojo, 200, "40% dmg"},
      {0.5f, "x0", Colors::blanco, 225, "50% dmg"},
  };
  for (const Case& c : cases) {
    card->UpdateInfo(&perk, c.charge, 1);
    EXPECT_EQ(Count(), c.count) << c.charge;
    EXPECT_EQ(card->NumPerkCards->color, Centinelas::palette(c.color, c.alpha)) << c.charge;
    EXPECT_EQ(Left(), c.percent) << c.charge;
    // The bar stops at full: a charge of 2.0 fills it to 1 while the text still says 200%.
    EXPECT_FLOAT_EQ(card->image_valuefill->fillAmount(), std::min(1.0f, c.charge));
  }
  // Half-way between the bar's ends for a minimum of 0.5.
  EXPECT_FLOAT_EQ(card->lineMin->localPosition().x, 10);
  // The third argument of UpdateInfo is kept as the button's index in the controller's list.
  EXPECT_EQ(card->indexactive_perkcardUIlist, 1);
}

// The time is 5 seconds and the charge 3, so one use lasts 5 * 3 = 15 seconds.
TEST_F(PerkCardGameUITest, AnInstantKillPerkLastsItsTimeTimesItsCharge) {
  perk.isPerkInstantKill = true;
  card->UpdateInfo(&perk, 3, 0);
  EXPECT_FLOAT_EQ(card->tiempoConsumoTotal, 15);
}

TEST_F(PerkCardGameUITest, AUseCountsUnpausedRealTimeAndEmptiesTheBarFromFull) {
  card->UpdateInfo(&perk, 2, 0);
  card->ActivateCard();
  EXPECT_TRUE(controller->isPerkApplied);
  // Starting a use takes one whole charge at once, from 2 to 1, and not when the use ends.
  EXPECT_EQ(Count(), "x1");
  EXPECT_EQ(card->NumPerkCards->color, Centinelas::palette(Colors::negro));
  RunFor(1);
  // One second of five is a consumed share of 0.2, so the bar stands at 1 - 0.2 = 0.8. It measures
  // this use and not the charge that is left, which is 1. The tolerance covers the length of a
  // frame.
  EXPECT_NEAR(card->porcentagePerkConsumedTime, 0.2f, 0.02f);
  EXPECT_NEAR(card->image_valuefill->fillAmount(), 0.8f, 0.02f);
  EXPECT_EQ(Left(), "4s");
  // Two seconds pass while paused, and neither the text nor the share may move. If they counted,
  // the text would be down to 2s.
  controller->isPaused = true;
  RunFor(2);
  EXPECT_EQ(Left(), "4s");
  EXPECT_NEAR(card->porcentagePerkConsumedTime, 0.2f, 0.02f);
  controller->isPaused = false;
  // With the first second this makes 5.1 unpaused seconds, just past the 5 of the perk. The two
  // paused seconds are not part of the sum.
  RunFor(4.1);
  EXPECT_TRUE(card->isPerkConsumedTime);
  EXPECT_FALSE(card->timeleftobj->activeSelf());
  // The button is still disabled although a charge is left, because the cooldown starts when the
  // use ends.
  EXPECT_TRUE(card->isDisabled);
}

TEST_F(PerkCardGameUITest, WithChargeLeftTheCooldownTakesSixtyUnpausedStepsThenTheButtonIsBack) {
  card->UpdateInfo(&perk, 2, 0);
  card->ActivateCard();
  // The use takes 5 seconds, so about 0.2 seconds of cooldown have already run when the next lines
  // look at it.
  RunFor(5.2);
  ASSERT_TRUE(card->isPerkConsumedTime);
  EXPECT_TRUE(card->cooldown_image->gameObject()->activeSelf());
  // About 7.7 seconds into the cooldown the image is half filled, which fits a total of about 15
  // seconds. The tolerance of 0.05 is wider than one of sixty steps, about 0.017.
  RunFor(7.5);
  EXPECT_NEAR(card->cooldown_image->fillAmount(), 0.5f, 0.05f);
  controller->isPaused = true;
  RunFor(3);
  EXPECT_NEAR(card->cooldown_image->fillAmount(), 0.5f, 0.05f);
  controller->isPaused = false;
  // Brings the unpaused cooldown to about 15.7 seconds, past its end. Had the three paused seconds
  // counted, the half-way check above would have failed.
  RunFor(8);
  EXPECT_FALSE(card->cooldown_image->gameObject()->activeSelf());
  EXPECT_FALSE(card->isPressed);
  EXPECT_FALSE(card->isDisabled);
  // White again because the remaining charge of 1 is above the perk's minimum of 0.5.
  EXPECT_EQ(card->NumPerkCards->color, Centinelas::palette(Colors::blanco, 225));
  // The alpha is read a little over a second after the cooldown's end, which leaves time for a
  // gradual return to full.
  RunFor(1.1);
  EXPECT_FLOAT_EQ(card->mycanvasgroup->alpha, 1);
}

TEST_F(PerkCardGameUITest, TheLastChargeStaysGreyedOutAfterItsUse) {
  card->UpdateInfo(&perk, 1, 0);
  card->ActivateCard();
  // Five seconds of use and another 1.5 for the button to dim. With no charge left the cooldown
  // image stays hidden, so nothing brings the button back.
  RunFor(6.5);
  EXPECT_TRUE(card->isDisabled);
  EXPECT_FALSE(card->cooldown_image->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(card->mycanvasgroup->alpha, PerkCardGameUI::kDimmedAlpha);
  card->ActivateCard();  // ignored: empty, pressed and greyed out
  EXPECT_EQ(Count(), "x0");
}

// With a total time of zero, elapsed over total has no usable value, so the consumed share is
// expected to be exactly 1. Even such a perk waits for the pause to end: three paused frames leave
// it running, and the next unpaused one finishes it.
TEST_F(PerkCardGameUITest, APerkWithoutConsumptionTimeEndsOnItsFirstUnpausedFrame) {
  perk.tiempoConsumo = 0;
  card->UpdateInfo(&perk, 2, 0);
  controller->isPaused = true;
  card->ActivateCard();
  Step(3);
  EXPECT_FALSE(card->isPerkConsumedTime);
  controller->isPaused = false;
  Step();
  EXPECT_TRUE(card->isPerkConsumedTime);
  EXPECT_FLOAT_EQ(card->porcentagePerkConsumedTime, 1);
  EXPECT_EQ(Left(), "0s");
}

TEST_F(PerkCardGameUITest, TheGrenadeLaunchNeedsAValidTarget) {
  perk.id = 5;
  perk.isPerkGrenade = true;
  card->UpdateInfo(&perk, 1, 0);
  card->ActivateCard();
  // Without a valid target the ordinary button is hidden and the grenade button does not appear,
  // so neither is on screen. Pressing launch in that state must not use up the perk.
  player->grenade_istargetok = false;
  card->ActivateLaunchGrenade();
  EXPECT_FALSE(card->buttonActivate->activeSelf());
  EXPECT_FALSE(card->buttonGrenade->activeSelf());
  card->PressLaunchGrenade();
  Step();
  EXPECT_FALSE(card->isPerkConsumedTime);
  player->grenade_istargetok = true;
  card->ActivateLaunchGrenade();
  EXPECT_TRUE(card->buttonGrenade->activeSelf());
  card->PressLaunchGrenade();
  // A single frame after the press the perk is consumed, long before its 5 seconds are over, so
  // the launch ends the use and not the clock.
  Step();
  EXPECT_TRUE(card->isPerkConsumedTime);
  // Swaps the two buttons back, also after the grenade has been launched.
  card->DeactivateLaunchGrenade();
  EXPECT_TRUE(card->buttonActivate->activeSelf());
  EXPECT_FALSE(card->buttonGrenade->activeSelf());
}

TEST_F(PerkCardGameUITest, AnOfferClosedAfterItsPurchaseAnswerLeavesThePauseAlone) {
  struct Case {
    const char* name;
    bool answerFirst;
    bool pausedAfterSecond;
  };
  const Case cases[] = {{"answer, then close", true, true}, {"close, then answer", false, false}};
  for (const Case& c : cases) {
    // Every case gets a new button, since the outcome depends on which handler this button saw
    // first. No frame runs in this test, so the button needs just its controller and none of its
    // widgets.
    PerkCardGameUI* button = engine::GameObject::Create(c.name)->AddComponent<PerkCardGameUI>();
    button->myscenecontroller = controller;
    controller->isPaused = true;
    if (c.answerFirst)
      button->OnPurchaseCallBack(false);
    else
      button->OnCloseOfferPack();
    EXPECT_FALSE(controller->isPaused) << c.name;
    // Stands for a pause that begins after the first handler has ended the earlier one. The
    // handlers then differ: a close that follows the answer leaves this pause alone, while an
    // answer that follows the close ends it.
    controller->isPaused = true;
    if (c.answerFirst)
      button->OnCloseOfferPack();
    else
      button->OnPurchaseCallBack(true);
    EXPECT_EQ(controller->isPaused, c.pausedAfterSecond) << c.name;
  }
}

TEST_F(PerkCardGameUITest, AClosedRewardScreenEndsThePauseAndRereadsTheCharges) {
  card->UpdateInfo(&perk, 0, 0);
  // The card goes in at position 0, the index given to UpdateInfo above.
  controller->perkcardUIlist.emplace_back(card);
  // The value must be saved before the close handler runs, as that is when the charge is read
  // again. The button was filled with 0, so a 3 can have come from the saved data alone.
  SavedData::SaveFloat("perkvalue2", 3);
  controller->isPaused = true;
  card->OnCloseRecompensa();
  EXPECT_FALSE(controller->isPaused);
  EXPECT_FLOAT_EQ(card->valorPerk, 3);
  EXPECT_EQ(Count(), "x3");
}

TEST_F(PerkCardGameUITest, AProjectileShowsItsPerkEffectOnlyWhileTheDamageIsRaised) {
  for (const float factor : {1.0f, 1.5f}) {
    // Set before the frame below, in which the effect is shown or left hidden. A factor of exactly
    // 1 means no raise, so the effect stays off.
    PerkFactor::PerkFactorDamage = factor;
    engine::GameObject* shot = engine::GameObject::Create("Projectile");
    auto* perkEffect = shot->AddComponent<PerkProjectile>();
    perkEffect->myprojectile = shot->AddComponent<Projectile>();
    perkEffect->specialeffect = Child(shot, "Effect");
    perkEffect->specialeffect->SetActive(false);
    Step();
    EXPECT_EQ(perkEffect->specialeffect->activeSelf(), factor > 1) << factor;
  }
  // The factor is static and would otherwise stay at 1.5 for the tests that follow in the same
  // process.
  PerkFactor::ResetPerkValues();
}

TEST_F(PerkCardGameUITest, TheOffsetSlidesTheButtonOutByTwoHundredInASecondAndBack) {
  const engine::Vector3 rest = card->transform()->localPosition();
  card->isOffsetPos = true;
  // At 200 a second, 1.1 seconds would reach 220 if nothing stopped the slide, so this also checks
  // that it ends at 200. The way back is checked against the stored rest position in the same
  // manner.
  RunFor(1.1);
  EXPECT_NEAR(card->transform()->localPosition().x, rest.x + 200, 0.01f);
  card->isOffsetPos = false;
  RunFor(1.1);
  EXPECT_NEAR(card->transform()->localPosition().x, rest.x, 0.01f);
}

TEST_F(PerkCardGameUITest, TheCancelButtonOnlyShowsItsAnimationInAMission) {
  auto* cancel = engine::GameObject::Create("Cancel")->AddComponent<btnCancelPerkMission>();
  cancel->animationcancel = Child(cancel->gameObject(), "Animation");
  cancel->animationcancel->SetActive(false);
  card->UpdateInfo(&perk, 2, 0);
  card->ActivateCard();
  // The perk is already running at this point, and the press does not end it: the controller's
  // flag stays set.
  cancel->PressCancelPerkmission();
  EXPECT_TRUE(cancel->animationcancel->activeSelf());
  EXPECT_TRUE(controller->isPerkApplied);  // the perk runs on
}

}  // namespace
