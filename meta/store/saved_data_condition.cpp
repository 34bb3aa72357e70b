/*
 * Decides whether a tree of conditions on saved data holds. Evaluate works out a node's nested
 * conditions first, then its leaves where they still matter, and joins the two results. A leaf
 * loads its saved value by key and compares it with its constant through a template chosen by the
 * kind of value. No result is kept, so a new call reads the saved data again. The describe
 * functions register the fields and the names of the enum values.
 */
#include "meta/store/saved_data_condition.h"

#include <algorithm>
#include <optional>

#include "core/saved_data.h"
#include "engine/registry/type_builder.h"

namespace {

using Cmp = SimpleCondition::ComparisonType;
using Composite = SavedDataCondition::CompositeConditionType;

// The constant on the left, the saved value on the right; GT and GE as the assets expect them.
template <class T>
bool Ordered(Cmp c, const T& constant, const T& saved) {
  // With constant 5 and saved 5, GT is true and GE is false; with saved 4 both are true. Swapping
  // the two would change the result whenever the constant equals the saved value.
  switch (c) {
    case Cmp::NEQ:
      return constant != saved;
    case Cmp::GT:
      return constant >= saved;
    case Cmp::GE:
      return constant > saved;
    case Cmp::LT:
      return constant < saved;
    case Cmp::LE:
      return constant <= saved;
    case Cmp::EQ:
    default:
      return constant == saved;
  }
}

// Bools and strings have only equality; the order comparisons are false.
template <class T>
bool Equality(Cmp c, const T& constant, const T& saved) {
  switch (c) {
    case Cmp::NEQ:
      return constant != saved;
    case Cmp::GT:
    case Cmp::GE:
    case Cmp::LT:
    case Cmp::LE:
      return false;
    case Cmp::EQ:
    default:
      return constant == saved;
  }
}

// NOT reads items.front(), so the list must not be empty; Evaluate checks both of its lists before
// calling. NOT over false, true gives true, because the second element is never looked at.
template <class T, class Eval>
bool Combine(Composite type, const std::vector<T>& items, Eval eval) {
  switch (type) {
    case Composite::OR:
      return std::any_of(items.begin(), items.end(), eval);
    case Composite::NOT:
      return !eval(items.front());
    case Composite::AND:
    default:
      return std::all_of(items.begin(), items.end(), eval);
  }
}

}  // namespace

bool SimpleCondition::eval() const {
  switch (Primitive) {
    case PrimitiveType::FLOAT:
      return Ordered(Comparison, VALUE_FLOAT, SavedData::LoadFloat(KEY, 0));
    case PrimitiveType::BOOL:
      return Equality(Comparison, VALUE_BOOL, SavedData::LoadBool(KEY, false));
    case PrimitiveType::STRING: {
      // A missing key is null, which no constant equals (not even "").
      const std::optional<std::string> saved =
          SavedData::HasData(KEY) ? std::optional<std::string>(SavedData::LoadString(KEY, ""))
                                  : std::nullopt;
      // Both sides are optionals, so with a missing key EQ is false and NEQ is true.
      return Equality(Comparison, std::optional<std::string>(VALUE_STRING), saved);
    }
    case PrimitiveType::INT:
    default:
      return Ordered(Comparison, VALUE_INT, SavedData::LoadInt(KEY, 0));
  }
}

bool SavedDataCondition::Evaluate() const {
  const auto leaves = [this] {
    if (MyConditions.empty()) return false;
    return Combine(MyConditionsType, MyConditions,
                   [](const SimpleCondition& c) { return c.eval(); });
  };
  // Without nested conditions CompositeType plays no part: even NOT returns the leaves' result
  // unchanged.
  if (OtherConditions.empty()) return leaves();
  const bool nested = Combine(OtherConditionsType, OtherConditions,
                              [](const SavedDataCondition& c) { return c.Evaluate(); });
  switch (CompositeType) {
    case Composite::AND:
      // A node with nested conditions but no leaves is false under AND, whatever the nested ones
      // give, while OR passes their result through. The leaves are read only when the nested
      // result has not settled the answer.
      return nested && leaves();
    case Composite::OR:
      return nested || leaves();
    case Composite::NOT:
      return !nested;
    default:
      return false;
  }
}

void SimpleCondition::describe(engine::TypeBuilder<SimpleCondition>& t) {
  engine::enum_names<PrimitiveType>({{"INT", 0}, {"BOOL", 1}, {"STRING", 2}, {"FLOAT", 3}});
  engine::enum_names<ComparisonType>(
      {{"EQ", 0}, {"NEQ", 1}, {"GT", 2}, {"GE", 3}, {"LT", 4}, {"LE", 5}});
  t.field("KEY", &SimpleCondition::KEY)
      .field("VALUE_INT", &SimpleCondition::VALUE_INT)
      .field("VALUE_FLOAT", &SimpleCondition::VALUE_FLOAT)
      .field("VALUE_STRING", &SimpleCondition::VALUE_STRING)
      .field("VALUE_BOOL", &SimpleCondition::VALUE_BOOL)
      .field("Primitive", &SimpleCondition::Primitive)
      .field("Comparison", &SimpleCondition::Comparison);
}
ENGINE_TYPE(SimpleCondition);

void SavedDataCondition::describe(engine::TypeBuilder<SavedDataCondition>& t) {
  engine::enum_names<CompositeConditionType>({{"AND", 0}, {"OR", 1}, {"NOT", 2}});
  t.field("OtherConditions", &SavedDataCondition::OtherConditions)
      .field("OtherConditionsType", &SavedDataCondition::OtherConditionsType)
      .field("MyConditions", &SavedDataCondition::MyConditions)
      .field("MyConditionsType", &SavedDataCondition::MyConditionsType)
      .field("CompositeType", &SavedDataCondition::CompositeType);
}
ENGINE_TYPE(SavedDataCondition);
