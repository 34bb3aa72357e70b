#pragma once
// One hit collider of a soldier's body: which zone it is and how much of a shot's damage it takes.
// Shooters scale their damage by damage_multiplier; the soldier reads the zone to tell a headshot
// and to choose its death spin.

#include "engine/core/behaviour.h"

class EnemyBodyParameter : public engine::Behaviour {
 public:
  enum partesCuerpo : int { cabeza = 0, brazos = 1, pecho = 2, estomago = 3, piernas = 4 };

  int zone_body = cabeza;  // a partesCuerpo value, set on the scene object
  float damage_multiplier = 1;

  // The multiplier of a zone: head 1, arms 0.5, chest and stomach 0.75, legs 0.3, any other 0.5.
  static float MultiplierForZone(int zone);

  // Takes the multiplier of its zone.
  void Awake() override;

  static void describe(engine::TypeBuilder<EnemyBodyParameter>& t);
};
