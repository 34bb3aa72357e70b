/*
 * Lets level data test and change blackboard values without code. The two conditions do their work
 * in CheckCondition, which both returns the result and switches smart objects through
 * OnConditionMet or OnConditionFailed; Arrive and Use merely call it. Conditions can be nested,
 * since a composite calls CheckCondition on its entries. The writer changes the values that later
 * checks read.
 */
#include "missions/runtime/scripting/blackboard_smart_objects.h"

#include <memory>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

namespace {

using DataType = SmartObjectsGlobalBlackboard::DataType;

// T{} stands for an absent value: 0 for numbers, false for booleans.
template <class T>
T Read(const SmartObjectsGlobalBlackboard* bb, const std::string& name) {
  return bb ? bb->GetData<T>(name) : T{};
}

}  // namespace

// A missing blackboard is logged but the comparison still runs: an INT compared EQ with a DataInt
// of 0 is then met, and its smart objects are switched.
bool CompareBlackboard::CheckCondition() {
  namespace cmp = blackboard_compare;
  const SmartObjectsGlobalBlackboard* bb = Blackboard.get();
  if (!bb)
    engine::Debug::LogError("CompareBlackboard '" + name() +
                            "' has no blackboard; every name reads as absent");
  const int op = static_cast<int>(Comparison);
  // Stays empty when the comparison doesn't fit the kind of value, which differs from false: a
  // false result calls OnConditionFailed, an empty one calls neither.
  std::optional<bool> held;
  switch (ReadTypeData) {
    case DataType::INT:
      held = cmp::Ordered(op, Read<int>(bb, DataName), DataInt);
      break;
    case DataType::FLOAT:
      held = cmp::Ordered(op, Read<float>(bb, DataName), DataFloat);
      break;
    // The two boolean kinds differ in how they are combined on writing; for reading they are the
    // same.
    case DataType::BOOL_AND:
    case DataType::BOOL_OR:
      held = cmp::Equality(op, Read<bool>(bb, DataName), DataBool);
      break;
    case DataType::STRING:
      held = cmp::Equality(op, Read<BBText>(bb, DataName), BBText(DataString));
      break;
    default:
      return false;
  }
  if (!held) return false;
  if (*held)
    OnConditionMet();
  else
    OnConditionFailed();
  return *held;
}

void CompareBlackboard::Arrive(engine::GameObject*) {
  CheckCondition();
}

void CompareBlackboard::Use() {
  CheckCondition();
}

void CompareBlackboard::describe(engine::TypeBuilder<CompareBlackboard>& t) {
  using C = CompareBlackboard;
  t.base<SmartObjectCondition>()
      .field("Blackboard", &C::Blackboard)
      .field("ReadTypeData", &C::ReadTypeData)
      .field("Comparison", &C::Comparison)
      .field("DataName", &C::DataName)
      .field("DataBool", &C::DataBool)
      .field("DataInt", &C::DataInt)
      .field("DataFloat", &C::DataFloat)
      .field("DataString", &C::DataString);
}
ENGINE_TYPE(CompareBlackboard);

bool CompositeComparison::CheckCondition() {
  bool result = false;
  if (Op == LogicOperation::AND || Op == LogicOperation::OR) {
    const bool isAnd = Op == LogicOperation::AND;
    // Starts from the value that decides nothing, and the loop ends once the result differs from
    // it. For OR over false, true, false, the third entry is never called. An empty list gives
    // true for AND and false for OR.
    result = isAnd;
    for (size_t i = 0; i < Conditions.size() && result == isAnd; ++i) {
      SmartObjectCondition* c = Conditions[i].get();
      if (!c) {
        engine::Debug::LogError("CompositeComparison '" + name() + "': entry " + std::to_string(i) +
                                " of Conditions is empty, skipped");
        // The result is left as it was, so an empty entry neither meets nor fails the whole.
        continue;
      }
      result = c->CheckCondition();
    }
  }
  // Applied after the fold, so it doesn't change which entries are evaluated.
  if (Negate) result = !result;
  if (result)
    OnConditionMet();
  else
    OnConditionFailed();
  return result;
}

void CompositeComparison::Arrive(engine::GameObject*) {
  CheckCondition();
}

void CompositeComparison::Use() {
  CheckCondition();
}

void CompositeComparison::describe(engine::TypeBuilder<CompositeComparison>& t) {
  using C = CompositeComparison;
  t.base<SmartObjectCondition>()
      .field("Op", &C::Op)
      .field("Negate", &C::Negate)
      .field("Conditions", &C::Conditions);
}
ENGINE_TYPE(CompositeComparison);

void WriteInBlackboard::Use() {
  SmartObjectsGlobalBlackboard* bb = Blackboard.get();
  if (!bb) {
    engine::Debug::LogError("WriteInBlackboard '" + name() + "' has no blackboard; '" + DataName +
                            "' not written");
    return;
  }
  const bool set = WriteOp == WriteTypeOperation::SET;
  // Only numbers and texts come through here; the boolean cases work out their result themselves
  // and always call SetData.
  auto write = [&](std::unique_ptr<BlackBoardData> value) {
    if (set)
      bb->SetData(DataName, std::move(value));
    else
      bb->CombineData(DataName, std::move(value));
  };
  switch (WriteTypeData) {
    case DataType::INT:
      write(std::make_unique<BB_Int>(DataInt));
      break;
    case DataType::FLOAT:
      write(std::make_unique<BB_Float>(DataFloat));
      break;
    case DataType::STRING:
      write(std::make_unique<BB_String>(DataString));
      break;
    case DataType::BOOL_AND: {
      // A stored true with a DataBool of false becomes false when combined. An absent name reads
      // as false, so combining can't make it true; it takes SET or BOOL_OR to do that.
      const bool v = set ? DataBool : (bb->GetData<bool>(DataName) && DataBool);
      bb->SetData(DataName, std::make_unique<BB_Bool>(v));
      break;
    }
    case DataType::BOOL_OR:
      bb->SetData(DataName, std::make_unique<BB_Bool>(bb->GetData<bool>(DataName) || DataBool));
      break;
    default:
      break;
  }
}

// Arrive and Leave share the flag, so just one of them writes per visit. A direct Use writes
// whatever the flag says.
void WriteInBlackboard::Arrive(engine::GameObject*) {
  if (!UseOnLeave) Use();
}

void WriteInBlackboard::Leave() {
  if (UseOnLeave) Use();
}

void WriteInBlackboard::describe(engine::TypeBuilder<WriteInBlackboard>& t) {
  using W = WriteInBlackboard;
  t.base<SmartObject>()
      .field("DataName", &W::DataName)
      .field("DataBool", &W::DataBool)
      .field("DataInt", &W::DataInt)
      .field("DataFloat", &W::DataFloat)
      .field("DataString", &W::DataString)
      .field("WriteTypeData", &W::WriteTypeData)
      .field("WriteOp", &W::WriteOp)
      .field("Blackboard", &W::Blackboard)
      .field("UseOnLeave", &W::UseOnLeave);
}
ENGINE_TYPE(WriteInBlackboard);
