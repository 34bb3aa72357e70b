#pragma once
// Who a soldier belongs to: its mission controller (the running one when it was given none), the
// player it fights, and whether it is the boss of a tournament mission.

class EnemyController;
class IMission;
class PlayerControl;

namespace enemy_links {
IMission* MissionOf(const EnemyController& e);
PlayerControl* PlayerOf(const EnemyController& e);
bool TournamentBoss(const EnemyController& e);
}  // namespace enemy_links
