#include "engine/scene/scene_loader.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/world.h"
#include "engine/log/debug.h"
#include "engine/registry/asset_ref.h"
#include "engine/registry/codec.h"
#include "engine/registry/index_key.h"
#include "engine/registry/json_doc.h"
#include "engine/registry/type_lookup.h"
#include "engine/resources/resources.h"
#include "engine/scene/json_nesting.h"
#include "engine/scene/json_read.h"
#include "engine/scene/project.h"
#include "engine/scene/template_asset.h"

namespace engine {

namespace {

std::string LineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      col = 1;
    } else {
      ++col;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// Nesting of the JSON text itself (see json_nesting.h): objects take two levels each (the object
// and its "children"), components and their fields a few more.
constexpr size_t kMaxJsonDepth = 2 * SceneBuilder::kMaxDepth + 64;

// Templates being read, innermost last: a template that instances itself, directly or through
// others, would otherwise load forever.
std::vector<std::string>& TemplatesLoading() {
  static std::vector<std::string> loading;
  return loading;
}

// While objects are read, the context names an object by a short mark holding its index; the
// path replaces the mark only in the message of an error (see SceneBuilder::Impl::Expanded).
constexpr char kMark = '\x1f';

// Documents read from scene and template files, kept across engine resets and asset unloads so
// that a file read again is not parsed again: a mission's screens and effects are dropped with the
// unused assets at every scene change (the result screen's templates are read at the end of each
// mission), and an engine reset drops every asset. An entry serves only the very bytes it was read
// from, so a changed file is read anew; past kKeptText bytes of text the least recently used go.
// A document is only ever read once kept: builders take it as a constant.
class KeptDocuments {
 public:
  static constexpr size_t kKeptText = size_t{1} << 20;

  std::shared_ptr<JsonDoc> Find(const std::string& file, const std::string& text) {
    auto it = entries_.find(file);
    if (it == entries_.end() || it->second.Text() != text) return nullptr;
    it->second.used = ++clock_;
    return it->second.doc;
  }

  void Keep(const std::string& file, const std::string& text, std::shared_ptr<JsonDoc> doc) {
    Forget(file);
    if (text.size() > kKeptText) return;
    while (textBytes_ + text.size() > kKeptText) {
      auto oldest = entries_.begin();
      for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.used < oldest->second.used) oldest = it;
      Forget(oldest->first);
    }
    textBytes_ += text.size();
    // A document read by the quick reader holds the very text it was read from: no second copy.
    std::string own =
        doc && (doc->text().data() == text.data() || doc->text() == text) ? std::string() : text;
    entries_[file] = Entry{std::move(own), text.size(), std::move(doc), ++clock_};
  }

  size_t size() const { return entries_.size(); }

  void Clear() {
    while (!entries_.empty()) Forget(entries_.begin()->first);
  }

  ~KeptDocuments() { Clear(); }

 private:
  struct Entry {
    std::string text;  // the text read, unless the document holds it
    size_t bytes = 0;  // its size
    std::shared_ptr<JsonDoc> doc;
    uint64_t used = 0;
    std::string_view Text() const { return bytes && text.empty() ? doc->text() : text; }
  };

  void Forget(const std::string& file) {
    auto it = entries_.find(file);
    if (it == entries_.end()) return;
    textBytes_ -= it->second.bytes;
    entries_.erase(it);  // a builder still reading the document holds its own share
  }

  std::unordered_map<std::string, Entry> entries_;
  size_t textBytes_ = 0;
  uint64_t clock_ = 0;
};

// Never destroyed: at exit the documents' memory goes back with the process's (ForgetKeptDocuments
// frees them while the program runs).
KeptDocuments& Kept() {
  static KeptDocuments* const kept = new KeptDocuments;
  return *kept;
}

// The members an object's entry may have, found in one walk over its keys.
struct ObjectMembers {
  const JsonNode* id = nullptr;
  const JsonNode* name = nullptr;
  const JsonNode* active = nullptr;
  const JsonNode* layer = nullptr;
  const JsonNode* tag = nullptr;
  const JsonNode* persistent = nullptr;
  const JsonNode* transform = nullptr;
  const JsonNode* rect = nullptr;
  const JsonNode* components = nullptr;
  const JsonNode* children = nullptr;
  const JsonNode* parent = nullptr;
  const JsonNode* templatePath = nullptr;
  const JsonNode* overrides = nullptr;

