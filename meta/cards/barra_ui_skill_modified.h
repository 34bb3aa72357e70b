#pragma once
// The stat bars of the card screens: barraUISkillModified is one bar (a skill's name, its value
// text, up and down arrows and three filled images); PanelSkillModificadas turns a list of cards
// into a column of bars, one per skill they change, with the summed change as a signed
// percentage, an optional combat level bar, and optionally each change against the team's.
//
// A modification's factor is a multiplier (1 changes nothing, 1.1 adds 10 %); several factors of
// one skill sum to the net change "sum - count".

#include <optional>
#include <string>
#include <vector>

#include "core/cards/combined_data_cards.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

namespace engine {
class GameObject;
class Image;
class Text;
template <class C>
class TypeBuilder;
}  // namespace engine
class DataCard;

class barraUISkillModified : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> skill_name;
  engine::Ref<engine::Text> skill_valor;
  engine::Ref<engine::Text> skill_valor_actual;
  engine::Ref<engine::Image> icon_upper;
  engine::Ref<engine::Image> icon_down;
  engine::Ref<engine::Image> skill_box_plus;
  engine::Ref<engine::Image> skill_box_plus_front;
  engine::Ref<engine::Image> skill_box_minus;
  const DataCard* skill = nullptr;  // not read by the bar

  // A signed bar: the value text, the plus fills (or the minus fill below 0) at the change.
  void UpdateBar(const std::string& newname, const std::string& skillvalue, float valueModify);
  void UpdateBar(const std::string& newname, const std::string& skillvalue, float valueModify,
                 engine::Color positivecolor, engine::Color negativeColor);
  // One card's change against the team's: the arrow by the card's change, the fills by the
  // team's, the card's share as the band between the plus and front fills.
  void UpdateBarCompare(const std::string& newname, const std::string& skillvalue,
                        float valueModify, float valueGlobal);
  void UpdateBarCompare(const std::string& newname, const std::string& skillvalue,
                        float valueModify, float valueGlobal, engine::Color positivecolor,
                        engine::Color negativeColor, engine::Color ColorGlobal);
  // The mission's form, for a factor around 1: above 1 the value with the up arrow, below 1
  // with the down arrow; when lower is better the arrow flips and takes the other arrow's
  // colour (a lasting change of the widget); exactly 1 shows neither text nor arrow.
  void UpdateBarGame(const std::string& newname, float valueGlobal, const std::string& valorstring,
                     bool positiveisUP);
  // The same with a second value text, set in every case.
  void UpdateBarActualMax(const std::string& newname, float valueGlobal,
                          const std::string& valorstringmax, const std::string& valoractual,
                          bool positiveisUP);

  static void describe(engine::TypeBuilder<barraUISkillModified>& t);
};

class PanelSkillModificadas : public engine::Behaviour {
 public:
  // Set by the owner before each build; none (not an empty list) leaves the column empty
  // unless showAll is set.
  std::optional<std::vector<const DataCard*>> CardWithhabilidadesToShow;
  bool showAll = false;
  bool ShowRelativeToGlobal = false;
  std::vector<const DataCard*> CardWithhabilidadesGlobales;
  float DistanceBetweenHabilidades = 50;
  engine::Ref<engine::GameObject> skill_template;
  std::vector<engine::Ref<engine::GameObject>> barrasSkillsobj;
  int CombatLevelAcumulated = 0;
  std::vector<AcumulatedSkillMejora> skillmejoras_Acumulated;
  std::vector<AcumulatedSkillMejora> skillmejoras_Acumulated_global;
  std::string simboloencasocero;
  bool showcombatLevelGlobal = false;
  engine::Ref<barraUISkillModified> LevelCombatUI;

  // Rebuilds the column from the cards at the player's levels.
  void CreateBars();

  // The signed whole percentage of a net change (+20%, +0%, -15%).
  static std::string SignedPercent(float net);
  // -1, 0 or 1: the combat level's bar is full from 50 points either way.
  static int CombatLevelSign(int level);

  static void describe(engine::TypeBuilder<PanelSkillModificadas>& t);
};
