/*
 * Loads the card tables from JSON and turns the ids between them into pointers. Load works in
 * three passes whose order matters: read the documents, index the records by id, then check the
 * fields and resolve the links through those indexes. The indexes and links point straight into
 * the record vectors, so these must not grow, shrink or be reordered afterwards. The first fault
 * throws and drops the half-built tables, so a caller gets either a complete set or an exception.
 * The lookups at the end read the same indexes.
 */
#include "core/cards/card_tables.h"

#include <nlohmann/json.hpp>

#include "engine/registry/codec.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/json_read.h"

namespace {

using engine::LoadContext;
using engine::LoadError;
using json = nlohmann::json;

// "[3, id 12]": the place of a record in its table's list.
std::string Label(size_t i, const json& item) {
  // This runs on the raw JSON before the record is read, so it tests for an object and an integer
  // id first. A malformed record is then labelled by position alone, as in "[3]".
  std::string s = "[" + std::to_string(i);
  if (item.is_object() && item.contains("id") && item["id"].is_number_integer())
    s += ", id " + std::to_string(item["id"].get<int64_t>());
  return s + "]";
}

// Gives the name used in messages, such as "Data/card_list.json". The file lookup itself uses the
// path without the extension.
std::string FileOf(std::string_view folder, const char* name) {
  return std::string(folder) + "/" + name + ".json";
}

json ReadDocument(std::string_view folder, const char* name, const char* format) {
  std::string path = std::string(folder) + "/" + name;
  std::string file = FileOf(folder, name);
  std::optional<std::filesystem::path> found = engine::Resources::Resolve(path, {".json"});
  std::string text;
  // A file that is not found and one that cannot be read give the same message.
  if (!found || !engine::Resources::ReadFile(*found, text))
    throw LoadError(file + ": table not found");
  json j;
  try {
    // Parse errors are rethrown as LoadError, so callers have one exception type to handle for a
    // bad table.
    j = engine::ReadJson(text);  // nlohmann's values, its errors for a text it does not take
  } catch (const json::exception& e) {
    throw LoadError(file + ": not JSON: " + e.what());
  }
  if (!j.is_object()) throw LoadError(file + ": expected an object");
  if (!j.contains("format") || !j["format"].is_string() || j["format"] != format)
    throw LoadError(file + ": expected \"format\": \"" + format + "\"");
  // The key has done its work and must go: the strict read that follows would reject it as
  // unknown.
  j.erase("format");
  return j;
}

// Reads a table whose records stand in the list `listKey`; each record is read with its place
// and id in the messages.
template <class Root, class Rec>
void ReadTable(std::string_view folder, const char* name, const char* format, const char* listKey,
               Root& root, std::vector<Rec> Root::*list) {
  // The list is taken out of the document first, so the root's read sees just the remaining keys
  // and the records can be read one by one under their own labels. A missing list key leaves the
  // empty array and so gives an empty table.
  json j = ReadDocument(folder, name, format);
  LoadContext ctx;
  ctx.file = FileOf(folder, name);
  json items = json::array();
  if (j.contains(listKey)) {
    items = std::move(j[listKey]);
    j.erase(listKey);
  }
  engine::Codec<Root>::read(root, j, ctx);
  engine::KeyScope k(ctx, listKey);
  if (!items.is_array()) ctx.Fail(std::string("expected a list, found ") + items.type_name());
  auto& out = root.*list;
  out.clear();
  // The vector gets its final size before the first record is read, so no record moves while the
  // others are filled in.
  out.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) {
    engine::KeyScope item(ctx, Label(i, items[i]));
    engine::Codec<Rec>::read(out[i], items[i], ctx);
  }
  // Deferred work waits until the whole list has been read.
  ctx.RunDeferred();
  engine::FreeJson(items);
  engine::FreeJson(j);
}

// The place of a record for resolution messages: "Data/card_list.json, key cards[3, id 12]".
struct Place {
  std::string file;
  std::string key;
  [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
    // Joins key and field with a dot, or uses whichever is not empty. "cards[3, id 12]" and
    // "rareza" give "cards[3, id 12].rareza"; the team table has no records, so its key is empty
    // and the field stands alone.
    std::string k = key.empty() ? field : field.empty() ? key : key + "." + field;
    throw LoadError(file + ", key " + k + ": " + message);
  }
};

