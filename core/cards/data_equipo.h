#pragma once
// The team definition ("Data/equipo"): the skill cards of the team's attack formation and of its
// defence formation. Together with the equipped characters and weapons they make the team whose
// skills and combat level the game uses.

#include <string>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}
class DataCard;

class DataEquipo {
 public:
  std::string name;  // text key
  std::vector<int> habilidades_ataque_ids;   // "habilidades_ataque": card ids
  std::vector<int> habilidades_defensa_ids;  // "habilidades_defensa": card ids

  // Resolved from the ids, in the same order.
  std::vector<const DataCard*> habilidades_ataque;
  std::vector<const DataCard*> habilidades_defensa;

  static void describe(engine::TypeBuilder<DataEquipo>& t);
};
