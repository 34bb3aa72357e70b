/*
 * Keeps a scene's named values and converts between their kinds when they are read, combined or
 * judged. Each entry is a value object whose Val() yields a variant, and the As conversions turn
 * that variant into the kind asked for, so GetData, Combine and the objective leaves all follow
 * the same rules. Static initialisation installs EvaluateLeaf for the objectives and hooks Reset
 * to engine resets. Awake and OnDestroy use the shared instance reference to settle which
 * blackboard stays.
 */
#include "missions/runtime/scripting/smart_objects_global_blackboard.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "missions/definitions/mission_objetive.h"

namespace {

bool IsText(const BlackBoardValue& v) {
  return std::holds_alternative<BBText>(v);
}

int TruncateToInt(float f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (f <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(f);
}

const char* KindName(const BlackBoardValue& v) {
  // The case numbers follow the order of the alternatives in BlackBoardValue; reordering that
  // variant would mislabel the warnings.
  switch (v.index()) {
    case 0:
      return "a boolean";
    case 1:
      return "an int";
    case 2:
      return "a float";
    default:
      return "a text";
  }
}

template <class T>
const char* AskedName() {
  if constexpr (std::is_same_v<T, bool>)
    return "a boolean";
  else if constexpr (std::is_same_v<T, int>)
    return "an int";
  else if constexpr (std::is_same_v<T, float>)
    return "a float";
  else
    return "a text";
}

template <class T>
std::optional<T> As(const BlackBoardValue& v) {
  if constexpr (std::is_same_v<T, bool>)
    return BlackBoardData::AsBool(v);
  else if constexpr (std::is_same_v<T, int>)
    return BlackBoardData::AsInt(v);
  else if constexpr (std::is_same_v<T, float>)
    return BlackBoardData::AsFloat(v);
  else
    return BlackBoardData::AsText(v);
}

using Condition = BlackboardObjetive::Condition;

template <class T>
T Read(const SmartObjectsGlobalBlackboard* bb, const std::string& name) {
  return bb ? bb->GetData<T>(name) : T{};
}

// The objective leaves' judgement. A leaf without a blackboard reads every name as absent.
bool EvaluateLeaf(const Condition& c) {
  namespace cmp = blackboard_compare;
  const SmartObjectsGlobalBlackboard* bb = c.Bb;
  const int op = static_cast<int>(c.Cmp);
  std::optional<bool> held;
  switch (c.DType) {
    case Condition::DataType::INT:
      // A name nobody has written reads as 0 here, so "equal to 0" and "less than 5" both hold for
      // it.
      held = cmp::Ordered(op, Read<int>(bb, c.DataName), c.DataInt);
      break;
    case Condition::DataType::FLOAT:
      held = cmp::Ordered(op, Read<float>(bb, c.DataName), c.DataFloat);
      break;
    case Condition::DataType::BOOL:
      held = cmp::Equality(op, Read<bool>(bb, c.DataName), c.DataBool);
      break;
    case Condition::DataType::STRING:
      held = cmp::Equality(op, Read<BBText>(bb, c.DataName), BBText(c.DataString));
      break;
  }
  // A comparison that does not apply, such as "less than" on a boolean, counts as not held.
  return held.value_or(false);
}

// The constant exists for its initialiser, which runs one Reset at start-up, so the evaluator is
// in place before the first engine reset, and registers the later ones.
const bool kResetHook = [] {
  SmartObjectsGlobalBlackboard::Reset();
  engine::Runtime::AddResetHook([] { SmartObjectsGlobalBlackboard::Reset(); });
  return true;
}();

}  // namespace

std::optional<bool> BlackBoardData::AsBool(const BlackBoardValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* i = std::get_if<int>(&v)) return *i != 0;
  // 0.5 reads as true although it reads as the int 0; NaN also differs from 0 and reads as true.
  if (auto* f = std::get_if<float>(&v)) return *f != 0;
  return std::nullopt;
}

std::optional<int> BlackBoardData::AsInt(const BlackBoardValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return TruncateToInt(*f);
  return std::nullopt;
}

std::optional<float> BlackBoardData::AsFloat(const BlackBoardValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1.0f : 0.0f;
  // Floats hold whole numbers exactly only up to 2^24: 16777217 comes back as 16777216.
  if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
  if (auto* f = std::get_if<float>(&v)) return *f;
  return std::nullopt;
}

// Two levels of optional: the outer one is empty when the value is not a text at all, the inner
// one when it is a text reference without a value.
std::optional<BBText> BlackBoardData::AsText(const BlackBoardValue& v) {
  if (auto* t = std::get_if<BBText>(&v)) return *t;
  return std::nullopt;
}