template <class Rec>
Place PlaceOf(std::string_view folder, const char* name, const char* listKey,
              const std::vector<Rec>& list, const Rec& r) {
  // The index comes from the address, so r must be a reference to an element of this very list; a
  // copy would give a meaningless number.
  size_t i = static_cast<size_t>(&r - list.data());
  return {FileOf(folder, name),
          std::string(listKey) + "[" + std::to_string(i) + ", id " + std::to_string(r.id) + "]"};
}

// Ids from 1, unique in their table.
template <class Rec>
void CheckIds(std::string_view folder, const char* name, const char* listKey,
              const std::vector<Rec>& list, std::unordered_map<int, const Rec*>& index) {
  index.clear();
  for (size_t i = 0; i < list.size(); ++i) {
    const Rec& r = list[i];
    Place p = PlaceOf(folder, name, listKey, list, r);
    // Id 0 is kept free because links use it for "none".
    if (r.id < 1) p.Fail("id", "ids start at 1");
    // emplace keeps the first record when an id repeats, so its position can be named as well. Id
    // 7 at places 0 and 4 of the cards reports cards[4, id 7] as a duplicate, also at cards[0].
    auto [it, fresh] = index.emplace(r.id, &r);
    if (!fresh) {
      size_t first = static_cast<size_t>(it->second - list.data());
      p.Fail("id", "duplicate id " + std::to_string(r.id) + " (also " + listKey + "[" +
                       std::to_string(first) + "])");
    }
  }
}

// Id 0 means no link and gives null; an id missing from the index, negative ones included, throws.
// A null result therefore always means 0, which callers with a mandatory link test for.
template <class T>
const T* Resolve(const std::unordered_map<int, const T*>& index, int id, const Place& p,
                 const std::string& field, const char* what, const std::string& otherFile) {
  if (id == 0) return nullptr;
  auto it = index.find(id);
  if (it == index.end())
    p.Fail(field, "no " + std::string(what) + " with id " + std::to_string(id) + " in " + otherFile);
  return it->second;
}

// An empty path is accepted as "no asset".
void CheckAsset(const DelayedAsset& a, const Place& p, const char* field) {
  if (!a.path.empty() && !engine::Resources::IsSafePath(a.path))
    p.Fail(field, "'" + a.path + "' is not a resource path inside the content");
}

void CheckMode(mode_player m, const Place& p, const char* field) {
  if (!modeplayer::IsValid(m))
    p.Fail(field, "unknown player mode " + std::to_string(static_cast<int>(m)));
}

}  // namespace

