/*
 * Turns a player's saved experiment groups into tuning values, some kept in the saved store and
 * some in Centinelas. The numbered A/B entry points read the group through ABGroup and pass it to
 * a shared apply function, so several of them have the same effect. The A/B/C/D side takes its
 * group from the saved store or from the caller, then runs the chapter step and the video step.
 */
#include "services/analytics/ab_testing_utils.h"

#include <string>

#include "core/centinelas.h"
#include "core/saved_data.h"
#include "engine/log/debug.h"
#include "missions/definitions/data_chapters.h"

namespace {

constexpr int kChangedGroup = 2;

// A missing key reads as 0, so for an unassigned player the entry points below change nothing and
// only log.
int ABGroup() {
  return SavedData::LoadInt("abtest", 0);
}

// Whatever is stored already wins: a "ctsm" of 3 survives a later call that asks for 1.
void SaveWhenAbsent(const char* key, int value) {
  if (!SavedData::HasData(key)) SavedData::SaveInt(key, value);
}

}  // namespace

void ABTestingUtils::ApplyABTest_111_CombatLevel() {
  apply_abtestforaditionalLevelCombat(ABGroup());
}
void ABTestingUtils::ApplyABTest_127_CombatLevel() {
  apply_abtestforaditionalLevelCombat(ABGroup());
}
void ABTestingUtils::ApplyABTest_130_CombatLevel() {
  apply_abtestforaditionalLevelCombat(ABGroup());
}
void ABTestingUtils::ApplyABTest_114_FaturedHero() {
  apply_abtestforCratePrizes(ABGroup());
}
void ABTestingUtils::ApplyABTest_110_prizescrates() {
  apply_abtestforCratePrizes(ABGroup());
}
void ABTestingUtils::ApplyABTest_116_DoubleCratesSpeed() {
  apply_abtestforDoubleSpeedCrates(ABGroup());
}
void ABTestingUtils::ApplyABTest_120_TripeCratesSpeed() {
  apply_abtestforDoubleSpeedCrates(ABGroup());
}
void ABTestingUtils::ApplyABTest_124() {
  apply_abtestforLowCostGold(ABGroup());
}

void ABTestingUtils::apply_abtestforaditionalLevelCombat(int value) {
  if (value == kChangedGroup) {
    Centinelas::setaditionalCombatLevelRequired(10);
    Centinelas::setaditionalCombatLevelRequiredPartTwo(5);
  }
  engine::Debug::Log("[test]: aclr = " +
                     std::to_string(Centinelas::aditionalCombatLevelRequired()));
}

void ABTestingUtils::apply_abtestforCratePrizes(int value) {
  // Not guarded by SaveWhenAbsent: each run for group 2 puts 200 back over the stored price.
  if (value == kChangedGroup) SavedData::SaveInt("cceg", 200);
  engine::Debug::Log("[test]: cra pri = " + std::to_string(Centinelas::coste_5_cofre_epic_gold()));
}

void ABTestingUtils::apply_abtestforDoubleSpeedCrates(int value) {
  if (value == kChangedGroup) {
    SaveWhenAbsent("mct", 3);
    SaveWhenAbsent("ctsm", 1);
  }
  engine::Debug::Log("[test]: mct = 2");
}

void ABTestingUtils::apply_abtestforLowCostGold(int value) {
  if (value == kChangedGroup) {
    SaveWhenAbsent("docbg", 1);
    SaveWhenAbsent("drebg", 15);
  }
  engine::Debug::Log("[test]: docbg = 1");
  engine::Debug::Log("[test]: drebg = 15");
}

void ABTestingUtils::apply_abtestfortickets(int value) {
  if (value != kChangedGroup) return;
  // The defaults let a player with no saved keys qualify: 500 is within 501 and the cap reads as
  // 5. Once the cap is 3 the test fails, so a second run does not reset the current tickets.
  const int rank = SavedData::LoadInt("rankpoints", 500);
  if (rank <= 501 && SavedData::LoadInt("player_MAXtickets", 5) == 5) {
    SavedData::SaveInt("player_tickets", 3);
    SavedData::SaveInt("player_MAXtickets", 3);
    SavedData::SaveInt("player_CurrentMAXtickets", 3);
  }
  // Tested apart from the ticket cap, so either cap can be lowered without the other.
  if (SavedData::LoadInt("player_MAXeventtickets", 5) == 5 && rank <= 501) {
    SavedData::SaveInt("player_eventtickets", 3);
    SavedData::SaveInt("player_MAXeventtickets", 3);
    SavedData::SaveInt("player_CurrentMAXeventtickets", 3);
  }
}

void ABTestingUtils::fixABTest_doubleSpeed_build116() {
  // Overwrites the 1 that the crate speed test may have stored, and that test then leaves the 3
  // alone.
  SavedData::SaveInt("ctsm", 3);
}

void ABTestingUtils::ApplyABCDTestResult() {
  const int group = SavedData::LoadInt("abcdtest", 0);
  apply_abcd_for_chapters(group);
  apply_abcd_for_videos(group);
}

void ABTestingUtils::ApplyABCDTestResult(int valueto) {
  // Must come before the chapter step, which ignores its argument and takes the default from the
  // saved group.
  SavedData::SaveInt("abcdtest", valueto);
  apply_abcd_for_chapters(valueto);
  apply_abcd_for_videos(valueto);
}

void ABTestingUtils::apply_abcd_for_chapters(int /*group*/) {
  // The default follows the saved group (DataChaptersUtils::Default): GOLD for 2 and 3, NONE
  // otherwise. A type saved already is overwritten with it; without one the default applies
  // when the type is read.
  if (DataChaptersUtils::HasUnlockingType()) DataChaptersUtils::SaveDefault();
}

void ABTestingUtils::apply_abcd_for_videos(int group) {
  // Videos are only switched on here. Moving from group 1 to group 2 clears the low-tier mark but
  // leaves the video setting as it was.
  if (group == 1 || group == 3) {
    Centinelas::setLowTierCountry(true);
    Centinelas::setShowVideos(true);
  } else {
    Centinelas::setLowTierCountry(false);
  }
}
