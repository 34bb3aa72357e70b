/*
 * Turns asset documents into live records and writes records back as documents. Loading first
 * creates the root record and each sub-asset empty, then fills in their fields, and last runs the
 * work that reading put off, so that references find their targets already in place. Start-up code
 * registers a loader for whole files and a fallback loader that, for a registered record type,
 * loads the file and hands out its root. Pointers given out share ownership with the object or
 * file behind them.
 */
#include "engine/registry/data_asset.h"

#include <nlohmann/json.hpp>

#include "engine/registry/codec.h"
#include "engine/resources/resources.h"
#include "engine/scene/json_read.h"

namespace engine {

namespace {

// The deleter carries the type's own destroy function, since a shared_ptr<void> cannot know how to
// delete the object.
std::shared_ptr<void> NewRecord(const TypeInfo* t) {
  void* obj = t->create();
  auto destroy = t->destroy;
  return std::shared_ptr<void>(obj, [destroy](void* p) { destroy(p); });
}

// Relies on ctx.Fail not returning: the lines after each check use what it has just tested.
// Components are refused even when registered.
const TypeInfo* RecordType(const JsonNode& j, LoadContext& ctx) {
  if (!j.contains("type") || !j["type"].is_string()) ctx.Fail("a data asset needs \"type\"");
  std::string name = j["type"].get<std::string>();
  const TypeInfo* t = Registry::instance().Find(name);
  if (!t || t->isComponent) ctx.Fail("unknown record type '" + name + "'");
  if (!t->create) ctx.Fail("record type '" + name + "' cannot be created");
  return t;
}

}  // namespace

// Gives null for an unknown key and for a record that is not a `want`; a null `want` accepts any
// type and skips the upcast.
std::shared_ptr<void> DataAssetFile::Subasset(std::string_view key, const TypeInfo* want) const {
  auto it = subs_.find(key);
  if (it == subs_.end() || !it->second.object) return nullptr;
  if (want && !it->second.type->IsA(want)) return nullptr;
  void* p = want ? detail::UpcastTo(it->second.type, it->second.object.get(), want)
                 : it->second.object.get();
  // Shares ownership with the stored object but points at its `want` part, whose address may
  // differ from that of the whole object.
  return std::shared_ptr<void>(it->second.object, p);
}

std::shared_ptr<DataAssetFile> DataAssetFile::FromText(std::string_view file,
                                                       const std::string& text,
                                                       std::string_view path) {
  auto out = std::make_shared<DataAssetFile>();
  out->setPath(path);
  LoadContext ctx;
  ctx.file = std::string(file);
  // Read into a document of the engine's own (json_doc.h), kept until the references are resolved.
  JsonDoc doc;
  try {
    ReadJson(text, doc);
  } catch (const json::exception& e) {  // a syntax error or a number out of range
    ctx.Fail(std::string("not valid JSON: ") + e.what());
  }
  const JsonNode& j = doc.root();
  const JsonNode* format = j.find("format");
  if (!format || !format->is_string() || format->text() != "asset/1")
    ctx.Fail("expected {\"format\": \"asset/1\", ...}");
  for (const auto& [key, value] : j.members())
    if (key != "format" && key != "type" && key != "fields" && key != "subassets") {
      KeyScope k(ctx, key);
      ctx.Fail("unknown key (format, type, fields, subassets)");
    }
  out->type_ = RecordType(j, ctx);
  out->root_ = NewRecord(out->type_);
  // Sub-assets exist before any field is read, so they may refer to each other.
  std::vector<std::pair<Entry*, const JsonNode*>> toRead;
  if (const JsonNode* subassets = j.find("subassets")) {
    KeyScope k(ctx, "subassets");
    if (!subassets->is_object()) ctx.Fail("expected {\"2\": {\"type\": ..., \"fields\": ...}}");
    for (const auto& [key, value] : subassets->members()) {
      KeyScope k2(ctx, key);
      if (!value.is_object()) ctx.Fail("expected {\"type\": ..., \"fields\": ...}");
      Entry e;
      e.type = RecordType(value, ctx);
      e.object = NewRecord(e.type);
      // Entries of a std::map stay at their address when others are added, so the pointer kept in
      // toRead remains valid.
      Entry& stored = out->subs_[std::string(key)] = std::move(e);
      if (const JsonNode* fields = value.find("fields")) toRead.emplace_back(&stored, fields);
    }
  }
  DataAssetFile* self = out.get();
  // A plain pointer is enough: the callback lives in ctx, which is destroyed before `out`.
  ctx.subasset = [self](std::string_view ref, const TypeInfo* want) -> std::shared_ptr<void> {
    size_t hash = ref.find('#');
    // "Data/X#2" splits into "Data/X" and "2"; "#2" leaves the first part empty, which means this
    // file.
    std::string_view other = ref.substr(0, hash);
    std::string_view key = ref.substr(hash + 1);
    // A file naming its own path is answered from the object being built, without asking Resources
    // for a file that is still loading.
    if (other.empty() || other == self->path()) return self->Subasset(key, want);
    auto otherFile = Resources::Load<DataAssetFile>(other);
    return otherFile ? otherFile->Subasset(key, want) : nullptr;
  };
  for (auto& [entry, fields] : toRead) {
    KeyScope k(ctx, "subassets");
    detail::ReadRecord(entry->type, entry->object.get(), *fields, ctx);
  }
  if (const JsonNode* fields = j.find("fields")) {
    KeyScope k(ctx, "fields");
    detail::ReadRecord(out->type_, out->root_.get(), *fields, ctx);
  }
  // Must come after all fields are read and while doc and the subasset callback still exist.
  ctx.RunDeferred();
  return out;
}

// Writes the one record as the root, with no "subassets" section; the ordered JSON keeps keys in
// the order they are added.
std::string WriteDataAsset(const TypeInfo* type, const void* record, int indent) {
  ordered_json out = ordered_json::object();
  out["format"] = "asset/1";
  out["type"] = type->name;
  ordered_json fields = ordered_json::object();
  SaveContext ctx;
  detail::WriteRecord(type, record, fields, ctx);
  out["fields"] = std::move(fields);
  return out.dump(indent);
}

namespace {
// Initialising this constant runs the registrations; its value carries no meaning.
const bool kDataAssets = [] {
  Resources::RegisterLoader(std::type_index(typeid(DataAssetFile)), {".asset.json"},
                            [](const Resources::LoadRequest& r) -> std::shared_ptr<void> {
                              return DataAssetFile::FromText(r.file.string(), r.bytes, r.path);
                            });
  Resources::SetFallbackLoader(
      [](std::type_index type) -> Resources::Loader {
        const TypeInfo* t = Registry::instance().Find(type);
        // An empty loader declines the type: unregistered types, components and records that
        // cannot be created.
        if (!t || t->isComponent || !t->create) return {};
        return [t](const Resources::LoadRequest& r) -> std::shared_ptr<void> {
          auto file = Resources::Load<DataAssetFile>(r.path);
          if (!file) throw LoadError(r.file.string() + ": not a data asset");
          // A file holding a derived record may be loaded as its base, but not the other way
          // round.
          if (!file->type()->IsA(t))
            throw LoadError(r.file.string() + ": holds a " + file->type()->name + ", not a " +
                            t->name);
          void* p = detail::UpcastTo(file->type(), file->root().get(), t);
          // Keep the file (and its sub-assets) alive with the record.
          return std::shared_ptr<void>(file, p);
        };
      },
      {".asset.json"});
  return true;
}();
}  // namespace

}  // namespace engine
