// Temporary bodies of operations whose files are being written in parallel; each owner deletes
// its lines here when it defines them. This file must be gone before anything lands.

#include "combat/player/player_control.h"

// cover moves
void PlayerControl::nextSpawnFront() {}
void PlayerControl::nextSpawnLeft() {}
void PlayerControl::nextSpawnRight() {}
void PlayerControl::nextSpawnForward() {}
void PlayerControl::nextSpawnBack() {}

// camera
void PlayerControl::moveCam() {}
