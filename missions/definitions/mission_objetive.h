#pragma once
// Objectives of a mission: the rule that judges each one (MissionObjetiveTypes), its goal and its
// state during a play. Type 25 objectives are BlackboardObjetive: a condition tree over the
// level blackboard. The rules themselves are applied by the mission runtime.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class SmartObjectsGlobalBlackboard;

enum class MissionObjetiveTypes : int {
  ENEMIES_KILLED = 0,
  CIVS_KILLED = 1,
  PLATFORMS_DESTROYED = 2,
  TIME = 3,
  HEADSHOTS = 4,
  SCORE = 5,
  HEALTH = 6,
  DONT_BREAK_ANYTHING = 7,
  BULLETS = 8,
  PIERCING_BULLET = 9,
  DESTROY_TURRETS = 10,
  DESTROY_JEEPS = 11,
  STEALTH = 12,
  BOSS = 13,
  ENEMIES_KILLED_HACK = 14,
  DESTROY_MOVING_JEEPS = 15,
  SHOOTS = 16,
  SURVIVE_TIME = 17,
  PRECISSION = 18,
  SHOT_GRENADES = 19,
  ENEMIES_KILLED_PERCLIP = 20,
  NUM_CLIPS_MAX = 21,
  ENEMIESDIED_FRONTASSAULT = 22,
  ENEMIESDIED_FROMEXPLOSION = 23,
  CIVS_KILLED_REQUIRED = 24,
  BLACKBOARD_CONDITION = 25,
  STEALTH_FIRSTOBJETIVE = 26,
  ENEMIESDIED_WHENPLAYERDIES = 27,
};
inline constexpr int kMissionObjetiveTypeCount = 28;

class MissionObjetive {
 public:
  MissionObjetive() = default;
  MissionObjetive(const MissionObjetive&) = default;
  MissionObjetive& operator=(const MissionObjetive&) = default;
  virtual ~MissionObjetive() = default;

  MissionObjetiveTypes ObjType() const { return objType_; }
  void setObjType(MissionObjetiveTypes v) { objType_ = v; }
  float ActualValue() const { return actualValue_; }
  void setActualValue(float v) { actualValue_ = v; }
  float Value() const { return value_; }
  void setValue(float v) { value_ = v; }
  bool Accomplished() const { return accomplished_; }
  void setAccomplished(bool v) { accomplished_ = v; }
  bool AccomplishedAlready() const { return accomplishedAlready_; }
  void setAccomplishedAlready(bool v) { accomplishedAlready_ = v; }
  bool Failed() const { return failed_; }
  void setFailed(bool v) { failed_ = v; }
  const std::string& Name() const { return name_; }
  void setName(std::string v) { name_ = std::move(v); }
  const std::string& LabelStatus() const { return labelStatus_; }
  void setLabelStatus(std::string v) { labelStatus_ = std::move(v); }

  // 1 << (type & 31).
  uint32_t GetMask() const { return 1u << (static_cast<uint32_t>(objType_) & 31u); }

  // Same type, goal, name and (for blackboard objectives) the same condition tree. The play
  // state (values, flags, label) is not compared.
  virtual bool SameDefinition(const MissionObjetive& other) const;

 private:
  MissionObjetiveTypes objType_ = MissionObjetiveTypes::ENEMIES_KILLED;
  float actualValue_ = 0;
  float value_ = 0;
  bool accomplished_ = false;
  bool accomplishedAlready_ = false;
  bool failed_ = false;
  std::string name_;
  std::string labelStatus_;
};

class BlackboardObjetive : public MissionObjetive {
 public:
  class ObjCondition {
   public:
    ObjCondition() = default;
    ObjCondition(const ObjCondition&) = delete;
    ObjCondition& operator=(const ObjCondition&) = delete;
    virtual ~ObjCondition() = default;
    virtual bool Eval() const = 0;
    virtual bool CheckMonitor() const = 0;
    bool IsMonitor() const { return isMonitor_; }
    void SetMonitor(bool ismonitor) { isMonitor_ = ismonitor; }
    virtual void SetBlackboard(SmartObjectsGlobalBlackboard* bb) = 0;
    virtual bool SameTree(const ObjCondition& other) const = 0;

   private:
    bool isMonitor_ = false;
  };

  // A comparison of one blackboard name with a constant.
  class Condition : public ObjCondition {
   public:
    enum class ComparisonType : int { EQ = 0, NEQ = 1, LT = 2, LE = 3, GT = 4, GE = 5 };
    // Not the numbering of the blackboard's own data types.
    enum class DataType : int { INT = 0, FLOAT = 1, BOOL = 2, STRING = 3 };

    std::string DataName;
    ComparisonType Cmp = ComparisonType::EQ;
    DataType DType = DataType::INT;
    bool DataBool = false;
    int DataInt = 0;
    float DataFloat = 0;
    std::string DataString;
    SmartObjectsGlobalBlackboard* Bb = nullptr;

    // The blackboard reading belongs to the mission runtime, which installs the evaluator of
    // leaves; without one a leaf evaluates false.
    using Evaluator = std::function<bool(const Condition&)>;
    static void SetEvaluator(Evaluator evaluator);

    bool Eval() const override;
    bool CheckMonitor() const override { return IsMonitor() ? Eval() : true; }
    void SetBlackboard(SmartObjectsGlobalBlackboard* bb) override { Bb = bb; }
    bool SameTree(const ObjCondition& other) const override;
  };

  // Entries combined with AND or OR, optionally negated. Entries that were monitors when added
  // are also listed in `monitors`.
  class CompositeCondition : public ObjCondition {
   public:
    enum class LogicalOp : int { AND = 0, OR = 1 };

    LogicalOp Op = LogicalOp::AND;
    std::vector<std::unique_ptr<ObjCondition>> conditions;
    std::vector<ObjCondition*> monitors;  // entries of `conditions`
    bool Negate = false;

    CompositeCondition() = default;
    // Takes a deep tree apart without recursing through its levels.
    ~CompositeCondition() override;

    void AddCondition(std::unique_ptr<ObjCondition> cond);
    bool Eval() const override;
    bool CheckMonitor() const override;
    void SetBlackboard(SmartObjectsGlobalBlackboard* bb) override;
    bool SameTree(const ObjCondition& other) const override;
  };

  BlackboardObjetive() { setObjType(MissionObjetiveTypes::BLACKBOARD_CONDITION); }
  std::unique_ptr<ObjCondition> condition;

  bool SameDefinition(const MissionObjetive& other) const override;
};

// The objectives of a mission configuration, owned. Two lists compare equal when they define the
// same objectives in the same order.
class MissionObjetiveList : public std::vector<std::unique_ptr<MissionObjetive>> {
 public:
  friend bool operator==(const MissionObjetiveList& a, const MissionObjetiveList& b);
};
