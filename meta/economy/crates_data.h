#pragma once
// The crate definitions (a data asset, "Data/Crates/CratesData"): one crate per crate type
// (0 classic, 1 rare, 2 epic, 3 tournament, 4 chapter end), each a list of the cards it gives.
// Every card of a crate is one of its alternatives, drawn uniformly: a card category, a rarity
// and the range of its count (the maximum excluded; equal bounds give that value).

#include <string>
#include <vector>

#include "core/cards/data_card.h"

namespace engine {
template <class T>
class TypeBuilder;
}

class CrateCardData {
 public:
  DataCard::_categoria categories = DataCard::_categoria::carta_habilidad;
  DataCard::_tiposrareza oddity = DataCard::_tiposrareza::gris;
  int num_value_min = 1;
  int num_value_max = 1;

  static void describe(engine::TypeBuilder<CrateCardData>& t);
};

class CrateCardList {
 public:
  std::vector<CrateCardData> cartas_probables;  // the alternatives of one card

  static void describe(engine::TypeBuilder<CrateCardList>& t);
};

class CrateData {
 public:
  std::string crateName;
  std::vector<CrateCardList> cartas;  // one per card the crate gives

  static void describe(engine::TypeBuilder<CrateData>& t);
};

class CratesData {
 public:
  static constexpr const char* kAsset = "Data/Crates/CratesData";

  std::vector<CrateData> Crates;  // indexed by crate type

  static void describe(engine::TypeBuilder<CratesData>& t);
};
