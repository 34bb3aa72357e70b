/*
 * Compares objectives by definition and evaluates the condition trees of blackboard objectives.
 * Eval and CheckMonitor descend from composites to leaves, and a leaf's Eval passes itself to one
 * evaluator shared by the whole process. SetEvaluator has to run before leaves can give true.
 * Equality starts at the objective list, goes through SameDefinition and ends in SameTree, which
 * walks two trees in step.
 */
#include "missions/definitions/mission_objetive.h"

#include <utility>

namespace {
// A function-local static is built on first use, so SetEvaluator also works when called during
// static initialisation.
BlackboardObjetive::Condition::Evaluator& LeafEvaluator() {
  static BlackboardObjetive::Condition::Evaluator evaluator;
  return evaluator;
}
}  // namespace

// The cast keeps equality symmetric: a plain objective never equals a blackboard one, whichever
// side the call is made on.
bool MissionObjetive::SameDefinition(const MissionObjetive& other) const {
  return objType_ == other.objType_ && value_ == other.value_ && name_ == other.name_ &&
         (dynamic_cast<const BlackboardObjetive*>(&other) == nullptr);
}

void BlackboardObjetive::Condition::SetEvaluator(Evaluator evaluator) {
  LeafEvaluator() = std::move(evaluator);
}

bool BlackboardObjetive::Condition::Eval() const {
  const Evaluator& evaluator = LeafEvaluator();
  return evaluator ? evaluator(*this) : false;
}

// Every constant is compared, even those DType does not select, and floats must match exactly. Bb
// is left out because it is a binding, not part of the definition.
bool BlackboardObjetive::Condition::SameTree(const ObjCondition& other) const {
  auto* o = dynamic_cast<const Condition*>(&other);
  return o && IsMonitor() == o->IsMonitor() && DataName == o->DataName && Cmp == o->Cmp &&
         DType == o->DType && DataBool == o->DataBool && DataInt == o->DataInt &&
         DataFloat == o->DataFloat && DataString == o->DataString;
}

BlackboardObjetive::CompositeCondition::~CompositeCondition() {
  // Entries of composite entries are moved up here before their owner goes, so that each
  // destructor frees leaves and empty composites only.
  std::vector<std::unique_ptr<ObjCondition>> pending = std::move(conditions);
  monitors.clear();
  while (!pending.empty()) {
    std::unique_ptr<ObjCondition> c = std::move(pending.back());
    pending.pop_back();
    if (auto* comp = dynamic_cast<CompositeCondition*>(c.get())) {
      for (auto& entry : comp->conditions) pending.push_back(std::move(entry));
      comp->conditions.clear();
      comp->monitors.clear();
    }
  }
}

void BlackboardObjetive::CompositeCondition::AddCondition(std::unique_ptr<ObjCondition> cond) {
  if (!cond) return;
  // The raw pointer is taken before the move below empties cond. The flag is read only here, so a
  // later SetMonitor does not change the list.
  if (cond->IsMonitor()) monitors.push_back(cond.get());
  conditions.push_back(std::move(cond));
}

// Stops at the first entry that decides the result, then applies Negate. For example, OR over
// false, true stops at the second entry with true, and Negate turns that into false. With no
// entries, AND starts and stays true, OR false.
bool BlackboardObjetive::CompositeCondition::Eval() const {
  bool result;
  if (Op == LogicalOp::OR) {
    result = false;
    for (const auto& c : conditions)
      if (c->Eval()) {
        result = true;
        break;
      }
  } else {
    result = true;
    for (const auto& c : conditions)
      if (!c->Eval()) {
        result = false;
        break;
      }
  }
  return Negate ? !result : result;
}

bool BlackboardObjetive::CompositeCondition::CheckMonitor() const {
  bool result;
  if (Op == LogicalOp::OR) {
    result = false;
    // Only direct entries listed as monitors are asked, so a monitor beneath a composite that was
    // not flagged when added is not reached.
    for (const ObjCondition* c : monitors)
      if (c->CheckMonitor()) {
        result = true;
        break;
      }
  } else {
    result = true;
    for (const ObjCondition* c : monitors)
      if (!c->CheckMonitor()) {
        result = false;
        break;
      }
  }
  return Negate ? !result : result;
}

void BlackboardObjetive::CompositeCondition::SetBlackboard(SmartObjectsGlobalBlackboard* bb) {
  for (auto& c : conditions) c->SetBlackboard(bb);
}

bool BlackboardObjetive::CompositeCondition::SameTree(const ObjCondition& other) const {
  auto* o = dynamic_cast<const CompositeCondition*>(&other);
  if (!o || IsMonitor() != o->IsMonitor() || Op != o->Op || Negate != o->Negate ||
      conditions.size() != o->conditions.size() || monitors.size() != o->monitors.size())
    return false;
  // The sizes were checked equal above, so the index is valid in both. Order counts: the same
  // entries in another order compare different.
  for (size_t i = 0; i < conditions.size(); ++i)
    if (!conditions[i]->SameTree(*o->conditions[i])) return false;
  return true;
}

bool BlackboardObjetive::SameDefinition(const MissionObjetive& other) const {
  auto* o = dynamic_cast<const BlackboardObjetive*>(&other);
  if (!o || ObjType() != o->ObjType() || Value() != o->Value() || Name() != o->Name())
    return false;
  // Guards the dereference below: a missing condition equals only another missing one.
  if (!condition || !o->condition) return !condition && !o->condition;
  return condition->SameTree(*o->condition);
}

bool operator==(const MissionObjetiveList& a, const MissionObjetiveList& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!a[i] || !b[i]) {
      // At least one pointer is null here, so they are equal only if both are.
      if (a[i] != b[i]) return false;
      continue;
    }
    if (!a[i]->SameDefinition(*b[i])) return false;
  }
  return true;
}