std::unique_ptr<CardTables> CardTables::Load(std::string_view folder) {
  auto t = std::make_unique<CardTables>();
  ReadTable(folder, "skill_list", "skill_list/1", "Habilidades", t->skills, &DataHabilidades::Habilidades);
  ReadTable(folder, "perks_list", "perks_list/1", "perkslist", t->perks, &DataPerks::perkslist);
  ReadTable(folder, "character_list", "character_list/1", "characterslist", t->characters,
            &DataCharacters::characterslist);
  ReadTable(folder, "weapons_list", "weapons_list/1", "weaponslist", t->weapons, &DataWeapons::weaponslist);
  ReadTable(folder, "card_list", "card_list/1", "cards", t->cards, &DataCards::cards);
  {
    // This table is a single object without a record list, so it is read whole, without ReadTable.
    json j = ReadDocument(folder, "equipo", "equipo/1");
    LoadContext ctx;
    ctx.file = FileOf(folder, "equipo");
    engine::Codec<DataEquipo>::read(t->equipo, j, ctx);
    engine::FreeJson(j);
  }

  // The indexes are all built before any link is resolved because the links run both ways: perks
  // name cards and cards name perks.
  CheckIds(folder, "skill_list", "Habilidades", t->skills.Habilidades, t->skillById_);
  CheckIds(folder, "perks_list", "perkslist", t->perks.perkslist, t->perkById_);
  CheckIds(folder, "character_list", "characterslist", t->characters.characterslist, t->characterById_);
  CheckIds(folder, "weapons_list", "weaponslist", t->weapons.weaponslist, t->weaponById_);
  CheckIds(folder, "card_list", "cards", t->cards.cards, t->cardById_);

  const std::string cardsFile = FileOf(folder, "card_list");
  const std::string charsFile = FileOf(folder, "character_list");
  const std::string weaponsFile = FileOf(folder, "weapons_list");
  const std::string skillsFile = FileOf(folder, "skill_list");
  const std::string perksFile = FileOf(folder, "perks_list");

  // The loops take records by reference, both to store the links in the tables and because PlaceOf
  // works from the address.
  for (DataPerk& r : t->perks.perkslist) {
    Place p = PlaceOf(folder, "perks_list", "perkslist", t->perks.perkslist, r);
    r.card_linked = Resolve(t->cardById_, r.card_linked_id, p, "card_linked", "card", cardsFile);
    CheckAsset(r.image_jpg_texture, p, "image_jpg_texture");
  }
  for (DataCharacter& r : t->characters.characterslist) {
    Place p = PlaceOf(folder, "character_list", "characterslist", t->characters.characterslist, r);
    CheckMode(r.tipoPlayer, p, "tipoPlayer");
    if (r.numCardsToUnlock < 0) p.Fail("numCardsToUnlock", "expected a number of at least 0");
    r.CardLinkedToUnlock =
        Resolve(t->cardById_, r.CardLinkedToUnlock_id, p, "CardLinkedToUnlock", "card", cardsFile);
    // Pointers are added in the order of the ids, so both lists match index by index.
    r.perkability_available.clear();
    for (size_t i = 0; i < r.perkability_available_ids.size(); ++i) {
      std::string field = "perkability_available[" + std::to_string(i) + "]";
      const DataPerk* perk = Resolve(t->perkById_, r.perkability_available_ids[i], p, field, "perk", perksFile);
      // Reached for id 0 only: an optional link may be empty, but an entry in this list may not.
      if (!perk) p.Fail(field, "a perk id starts at 1");
      r.perkability_available.push_back(perk);
    }
    CheckAsset(r.character_prefab_delayed, p, "character_prefab_delayed");
    CheckAsset(r.winpose_prefab_delayed, p, "winpose_prefab_delayed");
    CheckAsset(r.formenus_prefab_delayed, p, "formenus_prefab_delayed");
    CheckAsset(r.image_face_delayed, p, "image_face_delayed");
    CheckAsset(r.image_naming, p, "image_naming");
    CheckAsset(r.image_bgmission_delayed, p, "image_bgmission_delayed");
    CheckAsset(r.image_bgmission_m_delayed, p, "image_bgmission_m_delayed");
  }
  for (DataWeapon& r : t->weapons.weaponslist) {
    Place p = PlaceOf(folder, "weapons_list", "weaponslist", t->weapons.weaponslist, r);
    // Narrower than the general rule that ids start at 1: weapons have an upper limit too.
    if (r.id < DataWeapon::kMinId || r.id > DataWeapon::kMaxId)
      p.Fail("id", "weapon ids go from " + std::to_string(DataWeapon::kMinId) + " to " +
                       std::to_string(DataWeapon::kMaxId));
    CheckMode(r.modeplayer, p, "modeplayer");
    CheckMode(r.tipoPlayer, p, "tipoPlayer");
    if (r.numCardsToUnlock < 0) p.Fail("numCardsToUnlock", "expected a number of at least 0");
    r.CardLinkedToUnlock =
        Resolve(t->cardById_, r.CardLinkedToUnlock_id, p, "CardLinkedToUnlock", "card", cardsFile);
    // The result is dropped on purpose; the call is made for its check that the character exists.
    // An offset with character id 0 passes.
    for (size_t i = 0; i < r.offsets.size(); ++i)
      Resolve(t->characterById_, r.offsets[i].idCharacter, p,
              "offsets[" + std::to_string(i) + "].idCharacter", "character", charsFile);
    CheckAsset(r.forgame_prefab_delayed, p, "forgame_prefab_delayed");
    CheckAsset(r.formenus_prefab_delayed, p, "formenus_prefab_delayed");
    CheckAsset(r.image_face_delayed, p, "image_face_delayed");
  }
  for (DataCard& r : t->cards.cards) {
    Place p = PlaceOf(folder, "card_list", "cards", t->cards.cards, r);
    if (!DataCard::IsValid(r.categoria))
      p.Fail("categoria", "unknown category " + std::to_string(static_cast<int>(r.categoria)));
    if (!DataCard::IsValid(r.rareza))
      p.Fail("rareza", "unknown rarity " + std::to_string(static_cast<int>(r.rareza)));
    r.character_owned =
        Resolve(t->characterById_, r.character_owned_id, p, "character_owned", "character", charsFile);
    r.weapon_owned = Resolve(t->weaponById_, r.weapon_owned_id, p, "weapon_owned", "weapon", weaponsFile);
    r.perkability = Resolve(t->perkById_, r.perkability_id, p, "perkability", "perk", perksFile);
    // Both links have to be resolved before this test. A card that owns neither is accepted.
    if (r.character_owned && r.weapon_owned)
      p.Fail("weapon_owned", "a card owns a character or a weapon, not both");
    for (size_t i = 0; i < r.nivelesMejora.size(); ++i) {
      DataMejora& m = r.nivelesMejora[i];
      // Builds the nested part of the field name, so a fault reads like
      // "nivelesMejora[2].SkillModificadas[0].habilidadTomodify".
      std::string lv = "nivelesMejora[" + std::to_string(i) + "]";
      if (m.NumCartasNecesarias < 0) p.Fail(lv + ".NumCartasNecesarias", "expected a number of at least 0");
      if (m.TiempoMejora < 0) p.Fail(lv + ".TiempoMejora", "expected a number of at least 0");
      for (size_t k = 0; k < m.SkillModificadas.size(); ++k) {
        DataModifySkill& s = m.SkillModificadas[k];
        // A skill id of 0 is allowed here and leaves a null pointer, which users of the
        // modification have to expect.
        s.habilidadTomodify = Resolve(t->skillById_, s.habilidadTomodify_id, p,
                                      lv + ".SkillModificadas[" + std::to_string(k) + "].habilidadTomodify",
                                      "skill", skillsFile);
      }
    }
    CheckAsset(r.card_jpg_texture_delayed, p, "card_jpg_texture_delayed");
    CheckAsset(r.card_jpg_texture_line_delayed, p, "card_jpg_texture_line_delayed");
    CheckAsset(r.minicard_jpg_texture_delayed, p, "minicard_jpg_texture_delayed");
    CheckAsset(r.showaditionalprefab, p, "showaditionalprefab");
  }
  {
    Place p{FileOf(folder, "equipo"), ""};
    // Fills one list of the team with cards in the order of its ids. Here 0 is a fault, unlike in
    // the optional links; the same card may appear twice.
    auto resolveList = [&](const std::vector<int>& ids, std::vector<const DataCard*>& out,
                           const char* field) {
      out.clear();
      for (size_t i = 0; i < ids.size(); ++i) {
        std::string f = std::string(field) + "[" + std::to_string(i) + "]";
        const DataCard* c = ids[i] == 0 ? nullptr : Resolve(t->cardById_, ids[i], p, f, "card", cardsFile);
        if (!c) p.Fail(f, "a card id starts at 1");
        out.push_back(c);
      }
    };
    resolveList(t->equipo.habilidades_ataque_ids, t->equipo.habilidades_ataque, "habilidades_ataque");
    resolveList(t->equipo.habilidades_defensa_ids, t->equipo.habilidades_defensa, "habilidades_defensa");
  }
  return t;
}

// Unknown ids give null, and so does 0, since no record has it. The pointer belongs to these
// tables and is valid as long as they are.
const DataCard* CardTables::Card(int id) const {
  auto it = cardById_.find(id);
  return it == cardById_.end() ? nullptr : it->second;
}
const DataCharacter* CardTables::Character(int id) const {
  auto it = characterById_.find(id);
  return it == characterById_.end() ? nullptr : it->second;
}
const DataWeapon* CardTables::Weapon(int id) const {
  auto it = weaponById_.find(id);
  return it == weaponById_.end() ? nullptr : it->second;
}
const DataHabilidad* CardTables::Skill(int id) const {
  auto it = skillById_.find(id);
  return it == skillById_.end() ? nullptr : it->second;
}
// Returns the same record the resolved links point to, so a perk found here can be compared with a
// card's perkability by address.
const DataPerk* CardTables::Perk(int id) const {
  auto it = perkById_.find(id);
  return it == perkById_.end() ? nullptr : it->second;
}