  // The place of `key`'s value, null for a key objects do not have. Told apart by their length
  // and first letter, then compared whole.
  const JsonNode** Find(std::string_view key) {
    auto is = [key](std::string_view name, const JsonNode*& member) -> const JsonNode** {
      return key == name ? &member : nullptr;
    };
    switch (key.size()) {
      case 2:
        return is("id", id);
      case 3:
        return is("tag", tag);
      case 4:
        return key[0] == 'n' ? is("name", name) : is("rect", rect);
      case 5:
        return is("layer", layer);
      case 6:
        return key[0] == 'a' ? is("active", active) : is("parent", parent);
      case 8:
        return key[0] == 'c' ? is("children", children) : is("template", templatePath);
      case 9:
        return key[0] == 't' ? is("transform", transform) : is("overrides", overrides);
      case 10:
        return key[0] == 'c' ? is("components", components) : is("persistent", persistent);
      default:
        return nullptr;
    }
  }
};

// Values by a file's ids, in one open-addressed table (no node for each id). A slot is free while
// its value is `none`, which no id is given.
template <class T, T none>
class IdTable {
 public:
  // The value of `id`, `none` when it has none.
  T Find(int64_t id) const { return slots_.empty() ? none : slots_[SlotOf(id)].value; }
  // The place of `id`'s value (`none` until set).
  T& operator[](int64_t id) {
    if (2 * (used_ + 1) > slots_.size()) Rehash(slots_.empty() ? 64 : 2 * slots_.size());
    Slot& slot = slots_[SlotOf(id)];
    if (slot.value == none) {
      slot.id = id;
      ++used_;
    }
    return slot.value;
  }
  // Gives `id` its value; false when it has one already.
  bool Add(int64_t id, T value) {
    T& place = (*this)[id];
    if (place != none) return false;
    place = value;
    return true;
  }

 private:
  struct Slot {
    int64_t id = 0;
    T value = none;
  };

  // Fibonacci hashing of the id: its high bits pick the first slot, then the next ones in turn up
  // to the id's or a free one (the table is never full).
  size_t SlotOf(int64_t id) const {
    const size_t mask = slots_.size() - 1;
    size_t i = static_cast<size_t>((static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull) >>
                                   (64 - shift_));
    while (slots_[i].value != none && slots_[i].id != id) i = (i + 1) & mask;
    return i;
  }

  void Rehash(size_t slots) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(slots, Slot{});
    shift_ = 0;
    while ((size_t{1} << shift_) < slots) ++shift_;
    used_ = 0;
    for (const Slot& slot : old)
      if (slot.value != none) {
        slots_[SlotOf(slot.id)] = slot;
        ++used_;
      }
  }

  std::vector<Slot> slots_;  // a power of two, at most half used
  int shift_ = 0;            // slots_.size() is 2^shift_
  size_t used_ = 0;          // slots given an id (some may still hold `none`)
};

}  // namespace

struct SceneBuilder::Impl {
  std::string file;
  Scene* scene = nullptr;
  bool prototype = false;
  bool keep = false;  // the document read is kept for the same file's same text (KeptDocuments)
  std::shared_ptr<JsonDoc> doc;  // read only once Open has it
  LoadContext ctx;