void BB_Bool::Combine(const BlackBoardValue& other) {
  const bool o = AsBool(other).value_or(false);
  // A text counts as false, so it clears an AND entry and leaves an OR entry as it was.
  val = combine == LogicalCombineType::OR ? (val || o) : (val && o);
}

void BB_Int::Combine(const BlackBoardValue& other) {
  const int o = AsInt(other).value_or(0);
  // Signed overflow is undefined, so the sum is made unsigned: 2147483647 plus 1 becomes
  // -2147483648.
  val = static_cast<int>(static_cast<uint32_t>(val) + static_cast<uint32_t>(o));
}

void BB_Float::Combine(const BlackBoardValue& other) {
  val += AsFloat(other).value_or(0.0f);
}

void BB_String::Combine(const BlackBoardValue& other) {
  const BBText o = AsText(other).value_or(BBText{});
  // Two empty references combine into "", which no longer equals the empty reference.
  val = val.value_or(std::string()) + o.value_or(std::string());
}

void SmartObjectsGlobalBlackboard::SetData(const std::string& name,
                                           std::unique_ptr<BlackBoardData> value) {
  if (!value) {
    engine::Debug::LogError("blackboard: no value given for '" + name + "'; nothing stored");
    return;
  }
  // Replacing drops the old value object along with its kind and combine rule.
  bb.insert_or_assign(name, std::move(value));
}

void SmartObjectsGlobalBlackboard::CombineData(const std::string& name,
                                               std::unique_ptr<BlackBoardData> valueToCombine) {
  if (!valueToCombine) {
    engine::Debug::LogError("blackboard: no value given for '" + name + "'; nothing combined");
    return;
  }
  auto it = bb.find(name);
  if (it == bb.end()) {
    // The first value is stored as it is, not folded into a default: a first AND of true stays
    // true, where folding into false would lose it.
    bb.emplace(name, std::move(valueToCombine));
    return;
  }
  const BlackBoardValue stored = it->second->Val();
  const BlackBoardValue other = valueToCombine->Val();
  // Only a text meeting a non-text is reported; numbers and booleans convert silently. The combine
  // still goes ahead after the warning.
  if (IsText(stored) != IsText(other))
    engine::Debug::LogWarning("blackboard: '" + name + "' holds " + KindName(stored) + " and " +
                              KindName(other) + " does not combine into it; combined as " +
                              (IsText(stored) ? "no text" : "0"));
  it->second->Combine(other);
}

bool SmartObjectsGlobalBlackboard::ExistsData(const std::string& name) const {
  return bb.find(name) != bb.end();
}

namespace {
template <class T>
T GetFrom(const std::map<std::string, std::unique_ptr<BlackBoardData>, std::less<>>& bb,
          const std::string& name) {
  auto it = bb.find(name);
  if (it == bb.end()) return T{};
  const BlackBoardValue v = it->second->Val();
  // A stored empty text reference still fills the outer optional, so reading it as text gives no
  // warning.
  if (std::optional<T> out = As<T>(v)) return *std::move(out);
  engine::Debug::LogWarning("blackboard: '" + name + "' holds " + KindName(v) +
                            " and does not read as " + AskedName<T>() + "; read as " +
                            (std::is_same_v<T, BBText> ? "no text" : "its default"));
  return T{};
}
}  // namespace

template <>
bool SmartObjectsGlobalBlackboard::GetData<bool>(const std::string& name) const {
  return GetFrom<bool>(bb, name);
}
template <>
int SmartObjectsGlobalBlackboard::GetData<int>(const std::string& name) const {
  return GetFrom<int>(bb, name);
}
template <>
float SmartObjectsGlobalBlackboard::GetData<float>(const std::string& name) const {
  return GetFrom<float>(bb, name);
}
template <>
BBText SmartObjectsGlobalBlackboard::GetData<BBText>(const std::string& name) const {
  return GetFrom<BBText>(bb, name);
}

void SmartObjectsGlobalBlackboard::Awake() {
  SmartObjectsGlobalBlackboard* live = _instance.get();
  // One already being destroyed does not count as live, so its successor can take over the
  // reference.
  if (live && live != this && !live->isDestroying()) {
    engine::Destroy(this);
    return;
  }
  _instance = this;
}

void SmartObjectsGlobalBlackboard::OnDestroy() {
  // A duplicate destroyed by Awake also comes through here and must not clear the reference to the
  // live one.
  if (_instance.get() == this) _instance.reset();
}

void SmartObjectsGlobalBlackboard::Reset() {
  _instance.reset();
  Condition::SetEvaluator(&EvaluateLeaf);
}

void SmartObjectsGlobalBlackboard::describe(engine::TypeBuilder<SmartObjectsGlobalBlackboard>&) {}
ENGINE_TYPE(SmartObjectsGlobalBlackboard);
