#pragma once
// The result screen of a mission: filled from the mission's objectives (completed or failed by
// the first one, stars and experience), it writes the mission's progress keys once, saves them
// and fades in and out. The reward, replay and rank parts of the screen come with the menus.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

class MissionObjetive;

class CanvasUIFinal : public engine::Behaviour {
 public:
  std::vector<std::shared_ptr<MissionObjetive>> objetives;
  int origenDamage = 0;  // the source of the player's last hit
  bool iscompleted = false;
  int totalstars = 0;
  int puntosxp = 0;
  bool wasplayedOnHard = false;
  bool partidaGuardada = false;  // the progress keys were written (once per screen)
  bool savedToFile = false;      // and the save file took them (SavedData::lastSaveSucceeded)
  bool isActivo = false;
  float TargetAlpha = 0;
  float alpha = 0;
  bool HasDestroy = false;

  // Fades toward TargetAlpha; once ended and faded out the screen is destroyed.
  void Update() override;

  // Fills the screen and writes the progress keys (once per screen).
  void UpdateValues(const std::vector<std::shared_ptr<MissionObjetive>>& objectives,
                    int lastOrigenDamage);
  // The mission's progress keys, then the save file; savedToFile tells how that went.
  void GuardarDatosPartida();
  void ShowCanvas(float timetoshow);
  void EndCanvas();
  // The continue button (the rank-up overlay's continue passes it on): for now it closes the
  // screen as EndCanvas does; the reward screen comes with the rewards.
  void PressContinue();

  static void describe(engine::TypeBuilder<CanvasUIFinal>& t);
};