  // One entry per object, in depth-first file order. Paths are not kept: PathOf builds one.
  struct Item {
    const JsonNode* j = nullptr;
    int parent = -1;  // index into items
    int depth = 1;    // 1 for a root
    GameObject* go = nullptr;
    int children = 0;  // the items listed under it (their lists' room is made once)
  };
  std::vector<Item> items;
  size_t next = 0;
  // The last object listed so far with each id, for "parent".
  IdTable<int, -1> itemById;
  IdTable<GameObject*, nullptr> ids;
  IdTable<Component*, nullptr> cids;
  struct PendingFields {
    Component* c;
    const JsonNode* fields;
    int item;
    bool rect = false;  // the object's "rect", read into its RectTransform
  };
  std::vector<PendingFields> fields;
  struct PendingOverride {
    GameObject* root;
    const JsonNode* overrides;
    int item;
  };
  std::vector<PendingOverride> overrides;
  std::vector<std::shared_ptr<Template>> templatesUsed;
  std::vector<GameObject*> roots, persistentRoots;
  const TypeInfo* rectType = nullptr;  // found at the first "rect"
  bool discarded = false;

  static std::string NameOf(const JsonNode& o) {
    if (o.contains("name") && o["name"].is_string()) return o["name"].get<std::string>();
    if (o.contains("template") && o["template"].is_string())
      return o["template"].get<std::string>();
    return "GameObject";
  }

