#pragma once
// The two experiments run on players. A/B test: group 0 (not assigned), 1 or 2 in the saved
// "abtest"; group 2 gets changed tuning values, written into the saved store and the global
// state by the apply operations. A/B/C/D test: group 0 to 3 in the saved "abcdtest", deciding
// how chapters unlock and whether the player counts as being in a low-tier country with videos
// on:
//
//   group  chapter unlocking default  low-tier country  videos
//   0      NONE                       false             unchanged
//   1      NONE                       true              switched on
//   2      GOLD                       false             unchanged
//   3      GOLD                       true              switched on
//
// Values marked "when absent" are written once and never corrected by a later change of group.

class ABTestingUtils {
 public:
  // Each reads "abtest" and applies it.
  static void ApplyABTest_111_CombatLevel();
  static void ApplyABTest_127_CombatLevel();
  static void ApplyABTest_130_CombatLevel();
  static void ApplyABTest_114_FaturedHero();
  static void ApplyABTest_110_prizescrates();
  static void ApplyABTest_116_DoubleCratesSpeed();
  static void ApplyABTest_120_TripeCratesSpeed();
  static void ApplyABTest_124();

  // Group 2: additional combat level required 10 ("aclr") and its second part 5 ("aclrpt").
  static void apply_abtestforaditionalLevelCombat(int value);
  // Group 2: "cceg" (gold price of five epic crates) 200.
  static void apply_abtestforCratePrizes(int value);
  // Group 2: "mct" 3 and "ctsm" 1, each when absent.
  static void apply_abtestforDoubleSpeedCrates(int value);
  // Group 2: "docbg" 1 and "drebg" 15, each when absent.
  static void apply_abtestforLowCostGold(int value);
  // Group 2, early ranks only (rank points up to 501): ticket and event-ticket caps of 5 become 3.
  static void apply_abtestfortickets(int value);
  // "ctsm" 3, for any group.
  static void fixABTest_doubleSpeed_build116();

  // Applies the saved "abcdtest"; the second form saves `valueto` first.
  static void ApplyABCDTestResult();
  static void ApplyABCDTestResult(int valueto);
  static void apply_abcd_for_chapters(int group);
  static void apply_abcd_for_videos(int group);
};
