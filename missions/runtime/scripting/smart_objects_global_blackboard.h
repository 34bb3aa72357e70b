#pragma once
// The level blackboard: a mission scene's store of named values (booleans, integers, floats and
// texts). Smart objects write to it and read it, the mission controller records counters in it,
// and the leaves of blackboard objectives are judged against it (the evaluator installed for
// BlackboardObjetive::Condition).
//
// Names are exact, case-sensitive texts. Each entry keeps the value object it was given and its
// own combine rule: integers and floats add, texts append, booleans AND or OR by the rule of the
// value first stored under the name. A read of an absent name gives false, 0, 0 or no text.
//
// Reading or combining an entry as another kind: numbers convert (an int reads as float, a float
// as int truncated toward zero and clamped to the int range, NaN as 0), a boolean reads 0 or 1,
// a number reads as a boolean when it is not 0; a text never converts to or from the others and
// reads as the default of the kind asked for, with a warning naming the entry.
//
// One blackboard lives in a scene: one that awakes while another live one exists destroys itself
// at once. The store is reached through the references set on the components that use it, not
// through the instance.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

// A text reference: no value is the empty reference, which equals no text (not even "").
using BBText = std::optional<std::string>;
// A value as read without its kind: a boolean, an integer, a float or a text reference.
using BlackBoardValue = std::variant<bool, int, float, BBText>;

class BlackBoardData {
 public:
  BlackBoardData() = default;
  BlackBoardData(const BlackBoardData&) = default;
  BlackBoardData& operator=(const BlackBoardData&) = default;
  virtual ~BlackBoardData() = default;

  virtual BlackBoardValue Val() const = 0;
  // Folds `other` into this value by this kind's rule; `other` is read as this kind.
  virtual void Combine(const BlackBoardValue& other) = 0;

  // `v` read as each kind, by the conversions above; nullopt when a text is read as a boolean or
  // a number, or the other way round.
  static std::optional<bool> AsBool(const BlackBoardValue& v);
  static std::optional<int> AsInt(const BlackBoardValue& v);
  static std::optional<float> AsFloat(const BlackBoardValue& v);
  static std::optional<BBText> AsText(const BlackBoardValue& v);
};

class BB_Bool : public BlackBoardData {
 public:
  enum class LogicalCombineType : int { AND = 0, OR = 1 };

  BB_Bool() = default;
  BB_Bool(bool value) : val(value) {}  // combines with AND
  BB_Bool(bool value, LogicalCombineType combineType) : val(value), combine(combineType) {}
  operator bool() const { return val; }
  LogicalCombineType CombineType() const { return combine; }

  BlackBoardValue Val() const override { return val; }
  void Combine(const BlackBoardValue& other) override;

 private:
  bool val = false;
  LogicalCombineType combine = LogicalCombineType::AND;
};

class BB_Int : public BlackBoardData {
 public:
  BB_Int() = default;
  BB_Int(int value) : val(value) {}
  operator int() const { return val; }

  BlackBoardValue Val() const override { return val; }
  // Adds, wrapping around at the ends of the 32-bit range.
  void Combine(const BlackBoardValue& other) override;

 private:
  int val = 0;
};

class BB_Float : public BlackBoardData {
 public:
  BB_Float() = default;
  BB_Float(float value) : val(value) {}
  operator float() const { return val; }

  BlackBoardValue Val() const override { return val; }
  void Combine(const BlackBoardValue& other) override;

 private:
  float val = 0;
};

class BB_String : public BlackBoardData {
 public:
  BB_String() = default;
  BB_String(BBText value) : val(std::move(value)) {}
  BB_String(std::string value) : val(std::move(value)) {}
  BB_String(const char* value) : val(std::string(value)) {}
  operator BBText() const { return val; }

  BlackBoardValue Val() const override { return val; }
  // Appends; an empty reference on either side counts as no text, and the result is a text.
  void Combine(const BlackBoardValue& other) override;

 private:
  BBText val;
};

class SmartObjectsGlobalBlackboard : public engine::Behaviour {
 public:
  enum class DataType : int { INT = 0, FLOAT = 1, BOOL_AND = 2, BOOL_OR = 3, STRING = 4 };

  // The entry for `name` becomes `value` itself (inserted or replaced). A null value is refused
  // with an error.
  void SetData(const std::string& name, std::unique_ptr<BlackBoardData> value);
  // Stores `valueToCombine` when `name` is absent; else folds its value into the stored entry
  // by the stored entry's rule.
  void CombineData(const std::string& name, std::unique_ptr<BlackBoardData> valueToCombine);
  bool ExistsData(const std::string& name) const;
  // For T = bool, int, float and BBText.
  template <class T>
  T GetData(const std::string& name) const;

  void Awake() override;
  void OnDestroy() override;

  // Forgets the scene's instance (engine reset) and installs the objective leaves' evaluator.
  static void Reset();

  static void describe(engine::TypeBuilder<SmartObjectsGlobalBlackboard>& t);

 private:
  std::map<std::string, std::unique_ptr<BlackBoardData>, std::less<>> bb;
  static inline engine::Ref<SmartObjectsGlobalBlackboard> _instance;
};

template <>
bool SmartObjectsGlobalBlackboard::GetData<bool>(const std::string& name) const;
template <>
int SmartObjectsGlobalBlackboard::GetData<int>(const std::string& name) const;
template <>
float SmartObjectsGlobalBlackboard::GetData<float>(const std::string& name) const;
template <>
BBText SmartObjectsGlobalBlackboard::GetData<BBText>(const std::string& name) const;

// Comparisons of a stored value (left) with a constant (right), numbered EQ 0, NEQ 1, LT 2,
// LE 3, GT 4, GE 5 as in the level's smart objects and the objectives' leaves. nullopt when the
// comparison does not apply: a number outside 0..5, or an ordering on a boolean or a text.
namespace blackboard_compare {

template <class N>
std::optional<bool> Ordered(int cmp, const N& a, const N& b) {
  switch (cmp) {
    case 0:
      return a == b;
    case 1:
      return a != b;
    case 2:
      return a < b;
    case 3:
      return a <= b;
    case 4:
      return a > b;
    case 5:
      return a >= b;
    default:
      return std::nullopt;
  }
}

template <class E>
std::optional<bool> Equality(int cmp, const E& a, const E& b) {
  switch (cmp) {
    case 0:
      return a == b;
    case 1:
      return a != b;
    default:
      return std::nullopt;
  }
}

}  // namespace blackboard_compare