  // "Root/Child/Leaf", walking up the parents.
  std::string PathOf(int item) const {
    std::vector<std::string> names;
    for (int i = item; i >= 0; i = items[static_cast<size_t>(i)].parent)
      names.push_back(NameOf(*items[static_cast<size_t>(i)].j));
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
      if (!path.empty()) path += '/';
      path += *it;
    }
    return path;
  }

  void SetObject(int item) {
    // Made whole, then written in one assignment: the mark fits the string's own room, so no
    // object allocates for it.
    char mark[16];
    mark[0] = kMark;
    char* end = std::to_chars(mark + 1, mark + sizeof mark - 1, item).ptr;
    *end++ = kMark;
    ctx.objectPath.assign(mark, end);
  }

  // The message of an error with the mark of an object replaced by its path. The context puts
  // the object right after the file name.
  std::string Expanded(const std::string& message) const {
    const std::string head = file + ": object '" + kMark;
    if (message.compare(0, head.size(), head) != 0) return message;
    const size_t end = message.find(kMark, head.size());
    if (end == std::string::npos) return message;
    size_t item = 0;
    for (size_t i = head.size(); i < end; ++i) {
      if (message[i] < '0' || message[i] > '9') return message;
      item = item * 10 + static_cast<size_t>(message[i] - '0');
      if (item >= items.size()) return message;
    }
    if (end == head.size()) return message;
    return file + ": object '" + PathOf(static_cast<int>(item)) + message.substr(end + 1);
  }

  // Lists every object of `top` (a list of roots, or the one root when `single`) and their
  // children depth first, in file order. Walks with its own stack, not by recursion.
  void Flatten(const JsonNode& top, const char* key, bool single) {
    if (!single && !top.is_array()) {
      KeyScope k(ctx, key);
      ctx.Fail("expected a list of objects");
    }
    struct Level {
      const JsonNode* list;
      const JsonNode* only;  // the single root instead of a list
      size_t next;
      int parent;
      size_t size() const { return only ? 1 : list->size(); }
      const JsonNode& at(size_t i) const { return only ? *only : (*list)[i]; }
    };
    std::vector<Level> stack{{single ? nullptr : &top, single ? &top : nullptr, 0, -1}};
    // The object that messages name: the parent of the last child listed, marked in the context
    // only when a message is made (a root's names what the context named last, if anything).
    int named = -1;
    auto mark = [&] {
      if (named >= 0) SetObject(named);
    };
    while (!stack.empty()) {
      Level& level = stack.back();
      if (level.next == level.size()) {
        stack.pop_back();
        continue;
      }
      const size_t i = level.next++;
      const int structural = level.parent;
      const JsonNode& o = level.at(i);
      const char* const listKey = structural < 0 ? key : "children";
      if (structural >= 0) named = structural;
      if (!o.is_object()) {
        mark();
        KeyScope k(ctx, listKey + ("[" + std::to_string(i) + "]"));
        ctx.Fail("expected an object");
      }
      // The three members the listing reads, found in one walk over the object's keys.
      const JsonNode *parentId = nullptr, *id = nullptr, *childList = nullptr;
      for (const auto& [name, value] : o.members()) {
        const std::string_view member = name;  // compared by length first, without a call
        if (member == "parent")
          parentId = &value;
        else if (member == "id")
          id = &value;
        else if (member == "children")
          childList = &value;
      }
      int p = structural;
      if (parentId) {
        if (!parentId->is_number_integer()) {
          mark();
          ctx.Fail("\"parent\" must be an object id");
        }
        const int64_t pid = parentId->get<int64_t>();
        const int found = itemById.Find(pid);
        if (found < 0) {
          mark();
          KeyScope k(ctx, listKey + ("[" + std::to_string(i) + "]"));
          ctx.Fail("parent id " + std::to_string(pid) + " must be listed before its child");
        }
        p = found;
      }
      const int depth = p < 0 ? 1 : items[static_cast<size_t>(p)].depth + 1;
      if (p >= 0) ++items[static_cast<size_t>(p)].children;
      items.push_back({&o, p, depth, nullptr});
      const int self = static_cast<int>(items.size()) - 1;
      if (depth > static_cast<int>(kMaxDepth)) {
        SetObject(self);
        ctx.Fail("objects nest deeper than " + std::to_string(kMaxDepth) + " levels");
      }
      if (id && id->is_number_integer()) itemById[id->get<int64_t>()] = self;
      if (childList) {
        const JsonNode& children = *childList;
        if (!children.is_array()) {
          SetObject(self);
          KeyScope k(ctx, "children");
          ctx.Fail("expected a list of objects");
        }
        stack.push_back({&children, nullptr, 0, self});  // `level` is not used past this point
      }
    }
    ctx.objectPath.clear();
  }

  // `take`, when given, is `text` itself, which the document may take instead of a copy.
  void Open(const std::string& text, std::string* take) {
    if (keep) doc = Kept().Find(file, text);
    if (!doc) {
      bool taken = false;
      doc = Read(text, take, taken);
      // The text is the document's own where it took it.
      if (keep) Kept().Keep(file, taken ? doc->text() : text, doc);
    }
    Check(doc->root());
  }

  // `taken`: the document took `*take`.
  std::shared_ptr<JsonDoc> Read(const std::string& text, std::string* take, bool& taken) {
    // What the quick reader takes nests within the limit; the rest is counted before it is parsed.
    static_assert(static_cast<size_t>(kReadJsonQuicklyDepth) <= kMaxJsonDepth);
    if (auto read = std::make_shared<JsonDoc>();
        take ? (taken = ReadJsonQuicklyTakingText(std::move(*take), *read))
             : ReadJsonQuickly(text, *read))
      return read;
    RefuseNestingOver(text, kMaxJsonDepth, ctx);
    json parsed;
    try {
      parsed = json::parse(text);
    } catch (const json::parse_error& e) {
      ctx.Fail("not valid JSON (" + LineAndColumn(text, e.byte ? e.byte - 1 : 0) + ")");
    } catch (const json::exception& e) {  // a number out of range
      ctx.Fail(std::string("not valid JSON: ") + e.what());
    }
    auto read = std::make_shared<JsonDoc>();
    JsonDoc::FromJson(parsed, *read);
    FreeJson(parsed);
    return read;
  }

  // The document's frame, then its objects listed (Flatten).
  void Check(const JsonNode& top) {
    const char* want = prototype ? "template/1" : "scene/1";
    const JsonNode* format = top.find("format");
    if (!format || !format->is_string() || format->text() != want)
      ctx.Fail(std::string("expected {\"format\": \"") + want + "\", ...}");
    for (const auto& [key, value] : top.members())
      if (key != "format" && key != (prototype ? "root" : "objects")) {
        KeyScope k(ctx, key);
        ctx.Fail("unknown key");
      }
    if (prototype) {
      if (!top.contains("root") || !top["root"].is_object())
        ctx.Fail("a template needs one \"root\" object");
      ctx.keys.clear();
      Flatten(top["root"], "root", true);
    } else {
      if (!top.contains("objects")) ctx.Fail("a scene needs \"objects\"");
      Flatten(top["objects"], "objects", false);
    }
  }

  void ReadPose(Transform* t, const JsonNode& tr) {
    KeyScope k(ctx, "transform");
    if (!tr.is_object()) ctx.Fail("expected {\"p\": [x, y, z], \"r\": [x, y, z], \"s\": [x, y, z]}");
    // The four members found in one walk over the keys (the first unknown one refused), then
    // applied in their own order: a rotation "q" after "r".
    const JsonNode *position = nullptr, *euler = nullptr, *rotation = nullptr, *scale = nullptr;
    for (const auto& [name, value] : tr.members()) {
      const std::string_view key = name;
      if (key == "p")
        position = &value;
      else if (key == "r")
        euler = &value;
      else if (key == "q")
        rotation = &value;
      else if (key == "s")
        scale = &value;
      else {
        KeyScope k2(ctx, name);
        ctx.Fail("unknown transform key (p, r, q or s)");
      }
    }
    if (position) {
      Vector3 p;
      KeyScope k2(ctx, "p");
      Codec<Vector3>::read(p, *position, ctx);
      t->setLocalPosition(p);
    }
    if (euler) {
      Vector3 r;
      KeyScope k2(ctx, "r");
      Codec<Vector3>::read(r, *euler, ctx);
      t->setLocalRotation(Quaternion::Euler(r));
    }
    if (rotation) {
      Quaternion q;
      KeyScope k2(ctx, "q");
      detail::ReadFloats(*rotation, ctx, &q.x, 4, "numbers (x, y, z, w)");
      t->setLocalRotation(q);
    }
    if (scale) {
      Vector3 s;
      KeyScope k2(ctx, "s");
      Codec<Vector3>::read(s, *scale, ctx);
      t->setLocalScale(s);
    }
  }

  void ApplyCommon(GameObject* go, const ObjectMembers& o) {
    if (o.name) {
      KeyScope k(ctx, "name");
      if (!o.name->is_string()) ctx.Fail("expected a text");
      go->setName(o.name->text());
    }
    if (o.tag) {
      KeyScope k(ctx, "tag");
      if (!o.tag->is_string()) ctx.Fail("expected a text");
      const std::string_view tag = o.tag->text();
      if (Project::loaded() && !Project::HasTag(tag))
        ctx.Fail("unknown tag '" + std::string(tag) + "'");
      go->setTag(tag);
    }
    if (o.layer) {
      KeyScope k(ctx, "layer");
      int layer = -1;
      if (o.layer->is_number_integer())
        layer = o.layer->get<int>();
      else if (o.layer->is_string())
        layer = Project::NameToLayer(o.layer->text());
      if (layer < 0 || layer > 31) ctx.Fail("unknown layer " + o.layer->dump());
      go->setLayer(layer);
    }
    if (o.active) {
      KeyScope k(ctx, "active");
      if (!o.active->is_boolean()) ctx.Fail("expected true or false");
      World::Get().SetActiveSelfInert(go, o.active->get<bool>());
    }
    if (o.transform) ReadPose(go->transform(), *o.transform);
  }

  void CreateOne(size_t index) {
    Item& item = items[index];
    const int self = static_cast<int>(index);
    SetObject(self);
    ctx.component = {};
    ObjectMembers o;
    for (const auto& [key, value] : item.j->members()) {
      const JsonNode** member = o.Find(key);
      if (!member) {
        KeyScope k(ctx, key);
        ctx.Fail("unknown object key");
      }
      *member = &value;
    }
    World& w = World::Get();
    GameObject* parent = item.parent >= 0 ? items[static_cast<size_t>(item.parent)].go : nullptr;
    GameObject* go = nullptr;
    if (o.templatePath) {
      KeyScope k(ctx, "template");
      if (!o.templatePath->is_string()) ctx.Fail("expected a template path");
      const std::string_view path = o.templatePath->text();
      const auto& loading = TemplatesLoading();
      if (std::find(loading.begin(), loading.end(), path) != loading.end())
        ctx.Fail("template '" + std::string(path) + "' contains itself");
      auto tmpl = Resources::Load<Template>(path);
      if (!tmpl || !tmpl->root()) ctx.Fail("missing template '" + std::string(path) + "'");
      templatesUsed.push_back(tmpl);
      CloneContext cc;
      go = w.CloneTree(tmpl->root(), prototype, cc);
      if (o.overrides) overrides.push_back({go, o.overrides, self});
    } else {
      if (o.overrides) ctx.Fail("\"overrides\" only apply to a template instance");
      Transform* custom = nullptr;
      if (o.rect) {
        if (!rectType) rectType = Registry::instance().Find("RectTransform");
        const TypeInfo* rt = rectType;
        if (!rt || !rt->createComponent) ctx.Fail("\"rect\" needs the UI module (RectTransform)");
        custom = static_cast<Transform*>(rt->createComponent());
        w.SetComponentType(custom, rt);
      }
      // Made with its name (ApplyCommon then finds it named so), not renamed once made.
      const std::string_view name =
          o.name && o.name->is_string() ? o.name->text() : std::string_view("GameObject");
      go = w.NewObject(name, nullptr, custom, prototype);
    }
    item.go = go;
    if (item.children > 0)
      w.ReserveChildren(go->transform(), static_cast<size_t>(go->transform()->childCount()) +
                                             static_cast<size_t>(item.children));
    if (o.id) {
      KeyScope k(ctx, "id");
      if (!o.id->is_number_integer()) ctx.Fail("an id must be a whole number");
      int64_t id = o.id->get<int64_t>();
      if (!ids.Add(id, go)) ctx.Fail("duplicate id " + std::to_string(id));
    }
    if (parent)
      w.Place(go, parent->transform(), nullptr);
    else {
      if (scene) w.Place(go, nullptr, scene);
      roots.push_back(go);
    }
    ApplyCommon(go, o);
    if (o.persistent) {
      KeyScope k(ctx, "persistent");
      if (!o.persistent->is_boolean()) ctx.Fail("expected true or false");
      if (o.persistent->get<bool>()) {
        if (parent) ctx.Fail("only root objects can be persistent");
        persistentRoots.push_back(go);
      }
    }
    if (o.rect) fields.push_back({go->transform(), o.rect, self, true});
    if (o.components) {
      KeyScope k(ctx, "components");
      const JsonNode& comps = *o.components;
      if (!comps.is_array()) ctx.Fail("expected a list of components");
      for (size_t i = 0; i < comps.size(); ++i) {
        const IndexKey index(i);
        KeyScope k2(ctx, index.view());
        const JsonNode& c = comps[i];
        const JsonNode *typeName = nullptr, *enabled = nullptr, *compFields = nullptr,
                       *cid = nullptr;
        const std::string_view* unknown = nullptr;  // the first key of no meaning
        if (c.is_object())
          for (const auto& [key, value] : c.members()) {
            if (const std::string_view member = key; member == "type")
              typeName = &value;
            else if (member == "enabled")
              enabled = &value;
            else if (member == "fields")
              compFields = &value;
            else if (member == "cid")
              cid = &value;
            else if (!unknown)
              unknown = &key;
          }
        if (!typeName || !typeName->is_string()) ctx.Fail("a component needs a \"type\"");
        if (unknown) {
          KeyScope k3(ctx, *unknown);
          ctx.Fail("unknown component key (type, enabled, fields, cid)");
        }
        const std::string_view type = typeName->text();
        const TypeInfo* t = FindTypeNamed(type);
        if (!t || !t->isComponent) ctx.Fail("unknown component type '" + std::string(type) + "'");
        if (!t->createComponent)
          ctx.Fail("component type '" + std::string(type) + "' cannot be created");
        static const TypeInfo* const kTransformType = Registry::instance().Of<Transform>();
        if (t->IsA(kTransformType))
          ctx.Fail("a transform is given by \"transform\" or \"rect\", not as a component");
        Component* comp = t->createComponent();
        w.AttachInert(go, comp, t);
        if (enabled) {
          if (!enabled->is_boolean()) ctx.Fail("\"enabled\" must be true or false");
          if (auto* b = dynamic_cast<Behaviour*>(comp)) b->setEnabled(enabled->get<bool>());
        }
        if (cid) {
          if (!cid->is_number_integer()) ctx.Fail("\"cid\" must be a whole number");
          if (!cids.Add(cid->get<int64_t>(), comp))
            ctx.Fail("duplicate cid " + std::to_string(cid->get<int64_t>()));
        }
        if (compFields) fields.push_back({comp, compFields, self, false});
      }
    }
  }

  void FinishFields() {
    int marked = -1;  // the object the context names: an object's records follow one another
    for (auto& f : fields) {
      if (f.item != marked) SetObject(marked = f.item);
      const TypeInfo* t = f.c->typeInfo();
      ctx.component = t ? std::string_view(t->name) : std::string_view();
      ctx.keys.clear();
      if (!t || !t->fromComponent) ctx.Fail("component has no registered fields");
      KeyScope k(ctx, f.rect ? "rect" : "fields");
      detail::ReadRecord(t, t->fromComponent(f.c), *f.fields, ctx);
    }
    ctx.component = {};
    ctx.RunDeferred();
    for (auto& ov : overrides) {
      SetObject(ov.item);
      ctx.keys.clear();
      KeyScope k(ctx, "overrides");
      if (!ov.overrides->is_array()) ctx.Fail("expected a list of overrides");
      for (size_t i = 0; i < ov.overrides->size(); ++i) {
        const IndexKey index(i);
        KeyScope k2(ctx, index.view());
        const JsonNode& o = (*ov.overrides)[i];
        Component* c = FindOverrideTarget(ov.root, o);
        const TypeInfo* t = c->typeInfo();
        if (!o.contains("fields")) ctx.Fail("an override needs \"fields\"");
        KeyScope k3(ctx, "fields");
        detail::ReadRecord(t, t->fromComponent(c), o["fields"], ctx);
      }
    }
    ctx.RunDeferred();
  }

  Component* FindOverrideTarget(GameObject* root, const JsonNode& ov) {
    if (!ov.is_object()) ctx.Fail("an override is {\"path\": \"A/B\", \"comp\": \"Type\", \"fields\": {...}}");
    // As nlohmann's value("path", ""): a path that is not a text throws its type error.
    const JsonNode* given = ov.find("path");
    const std::string path = !given              ? std::string()
                             : given->is_string() ? std::string(given->text())
                                                  : ToJson(*given).get<std::string>();
    Transform* t = path.empty() ? root->transform() : root->transform()->Find(path);
    if (!t) ctx.Fail("no child '" + path + "' in the template instance");
    if (!ov.contains("comp") || !ov["comp"].is_string()) ctx.Fail("an override needs \"comp\"");
    std::string comp = ov["comp"].get<std::string>();
    const TypeInfo* type = Registry::instance().Find(comp);
    if (!type) ctx.Fail("unknown component type '" + comp + "'");
    int index = ov.contains("index") && ov["index"].is_number_integer() ? ov["index"].get<int>() : 0;
    int seen = 0;
    for (const auto& c : t->gameObject()->components())
      if (c->typeInfo() && c->typeInfo()->IsA(type) && seen++ == index) return c.get();
    ctx.Fail("'" + (path.empty() ? root->name() : path) + "' has no " + comp +
             (index ? " at index " + std::to_string(index) : std::string()));
  }
};

