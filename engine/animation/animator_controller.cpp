/*
 * Turns controller text into an AnimatorController whose cross references are plain indices, and
 * answers the look-ups by name or hash. FromText makes a ControllerReader for one document; its
 * Read takes the parameters first, then each layer with its states before its transitions, since
 * later parts name earlier ones. A place string such as layers[0].states[2].name grows on the way
 * down, so that a failure can say where it arose. Resource requests go through FromText as well,
 * by a loader registered during static initialisation.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/animation/document_reader.h"

#include "engine/animation/animator.h"
#include "engine/math/mathf.h"
#include "engine/registry/codec.h"
#include "engine/registry/load_context.h"
#include "engine/resources/resources.h"
#include "engine/registry/json_doc.h"
#include "engine/scene/json_read.h"

namespace engine {


// Rebuilds the whole table rather than adding to it. FindParameter judges it current by the
// parameter count alone, so a nameHash must not be changed in place after a look-up: the count
// would stay equal and the old slot would stay in use.
void AnimatorController::IndexParameters() const {
  // The size doubles from 8 until at least half of the slots are free: 4 parameters fit in 8, 5
  // need 16. The free slots are what ends the probing in FindParameter for an unknown hash; in a
  // full table it would go round for ever.
  size_t size = 8;
  while (size < 2 * parameters.size()) size *= 2;
  paramSlots_.assign(size, -1);
  const size_t mask = size - 1;
  for (size_t i = 0; i < parameters.size(); ++i) {
    const uint32_t hash = parameters[i].nameHash;
    // With a power of two the mask is the remainder by the size. In 8 slots the hashes 5 and 13
    // both start at slot 5, so the second one listed moves on to slot 6, and past the last slot
    // the probe wraps to 0.
    size_t slot = hash & mask;
    // The first of a hash listed twice keeps the slot.
    while (paramSlots_[slot] >= 0 &&
           parameters[static_cast<size_t>(paramSlots_[slot])].nameHash != hash)
      slot = (slot + 1) & mask;
    if (paramSlots_[slot] < 0) paramSlots_[slot] = static_cast<int>(i);
  }
  indexed_ = parameters.size();
}

int AnimatorController::FindLayer(std::string_view name) const {
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i].name == name) return static_cast<int>(i);
  return -1;
}

// Compares both hashes state by state, so the caller need not say whether it hashed a name or a
// path. The lowest index wins when two states match, and a layer out of range, -1 included, gives
// -1.
int AnimatorController::FindState(int layer, uint32_t hash) const {
  if (layer < 0 || layer >= static_cast<int>(layers.size())) return -1;
  const auto& states = layers[static_cast<size_t>(layer)].states;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
  return -1;
}

namespace {

// Reads one document, failing with "<file>: <place>: <problem>".
class ControllerReader : public animation_detail::DocumentReader {
 public:
  using DocumentReader::DocumentReader;



  // Keeps the authored kind of the value, null giving an empty argument. Whole numbers are tested
  // before numbers in general, so 3 is passed as an int while 3.5 goes on to Number. A list or an
  // object fails.
  MethodArg Arg(const JsonNode& v, const std::string& place) const {
    if (v.is_null()) return {};
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return static_cast<int>(v.get<int64_t>());
    if (v.is_number()) return Number(v, place);
    if (v.is_string()) return v.get<std::string>();
    Fail(place, "an event argument is a number, a string or a flag");
  }

  // Gives back a complete controller or fails on the way; a half-read one is not returned. The
  // format is checked before anything else in the object is interpreted.
  std::shared_ptr<AnimatorController> Read(const std::string& text) {
    JsonDoc read;
    if (!ReadJsonOrDiscarded(text, read)) Fail("document", "not valid JSON");
    const JsonNode& doc = read.root();
    if (!doc.is_object()) Fail("document", "expected an object");
    const JsonNode* format = doc.find("format");
    if (!format || !format->is_string() || format->text() != "animator/1")
      Fail("format", "expected \"animator/1\"");
    CheckKeys(doc, {"format", "parameters", "layers"}, "document");
    auto out = std::make_shared<AnimatorController>();
    // The members below reach the controller under construction through this plain pointer, while
    // `out` owns it. It has to be set before ReadParameters and ReadLayer run.
    ctrl_ = out.get();
    // Has to come before the layers: speed parameters, curves and conditions are turned into
    // indices through FindParameter while the layers are read. Without the list, any such name
    // fails.
    if (doc.contains("parameters")) ReadParameters(doc["parameters"]);
    const JsonNode& layers = Need(doc, "layers", "document");
    if (!layers.is_array() || layers.empty()) Fail("layers", "expected a list of at least one layer");
    for (size_t i = 0; i < layers.size(); ++i) ReadLayer(layers[i], "layers[" + std::to_string(i) + "]");
    return out;
  }

 private:
  void ReadParameters(const JsonNode& list) {
    if (!list.is_array()) Fail("parameters", "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string place = "parameters[" + std::to_string(i) + "]";
      const JsonNode& p = list[i];
      CheckKeys(p, {"name", "type", "default"}, place);
      AnimatorControllerParameter def;
      def.name = String(Need(p, "name", place), place + ".name");
      if (def.name.empty()) Fail(place + ".name", "empty parameter name");
      def.nameHash = Mathf::Hash32(def.name);
      // The test goes by hash, as all later look-ups do, so two different names with the same hash
      // are refused too; the second could not be reached. Each earlier parameter is already in the
      // list at this point.
      if (ctrl_->FindParameter(def.nameHash) >= 0)
        Fail(place + ".name", "parameter \"" + def.name + "\" listed twice");
      std::string type = String(Need(p, "type", place), place + ".type");
      std::string dplace = place + ".default";
      if (type == "float") {
        def.type = AnimatorControllerParameterType::Float;
        if (p.contains("default")) def.defaultFloat = Number(p["default"], dplace);
      } else if (type == "int") {
        def.type = AnimatorControllerParameterType::Int;
        if (p.contains("default")) {
          // A value such as 1.5 is refused here instead of being cut to 1.
          if (!p["default"].is_number_integer()) Fail(dplace, "expected a whole number");
          def.defaultInt = p["default"].get<int>();
        }
      } else if (type == "bool") {
        def.type = AnimatorControllerParameterType::Bool;
        if (p.contains("default")) def.defaultBool = Bool(p["default"], dplace);
      } else if (type == "trigger") {
        // A trigger has no default: one written in the document is not read.
        def.type = AnimatorControllerParameterType::Trigger;
      } else {
        Fail(place + ".type", "unknown parameter type \"" + type +
                                  "\" (float, int, bool or trigger)");
      }
      ctrl_->parameters.push_back(std::move(def));
    }
  }

  // Resolves a name once, at load, so that states and conditions carry an index. The parameter
  // list must therefore keep its order afterwards.
  int Param(const std::string& name, const std::string& place) const {
    int idx = ctrl_->FindParameter(Mathf::Hash32(name));
    if (idx < 0) Fail(place, "no parameter \"" + name + "\"");
    return idx;
  }

  // Builds the layer in a local and appends it at the end, so the check for a repeated name sees
  // the earlier layers and not this one.
  void ReadLayer(const JsonNode& l, const std::string& place) {
    CheckKeys(l, {"name", "weight", "default", "ik", "states", "transitions"}, place);
    AnimatorLayerDef layer;
    layer.name = String(Need(l, "name", place), place + ".name");
    if (ctrl_->FindLayer(layer.name) >= 0) Fail(place + ".name", "layer \"" + layer.name + "\" listed twice");
    if (l.contains("weight")) layer.weight = Mathf::Clamp01(Number(l["weight"], place + ".weight"));
    if (l.contains("ik")) layer.ikPass = Bool(l["ik"], place + ".ik");
    const JsonNode& states = Need(l, "states", place);
    if (!states.is_array() || states.empty())
      Fail(place + ".states", "expected a list of at least one state");
    for (size_t i = 0; i < states.size(); ++i)
      layer.states.push_back(ReadState(states[i], layer.name, place + ".states[" + std::to_string(i) + "]"));
    // Compares each state with those before it. Transitions and the default name their states, and
    // stateIndex returns the first match, so a second state of the same name could never be their
    // target.
    for (size_t i = 0; i < layer.states.size(); ++i)
      for (size_t j = 0; j < i; ++j)
        if (layer.states[i].name == layer.states[j].name)
          Fail(place + ".states[" + std::to_string(i) + "].name",
               "state \"" + layer.states[i].name + "\" listed twice");
    // Covers the states of this layer alone, so a transition cannot lead into another layer.
    // `where` serves the message only.
    auto stateIndex = [&](const std::string& name, const std::string& where) {
      for (size_t i = 0; i < layer.states.size(); ++i)
        if (layer.states[i].name == name) return static_cast<int>(i);
      Fail(where, "no state \"" + name + "\" in layer \"" + layer.name + "\"");
    };
    // Without a "default" the layer starts in the first state listed; the list is known not to be
    // empty.
    layer.defaultState = 0;
    if (l.contains("default"))
      layer.defaultState = stateIndex(String(l["default"], place + ".default"), place + ".default");
    // One list per state, empty ones included, made before the transitions are sorted in by their
    // `from` index. The loop that sets timeOnly also reads an entry for each state.
    layer.stateTransitions.resize(layer.states.size());
    if (l.contains("transitions")) {
      const JsonNode& ts = l["transitions"];
      if (!ts.is_array()) Fail(place + ".transitions", "expected a list");
      for (size_t i = 0; i < ts.size(); ++i) {
        std::string tp = place + ".transitions[" + std::to_string(i) + "]";
        const JsonNode& t = ts[i];
        CheckKeys(t, {"from", "to", "when", "exit_time", "duration", "offset", "interrupt", "to_self"}, tp);
        AnimatorTransitionDef def;
        std::string from = String(Need(t, "from", tp), tp + ".from");
        // "*" stands for any state and is tested before the names, so a state called "*" can be a
        // target but not a source here.
        def.from = from == "*" ? -1 : stateIndex(from, tp + ".from");
        def.to = stateIndex(String(Need(t, "to", tp), tp + ".to"), tp + ".to");
        // The flag is kept apart from the value, so an exit time of 0 differs from having none.
        // Values above 1 are accepted.
        if (t.contains("exit_time")) {
          def.hasExitTime = true;
          def.exitTime = Number(t["exit_time"], tp + ".exit_time");
          if (def.exitTime < 0) Fail(tp + ".exit_time", "negative exit time");
        }
        if (t.contains("duration")) {
          def.duration = Number(t["duration"], tp + ".duration");
          if (def.duration < 0) Fail(tp + ".duration", "negative duration");
        }
        if (t.contains("offset")) def.offset = Number(t["offset"], tp + ".offset");
        if (t.contains("interrupt")) def.interruptible = Bool(t["interrupt"], tp + ".interrupt");
        if (t.contains("to_self")) def.canTransitionToSelf = Bool(t["to_self"], tp + ".to_self");
        if (t.contains("when")) ReadConditions(t["when"], def, tp + ".when");
        // Appending keeps the authored order within each list. Any-state transitions are kept in
        // one list for the layer and not copied to its states.
        if (def.from < 0) layer.anyStateTransitions.push_back(std::move(def));
        else layer.stateTransitions[static_cast<size_t>(def.from)].push_back(std::move(def));
      }
    }
    // Runs after the transitions are sorted in, because timeOnly depends on them. In a layer with
    // a single "*" transition, a state without events, curves or behaviours is plain but not
    // timeOnly.
    for (size_t i = 0; i < layer.states.size(); ++i) {
      AnimatorStateDef& st = layer.states[i];
      st.plain = st.events.empty() && st.curves.empty() && st.behaviours.empty();
      st.timeOnly =
          st.plain && layer.anyStateTransitions.empty() && layer.stateTransitions[i].empty();
    }
    ctrl_->layers.push_back(std::move(layer));
  }

  // The type of the parameter decides the form of a condition, so the name is resolved first:
  // ["Reload"] for a trigger, ["Grounded", false] for a bool, ["Speed", ">", 0.5] for a float or
  // an int.
  void ReadConditions(const JsonNode& list, AnimatorTransitionDef& def, const std::string& place) {
    if (!list.is_array()) Fail(place, "expected a list of conditions");
    for (size_t i = 0; i < list.size(); ++i) {
      std::string cp = place + "[" + std::to_string(i) + "]";
      const JsonNode& c = list[i];
      if (!c.is_array() || c.empty()) Fail(cp, "expected a condition such as [\"Reload\"]");
      AnimatorConditionDef cond;
      // The typed zero selects the access by position; a bare 0 could also be taken as a null
      // pointer for the access by key.
      std::string name = String(c[size_t{0}], cp);
      cond.parameter = Param(name, cp);
      const auto& p = ctrl_->parameters[static_cast<size_t>(cond.parameter)];
      using T = AnimatorControllerParameterType;
      if (p.type == T::Trigger) {
        if (c.size() != 1) Fail(cp, "a trigger condition is [\"" + name + "\"]");
        cond.mode = AnimatorConditionMode::Trigger;
      } else if (p.type == T::Bool) {
        // The name alone means true, so ["Grounded"] and ["Grounded", true] both give If, and
        // ["Grounded", false] gives IfNot.
        if (c.size() == 1) cond.mode = AnimatorConditionMode::If;
        else if (c.size() == 2) cond.mode = Bool(c[1], cp + "[1]") ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot;
        else Fail(cp, "a bool condition is [\"" + name + "\", true]");
      } else {
        if (c.size() != 3) Fail(cp, "a number condition is [\"" + name + "\", \">\", 0.5]");
        std::string op = String(c[1], cp + "[1]");
        if (op == ">") cond.mode = AnimatorConditionMode::Greater;
        else if (op == "<") cond.mode = AnimatorConditionMode::Less;
        else if (op == "==") cond.mode = AnimatorConditionMode::Equals;
        else if (op == "!=") cond.mode = AnimatorConditionMode::NotEqual;
        else Fail(cp + "[1]", "unknown comparison \"" + op + "\" (> < == !=)");
        // Stored as a float for int parameters too, so whole thresholds are exact up to 16777216;
        // 16777217 would be rounded to that.
        cond.threshold = Number(c[2], cp + "[2]");
      }
      def.conditions.push_back(cond);
    }
  }

  // Needs the layer's name for the path hash: state "Run" in layer "Base" is hashed as "Run" and
  // as "Base.Run", the two forms FindState accepts. Repeated names are left to ReadLayer, which
  // sees the whole list.
  AnimatorStateDef ReadState(const JsonNode& s, const std::string& layerName, const std::string& place) {
    CheckKeys(s, {"name", "tag", "length", "speed", "speed_param", "loop", "events", "behaviours", "curves"}, place);
    AnimatorStateDef st;
    st.name = String(Need(s, "name", place), place + ".name");
    if (st.name.empty()) Fail(place + ".name", "empty state name");
    st.nameHash = Mathf::Hash32(st.name);
    st.fullPathHash = Mathf::Hash32(layerName + "." + st.name);
    if (s.contains("tag")) st.tag = String(s["tag"], place + ".tag");
    st.tagHash = Mathf::Hash32(st.tag);
    if (s.contains("length")) {
      st.length = Number(s["length"], place + ".length");
      // A length of 0 passes, so code that divides by the length has to allow for it.
      if (st.length < 0) Fail(place + ".length", "negative length");
    }
    if (s.contains("speed")) st.speed = Number(s["speed"], place + ".speed");
    if (s.contains("speed_param")) {
      std::string name = String(s["speed_param"], place + ".speed_param");
      st.speedParameter = Param(name, place + ".speed_param");
      if (ctrl_->parameters[static_cast<size_t>(st.speedParameter)].type != AnimatorControllerParameterType::Float)
        Fail(place + ".speed_param", "parameter \"" + name + "\" is not a float");
    }
    if (s.contains("loop")) st.loop = Bool(s["loop"], place + ".loop");
    if (s.contains("events")) {
      const JsonNode& ev = s["events"];
      if (!ev.is_array()) Fail(place + ".events", "expected a list");
      for (size_t i = 0; i < ev.size(); ++i) {
        std::string ep = place + ".events[" + std::to_string(i) + "]";
        CheckKeys(ev[i], {"t", "fn", "arg"}, ep);
        AnimatorEventDef e;
        e.time = Number(Need(ev[i], "t", ep), ep + ".t");
        if (e.time < 0) Fail(ep + ".t", "negative time");
        e.function = String(Need(ev[i], "fn", ep), ep + ".fn");
        if (ev[i].contains("arg")) e.arg = Arg(ev[i]["arg"], ep + ".arg");
        st.events.push_back(std::move(e));
      }
      // Sorted by time whatever the authored order, and stable so that events at one time keep
      // theirs: A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
      std::stable_sort(st.events.begin(), st.events.end(),
                       [](const AnimatorEventDef& a, const AnimatorEventDef& b) { return a.time < b.time; });
    }
    if (s.contains("behaviours")) {
      const JsonNode& bs = s["behaviours"];
      if (!bs.is_array()) Fail(place + ".behaviours", "expected a list");
      const TypeInfo* base = Registry::instance().Of<StateMachineBehaviour>();
      for (size_t i = 0; i < bs.size(); ++i) {
        std::string bp = place + ".behaviours[" + std::to_string(i) + "]";
        CheckKeys(bs[i], {"type", "fields"}, bp);
        std::string type = String(Need(bs[i], "type", bp), bp + ".type");
        const TypeInfo* t = Registry::instance().Find(type);
        if (!t) Fail(bp + ".type", "unknown type \"" + type + "\"");
        // The later cast back from void* relies on this test: a type is taken only if it derives
        // from StateMachineBehaviour and can be created. If the base itself is not registered,
        // every type is refused.
        if (!base || !t->IsA(base) || !t->create) Fail(bp + ".type", "\"" + type + "\" is not a state behaviour");
        StateBehaviourDef def;
        def.type = t;
        void* obj = t->create();
        // Ownership is taken before the fields are read, so the object is destroyed if reading
        // them throws. The type's own destroy is the deleter, since a void pointer cannot be
        // deleted by itself.
        def.prototype = std::shared_ptr<void>(obj, t->destroy);
        if (bs[i].contains("fields")) {
          LoadContext ctx;
          ctx.file = file_;
          ctx.objectPath = bp;
          ctx.component = type;
          ctx.strict = true;
          detail::ReadRecord(t, obj, bs[i]["fields"], ctx);
          // Comes after the record is read and while the prototype and the context are both still
          // alive.
          ctx.RunDeferred();
        }
        st.behaviours.push_back(std::move(def));
      }
    }
    if (s.contains("curves")) {
      const JsonNode& cs = s["curves"];
      if (!cs.is_object()) Fail(place + ".curves", "expected an object of parameter curves");
      for (const auto& [key, value] : cs.members()) {
        const std::string name(key);
        std::string cp = place + ".curves." + name;
        // The key of a curve is the name of the parameter it drives. It is stored as an index, and
        // the type test below admits floats only.
        int idx = Param(name, cp);
        if (ctrl_->parameters[static_cast<size_t>(idx)].type != AnimatorControllerParameterType::Float)
          Fail(cp, "parameter \"" + name + "\" is not a float");
        Curve curve;
        LoadContext ctx;
        ctx.file = file_;
        ctx.objectPath = cp;
        Codec<Curve>::read(curve, value, ctx);
        st.curves.emplace_back(idx, std::move(curve));
      }
    }
    return st;
  }

  // Not owned; valid while Read holds the controller.
  AnimatorController* ctrl_ = nullptr;
};

}  // namespace

// Each call has its own reader, so no state passes from one document to the next. `file` is handed
// to the reader for its messages; the asset's path is not set here.
std::shared_ptr<AnimatorController> AnimatorController::FromText(std::string_view file,
                                                                 const std::string& text) {
  ControllerReader reader(file);
  return reader.Read(text);
}

namespace {
// The constant exists for its initialiser, which registers the loader before it can be asked for.
// The inner function runs later, once per request, and a parse that throws leaves it before
// setPath.
const bool kControllerLoader = [] {
  Resources::RegisterLoader(std::type_index(typeid(AnimatorController)), {".anim.json"},
                            [](const Resources::LoadRequest& r) -> std::shared_ptr<void> {
                              auto c = AnimatorController::FromText(r.file.string(), r.bytes);
                              c->setPath(r.path);
                              return c;
                            });
  return true;
}();
}  // namespace

}  // namespace engine
