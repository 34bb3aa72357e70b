#pragma once
// The smart objects of the level blackboard. CompareBlackboard compares one blackboard value with
// a constant, CompositeComparison folds other conditions with AND or OR (calling them only until
// the result is decided), and WriteInBlackboard writes or combines one value on arrival, or on
// leave when `UseOnLeave` is set. None records an owner, so owners never call their Leave.
//
// The blackboard references are level data. A condition without one reads every name as absent;
// a writer without one writes nothing; both log an error naming their object.

#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "missions/runtime/scripting/smart_object.h"
#include "missions/runtime/scripting/smart_objects_global_blackboard.h"

class CompareBlackboard : public SmartObjectCondition {
 public:
  enum class ComparisonType : int { EQ = 0, NEQ = 1, LT = 2, LE = 3, GT = 4, GE = 5 };

  engine::Ref<SmartObjectsGlobalBlackboard> Blackboard;  // level
  SmartObjectsGlobalBlackboard::DataType ReadTypeData = SmartObjectsGlobalBlackboard::DataType::INT;
  ComparisonType Comparison = ComparisonType::EQ;
  std::string DataName;
  bool DataBool = false;
  int DataInt = 0;
  float DataFloat = 0;
  std::string DataString;

  // Stored value, comparison, constant. Numbers take all six comparisons, booleans and texts EQ
  // and NEQ; an unknown kind or comparison, or an ordering on a boolean or text, is false and
  // switches nothing.
  bool CheckCondition() override;
  void Arrive(engine::GameObject* owner) override;
  void Use() override;
  void StopUse() override {}
  void Leave() override {}

  static void describe(engine::TypeBuilder<CompareBlackboard>& t);
};

class CompositeComparison : public SmartObjectCondition {
 public:
  enum class LogicOperation : int { AND = 0, OR = 1 };

  LogicOperation Op = LogicOperation::AND;
  bool Negate = false;
  std::vector<engine::Ref<SmartObjectCondition>> Conditions;  // level

  // AND stops at the first entry that fails, OR at the first that is met; each entry evaluated
  // switches its own smart objects. An unknown Op evaluates no entry and counts as false before
  // Negate.
  bool CheckCondition() override;
  void Arrive(engine::GameObject* owner) override;
  void Use() override;
  void StopUse() override {}
  void Leave() override {}

  static void describe(engine::TypeBuilder<CompositeComparison>& t);
};

class WriteInBlackboard : public SmartObject {
 public:
  enum class WriteTypeOperation : int { COMBINE = 0, SET = 1 };

  std::string DataName;
  bool DataBool = false;
  int DataInt = 0;
  float DataFloat = 0;
  std::string DataString;
  SmartObjectsGlobalBlackboard::DataType WriteTypeData =
      SmartObjectsGlobalBlackboard::DataType::INT;
  WriteTypeOperation WriteOp = WriteTypeOperation::COMBINE;
  engine::Ref<SmartObjectsGlobalBlackboard> Blackboard;  // level
  bool UseOnLeave = false;

  // Numbers and texts are set with SET and combined otherwise. Booleans are always stored as a
  // new value with the AND rule: BOOL_AND with SET stores DataBool, else the stored value and
  // DataBool; BOOL_OR stores the stored value or DataBool whatever WriteOp says.
  void Use() override;
  void Arrive(engine::GameObject* owner) override;
  void StopUse() override {}
  void Leave() override;

  static void describe(engine::TypeBuilder<WriteInBlackboard>& t);
};