SceneBuilder::SceneBuilder(std::string file, const std::string& text, Scene* scene,
                           bool prototype, bool keep)
    : SceneBuilder(std::move(file), text, nullptr, scene, prototype, keep) {}

SceneBuilder::SceneBuilder(std::string file, std::string&& text, Scene* scene, bool prototype,
                           bool keep)
    : SceneBuilder(std::move(file), text, &text, scene, prototype, keep) {}

SceneBuilder::SceneBuilder(std::string file, const std::string& text, std::string* take,
                           Scene* scene, bool prototype, bool keep)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.file = std::move(file);
  m.scene = scene;
  m.prototype = prototype;
  m.keep = keep;
  m.ctx.file = m.file;
  try {
    m.Open(text, take);
  } catch (const LoadError& e) {
    throw LoadError(m.Expanded(e.what()));
  }
  m.ctx.objectById = [&m](int64_t id) -> GameObject* {
    return m.ids.Find(id);
  };
  m.ctx.componentByCid = [&m](int64_t cid) -> Component* {
    return m.cids.Find(cid);
  };
}

SceneBuilder::~SceneBuilder() = default;

bool SceneBuilder::CreateSome(size_t budget) {
  Impl& m = *impl_;
  try {
    while (m.next < m.items.size() && budget-- > 0) m.CreateOne(m.next++);
  } catch (const LoadError& e) {
    throw LoadError(m.Expanded(e.what()));
  }
  return m.next >= m.items.size();
}

