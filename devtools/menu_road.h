#pragma once
// The menu road of `coverline play --menu`: the game played headless from its start ("intro") as
// a player goes through it, by the menu bot, from the data folder's profile (a new one or one
// kept from earlier runs). The start-up's single-button dialogs are closed; a new profile goes by
// the first-run benchmark straight into the first mission, a returning one to "main", where the
// bot taps campaign; on the map it picks the first campaign
// mission not yet won among those the map lets the player start (the last of those when all are
// won), opens its briefing and taps Start; the mission is played by the auto-play bot as on
// `coverline play` (or by the input script); on the result screen it taps continue (a loss: the
// main menu), the rank-up overlay's continue, the reward screen's free picks once its crate has
// opened, and continue; then it follows the game's own way back to the map: the main menu that
// a first win may open (campaign again) or the next mission's briefing (back). On the map the
// road ends. Short of energy at the map it takes the refill panel's refill, and with a won
// mission's replays used up the briefing's replay refill (each once), else it plays the won
// mission before it that still has replays; the daily bonus the main menu offers is claimed and
// its reward screen taken and continued. It follows the menu tutorial's lessons (the skills
// screen's among them). Once the team screen is open, the map first sends the player there for
// the skill upgrades the copies and money won pay for (waiting on the device clock for one that
// runs a minute at most), as a player raises the combat level to open the next missions. In the
// mission, the auto-play bot holds its fire while a lesson of the in-mission tutorial keeps a
// finger from the fire button (its canvas covers it, or the lesson switched it off). The bot
// buys nothing.
//
// The engine must be reset with the project loaded; the caller owns the clock.

#include "devtools/main_job.h"

// Plays the road with `options` (`mission` must be empty: the map chooses); the result carries
// the mission played, whether its progress was saved, `backOnMap` and `noEnergy`.
MainJobResult PlayMenuRoad(const MainJobOptions& options);
