#pragma once
// Skills and the upgrade levels of cards.
//
// A skill (DataHabilidad) is one characteristic a card can change: damage, reload, clip size...
// Each level of a card (DataMejora) lists the skills it changes with a factor (DataModifySkill):
// 1 changes nothing, 1.1 adds 10 %. Skills are named by id in the tables and resolved once every
// table is loaded.

#include <string>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}

class DataHabilidad {
 public:
  int id = 0;
  std::string name;  // text key
  std::string description;

  static void describe(engine::TypeBuilder<DataHabilidad>& t);
};

class DataModifySkill {
 public:
  int habilidadTomodify_id = 0;  // "habilidadTomodify" in the tables
  float ValorToModify = 1;
  // Resolved from habilidadTomodify_id; null when the entry names no skill.
  const DataHabilidad* habilidadTomodify = nullptr;

  static void describe(engine::TypeBuilder<DataModifySkill>& t);
};

class DataMejora {
 public:
  int NumCartasNecesarias = 0;  // copies needed to leave this level
  int MoneyNecesario = 0;
  int OroNecesario = 0;
  int TiempoMejora = 0;  // seconds of the timed upgrade
  int NivelCombate = 0;  // combat level points at this level
  std::vector<DataModifySkill> SkillModificadas;

  static void describe(engine::TypeBuilder<DataMejora>& t);
};

// The skill table ("Data/skill_list").
class DataHabilidades {
 public:
  std::vector<DataHabilidad> Habilidades;

  static void describe(engine::TypeBuilder<DataHabilidades>& t);
};
