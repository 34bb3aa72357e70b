#pragma once
// A condition tree over the saved key-value store, the condition of a NonMissionsPack. A node
// combines its nested conditions (OtherConditions, by OtherConditionsType) and its leaves
// (MyConditions, by MyConditionsType) by CompositeType; an empty leaf list is false whatever the
// type, NOT takes the first element alone, and NOT as CompositeType ignores the leaves. Leaves
// compare a constant (on the left) with a saved value (on the right, its type's default when the
// key is missing; a missing string differs from ""). GT tests constant >= saved and GE tests
// constant > saved: the condition assets are written against that table. Nothing here writes.

#include <string>
#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}

struct SimpleCondition {
  enum class PrimitiveType { INT = 0, BOOL = 1, STRING = 2, FLOAT = 3 };
  enum class ComparisonType { EQ = 0, NEQ = 1, GT = 2, GE = 3, LT = 4, LE = 5 };

  std::string KEY;
  int VALUE_INT = 0;
  float VALUE_FLOAT = 0;
  std::string VALUE_STRING;
  bool VALUE_BOOL = false;
  PrimitiveType Primitive = PrimitiveType::INT;
  ComparisonType Comparison = ComparisonType::EQ;

  bool eval() const;

  static void describe(engine::TypeBuilder<SimpleCondition>& t);
};

struct SavedDataCondition {
  enum class CompositeConditionType { AND = 0, OR = 1, NOT = 2 };

  std::vector<SavedDataCondition> OtherConditions;
  CompositeConditionType OtherConditionsType = CompositeConditionType::AND;
  std::vector<SimpleCondition> MyConditions;
  CompositeConditionType MyConditionsType = CompositeConditionType::AND;
  CompositeConditionType CompositeType = CompositeConditionType::AND;

  bool Evaluate() const;

  static void describe(engine::TypeBuilder<SavedDataCondition>& t);
};