void SceneBuilder::Finish() {
  Impl& m = *impl_;
  CreateSome(m.items.size());
  try {
    m.FinishFields();
  } catch (const LoadError& e) {
    throw LoadError(m.Expanded(e.what()));
  }
}

void SceneBuilder::Discard() {
  Impl& m = *impl_;
  if (m.discarded) return;
  m.discarded = true;
  World& w = World::Get();
  // Free every built tree, roots first (their children go with them).
  for (auto& item : m.items)
    if (item.go && item.parent < 0) {
      Ref<GameObject> r(item.go);
      if (r) w.FreeInert(item.go);
    }
}

size_t SceneBuilder::KeptDocuments() {
  return Kept().size();
}

void SceneBuilder::ForgetKeptDocuments() {
  Kept().Clear();
}

size_t SceneBuilder::total() const { return impl_->items.size(); }
size_t SceneBuilder::created() const { return impl_->next; }
const std::vector<GameObject*>& SceneBuilder::roots() const { return impl_->roots; }
const std::vector<GameObject*>& SceneBuilder::persistentRoots() const {
  return impl_->persistentRoots;
}

// ------------------------------------------------------------------ templates

Template::Template(GameObject* root) : root_(root) {}

Template::~Template() {
  if (GameObject* r = root_.get(); r && World::Exists()) World::Get().FreePrototype(r);
}

namespace {
// The text is taken when given as a temporary.
template <class Text>
std::shared_ptr<Template> BuildTemplate(std::string_view file, Text&& text, bool keep) {
  SceneBuilder b(std::string(file), std::forward<Text>(text), nullptr, true, keep);
  try {
    b.Finish();
  } catch (...) {
    b.Discard();
    throw;
  }
  return std::make_shared<Template>(b.roots().front());
}
}  // namespace

std::shared_ptr<Template> Template::FromText(std::string_view file, const std::string& text) {
  return BuildTemplate(file, text, false);
}

namespace {
const bool kTemplateLoader = [] {
  Resources::RegisterLoader(std::type_index(typeid(Template)), {".tmpl.json"},
                            [](Resources::LoadRequest& r) -> std::shared_ptr<void> {
                              struct Loading {
                                explicit Loading(const std::string& path) {
                                  TemplatesLoading().push_back(path);
                                }
                                ~Loading() { TemplatesLoading().pop_back(); }
                              } loading(r.path);
                              auto t = BuildTemplate(r.file.string(), std::move(r.bytes), true);
                              t->setPath(r.path);
                              return t;
                            });
  return true;
}();
}  // namespace

std::pair<std::shared_ptr<void>, GameObject*> AssetTraits<GameObject>::Load(std::string_view path) {
  auto t = Resources::Load<Template>(path);
  GameObject* root = t ? t->root() : nullptr;
  return {std::move(t), root};
}

namespace detail {
std::shared_ptr<void> LoadAssetUntyped(std::type_index type, std::string_view path) {
  return Resources::LoadUntyped(type, path);
}
}  // namespace detail

}  // namespace engine
