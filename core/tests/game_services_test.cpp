// The text table, the object pool, singletons, wrapped routines, delayed assets and sprites
// made from image bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/coroutine_wrapper.h"
#include "core/delayed_asset.h"
#include "core/follow_parent.h"
#include "core/game_object_pool.h"
#include "core/load_language.h"
#include "core/singleton.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/prefs.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/resources/text_asset.h"
#include "engine/resources/texture.h"
#include "tests/support/engine_fixture.h"

namespace {

class Keeper : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<Keeper>&) {}
};
ENGINE_TYPE(Keeper);

class GameServicesTest : public coverline::testing::EngineTest {
 protected:
  // The game's text table as the content holds it.
  static void LoadTextTable(pugi::xml_document& doc) {
    auto table = engine::Resources::Load<engine::TextAsset>(LoadLanguage::kTablePath);
    ASSERT_TRUE(table);
    ASSERT_TRUE(doc.load_buffer(table->text().data(), table->text().size()));
  }
  // The keys of its rows.
  static void LoadTextTableKeys(std::set<std::string>& keys) {
    pugi::xml_document doc;
    ASSERT_NO_FATAL_FAILURE(LoadTextTable(doc));
    for (pugi::xml_node row : doc.child("data").children("locstring"))
      keys.insert(row.child_value("ID"));
  }
  // The records of a content table (`file`): the list in its member `list`, or with `list`
  // empty its own list (the file's top, or the list among its members); null when there is none.
  static void LoadRecords(const char* file, const char* list, nlohmann::json& j,
                          const nlohmann::json*& records) {
    std::ifstream in(contentDir() / file);
    j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << file;
    records = &j;
    if (*list) {
      ASSERT_TRUE(j.contains(list)) << file;
      records = &j[list];
    } else if (j.is_object()) {
      for (const auto& [name, v] : j.items())
        if (v.is_array()) records = &v;
    }
    ASSERT_TRUE(records->is_array()) << file;
  }
};

TEST_F(GameServicesTest, TextTableLanguagesAndMissingKeys) {
  ASSERT_EQ(LoadLanguage::LoadTable(), 0);
  EXPECT_EQ(LoadLanguage::language(), "en");  // the device's language
  EXPECT_EQ(LoadLanguage::gettext("Play"), "Play");
  EXPECT_EQ(LoadLanguage::gettext("no such key"), "no such key");
  LoadLanguage::change_language();
  EXPECT_EQ(LoadLanguage::language(), "es");
  EXPECT_EQ(LoadLanguage::gettext("Play"), "Jugar");
  EXPECT_EQ(engine::Prefs::GetString(LoadLanguage::kLanguagePref), "es");
  ASSERT_TRUE(LoadLanguage::setLanguage("zh"));
  EXPECT_EQ(LoadLanguage::gettext("Play"), "开始游戏");
  LoadLanguage::change_language();  // zh comes before tr in the cycle
  EXPECT_EQ(LoadLanguage::language(), "tr");
  LoadLanguage::change_language();
  EXPECT_EQ(LoadLanguage::language(), "en");
  EXPECT_FALSE(LoadLanguage::setLanguage("xx"));
  EXPECT_EQ(LoadLanguage::CodeOfSystemLanguage("Japanese"), "ja");
  EXPECT_EQ(LoadLanguage::CodeOfSystemLanguage("Klingon"), "en");
}

TEST_F(GameServicesTest, EveryKeyOfTheGamesTextTableIsListedOnce) {
  // The first row of a key is the one shown; a later row of the same key is dead text.
  pugi::xml_document doc;
  ASSERT_NO_FATAL_FAILURE(LoadTextTable(doc));
  std::set<std::string> seen;
  std::vector<std::string> twice;
  for (pugi::xml_node row : doc.child("data").children("locstring"))
    if (!seen.insert(row.child_value("ID")).second) twice.emplace_back(row.child_value("ID"));
  EXPECT_EQ(twice, std::vector<std::string>{});
}

// A row whose key or texts were written twice (two rows run together) shows the second row's
// texts under the first key in some languages.
TEST_F(GameServicesTest, EveryRowOfTheGamesTextTableHoldsOneKeyAndOneTextALanguage) {
  pugi::xml_document doc;
  ASSERT_NO_FATAL_FAILURE(LoadTextTable(doc));
  const std::vector<std::string>& languages = LoadLanguage::Languages();
  std::vector<std::string> bad;
  for (pugi::xml_node row : doc.child("data").children("locstring")) {
    std::set<std::string> cells;
    bool ok = true;
    for (pugi::xml_node cell : row.children()) {
      const std::string tag = cell.name();
      const bool known = tag == "ID" || std::ranges::find(languages, tag) != languages.end();
      ok = ok && known && cells.insert(tag).second;
    }
    if (!ok || !cells.contains("ID")) bad.emplace_back(row.child_value("ID"));
  }
  EXPECT_EQ(bad, std::vector<std::string>{});
}

// Every label of the content's templates and scenes that shows a key of the text table (a
// LocalizableText, its key or the text beside it) finds its row, so that no language shows the
// key in its place; labels of signs alone ("+", "?") need none.
TEST_F(GameServicesTest, EveryLabelOfTheContentFindsItsRowOfTheTextTable) {
  std::set<std::string> keys;
  ASSERT_NO_FATAL_FAILURE(LoadTextTableKeys(keys));
  std::set<std::string> missing;
  size_t labels = 0;
  auto walk = [&](auto& self, const nlohmann::json& node, const std::string& file) -> void {
    if (node.is_array()) {
      for (const auto& v : node) self(self, v, file);
      return;
    }
    if (!node.is_object()) return;
    if (auto components = node.find("components");
        components != node.end() && components->is_array()) {
      bool localized = false;
      std::string key, text;
      for (const auto& c : *components) {
        if (!c.is_object()) continue;
        const std::string type = c.value("type", "");
        const nlohmann::json fields = c.value("fields", nlohmann::json::object());
        if (type == "LocalizableText") {
          localized = true;
          key = fields.value("key", "");
        } else if (type == "Text") {
          text = fields.value("text", "");
        }
      }
      if (key.empty()) key = text;
      const bool sign = std::ranges::none_of(
          key, [](unsigned char ch) { return std::isalpha(ch) || ch >= 0x80; });
      if (localized && !sign) {
        ++labels;
        if (!keys.contains(key)) missing.insert(key + " (" + file + ")");
      }
    }
    for (const auto& [name, v] : node.items()) self(self, v, file);
  };
  for (const auto& entry : std::filesystem::recursive_directory_iterator(contentDir())) {
    if (entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path());
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_discarded())
      walk(walk, j, std::filesystem::relative(entry.path(), contentDir()).string());
  }
  EXPECT_GT(labels, 100u) << "the content's labels were found";
  EXPECT_EQ(missing, std::set<std::string>{});
}

// The text keys of the game's tables that the screens show through the text table (the card,
// character, weapon, perk and skill descriptions, the names of cards, perks and skills, the perks'
// tips, the offer packs' names) find their rows. The names of characters and weapons are shown as
// they stand, so they are names and not keys.
TEST_F(GameServicesTest, EveryTextKeyOfTheGamesTablesFindsItsRow) {
  std::set<std::string> keys;
  ASSERT_NO_FATAL_FAILURE(LoadTextTableKeys(keys));
  struct Case {
    const char* file;
    const char* list;  // the member holding the records, "" for a top-level list
    std::vector<const char*> keyed, named;
  };
  const Case cases[] = {
      {"Data/card_list.json", "", {"description"}, {}},
      {"Data/character_list.json", "characterslist", {"description"}, {"name"}},
      {"Data/weapons_list.json", "weaponslist", {"description"}, {"weapon_name"}},
      {"Data/perks_list.json", "", {"name", "description", "consejo_pre"}, {}},
      {"Data/skill_list.json", "", {"name", "description"}, {}},
  };
  std::set<std::string> missing, keyLike;
  for (const Case& c : cases) {
    nlohmann::json j;
    const nlohmann::json* records = nullptr;
    ASSERT_NO_FATAL_FAILURE(LoadRecords(c.file, c.list, j, records));
    for (const nlohmann::json& r : *records) {
      for (const char* field : c.keyed) {
        const std::string key = r.value(field, "");
        if (!key.empty() && !keys.contains(key)) missing.insert(key + " (" + c.file + ")");
      }
      // A name that looks like a key (capitals, digits and underscores) would be shown as one.
      for (const char* field : c.named) {
        const std::string name = r.value(field, "");
        if (name.find('_') != std::string::npos && std::ranges::all_of(name, [](unsigned char ch) {
              return std::isupper(ch) || std::isdigit(ch) || ch == '_';
            }))
          keyLike.insert(name + " (" + c.file + ")");
      }
    }
  }
  // Cards that own a character or weapon show its name as it stands; the others go through the
  // table.
  nlohmann::json cards;
  const nlohmann::json* list = nullptr;
  ASSERT_NO_FATAL_FAILURE(LoadRecords("Data/card_list.json", "", cards, list));
  for (const nlohmann::json& card : *list) {
    const std::string category = card.value("categoria", "");
    const std::string name = card.value("name", "");
    if (category == "carta_personaje" || category == "carta_weapon") continue;
    if (!keys.contains(name)) missing.insert(name + " (Data/card_list.json)");
  }
  EXPECT_EQ(missing, std::set<std::string>{});
  EXPECT_EQ(keyLike, std::set<std::string>{});
}

TEST_F(GameServicesTest, NoTextTable) {
  engine::Resources::SetRoots({fixturesDir()});
  EXPECT_EQ(LoadLanguage::gettext("Play"), "ERROR LOC");
  EXPECT_TRUE(LogContains("Texts/localization", engine::LogLevel::Error));
}

// A table of rows written in the ways the format allows: which cell a lookup shows, in which
// language.
TEST_F(GameServicesTest, TextTableCellsOfEachRow) {
  const std::filesystem::path root = dataDir() / "table";
  std::filesystem::create_directories(root / "Texts");
  std::ofstream(root / "Texts" / "localization.xml") << R"(<?xml version="1.0" encoding="utf-8"?>
<data>
  <locstring><ID>Play</ID><en>Play</en><es>Jugar</es><fr>Jouer</fr></locstring>
  <locstring><ID>Play</ID><en>Second</en><es>Segunda</es></locstring>
  <locstring><es>Salir</es><ID>Quit</ID><en>Quit!</en></locstring>
  <locstring><ID>Twice</ID><es>Primera</es><es>Segunda</es><en>First</en><ID>Other</ID></locstring>
  <locstring><ID>Other</ID><en>Other text</en></locstring>
  <locstring><ID>Blank</ID><en></en><es></es></locstring>
  <locstring><ID>Signs</ID><en>Fish &amp; chips</en><es><![CDATA[<b>Pez</b>]]></es></locstring>
  <locstring><en>No key</en></locstring>
  <locstring><ID></ID><en>Empty key</en></locstring>
</data>
)";
  engine::Resources::SetRoots({root});
  ASSERT_EQ(LoadLanguage::LoadTable(), 0);
  struct Case {
    const char* language;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"en", "Play", "Play"},
      {"es", "Play", "Jugar"},  // the first row of a key, not the second
      {"fr", "Play", "Jouer"},
      {"de", "Play", "Play"},   // no cell of the language: the English text
      {"es", "Quit", "Salir"},  // a cell before the key
      {"en", "Quit", "Quit!"},
      {"es", "Twice", "Primera"},  // a cell written twice: the first
      {"en", "Twice", "First"},
      {"en", "Other", "Other text"},  // a second key of a row is not its key
      {"es", "Blank", "Blank"},       // the cell and the English text empty: the key
      {"en", "Signs", "Fish & chips"},
      {"es", "Signs", "<b>Pez</b>"},
      {"en", "No key", "No key"},  // rows without a key are not read
      {"en", "", ""},
      {"ja", "Missing", "Missing"},
  };

  for (const Case& c : cases) {
    ASSERT_TRUE(LoadLanguage::setLanguage(c.language));
    EXPECT_EQ(LoadLanguage::gettext(c.key), c.text) << c.language << " " << c.key;
  }
}

TEST_F(GameServicesTest, PoolHandsOutAndTakesBack) {
  engine::GameObject* proto = engine::GameObject::Create("Bullet");
  engine::GameObject* holder = engine::GameObject::Create("Pool");
  auto* pool = holder->AddComponent<GameObjectPool>();
  EXPECT_THROW(pool->CreateObjects(), std::runtime_error);
  pool->PoolSize = 2;
  pool->Prefabs.emplace_back("", nullptr, proto);
  pool->CreateObjects();
  pool->CreateObjects();  // once only
  ASSERT_EQ(pool->freeCount(), 2u);
  ASSERT_EQ(holder->transform()->childCount(), 2);
  engine::GameObject* a = pool->Request();
  EXPECT_EQ(a->name(), "PooledObject_Bullet_0");
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(a->transform()->parent(), holder->transform());
  engine::GameObject* b = pool->Request();
  try {
    pool->Request();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "All pooled objects are in use!");
  }
  pool->Free(a);  // inactive: back at once
  EXPECT_EQ(pool->freeCount(), 1u);
  b->SetActive(true);
  pool->Free(b);      // active: back once it is switched off
  pool->Free(proto);  // never handed out: ignored
  EXPECT_EQ(pool->freeCount(), 1u);
  RunFor(1.0);
  EXPECT_EQ(pool->freeCount(), 1u);
  b->SetActive(false);
  RunFor(1.0);
  EXPECT_EQ(pool->freeCount(), 2u);
}

TEST_F(GameServicesTest, PoolRenewsAHandedOutObjectFromItsTemplate) {
  engine::GameObject* proto = engine::GameObject::Create("Bullet");
  engine::GameObject* holder = engine::GameObject::Create("Pool");
  auto* pool = holder->AddComponent<GameObjectPool>();
  pool->PoolSize = 1;
  pool->Prefabs.emplace_back("", nullptr, proto);
  pool->CreateObjects();
  engine::GameObject* used = pool->Request();
  used->SetActive(true);
  used->transform()->setPosition(engine::Vector3(5, 0, 0));  // worn by its life
  engine::Ref<engine::GameObject> old(used);
  EXPECT_EQ(pool->Renew(proto), proto) << "not handed out: left as it is";

  engine::GameObject* fresh = pool->Renew(used);
  ASSERT_NE(fresh, used);
  EXPECT_EQ(fresh->name(), "PooledObject_Bullet_0");
  EXPECT_FALSE(fresh->activeSelf());
  EXPECT_EQ(fresh->transform()->parent(), holder->transform());
  EXPECT_EQ(fresh->transform()->position(), engine::Vector3(0, 0, 0));
  EXPECT_EQ(pool->usedCount(), 1u);
  Step();
  EXPECT_FALSE(old) << "the worn object is destroyed";
  pool->Free(fresh);
  EXPECT_EQ(pool->Request(), fresh) << "the copy takes the worn object's place in the pool";
}

TEST_F(GameServicesTest, SingletonFindsOrCreates) {
  Keeper* k = Singleton<Keeper>::Instance();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->gameObject()->name(), "Keeper");
  EXPECT_EQ(Singleton<Keeper>::Instance(), k);
  engine::Application::Quit();
  EXPECT_EQ(Singleton<Keeper>::Instance(), nullptr);
}

engine::Routine<int> CountFrames(int n) {
  for (int i = 0; i < n; ++i) co_await engine::NextFrame();
  co_return n * 10;
}

TEST_F(GameServicesTest, WrappedRoutineExposesItsResult) {
  engine::GameObject* go = engine::GameObject::Create("Owner");
  auto* owner = go->AddComponent<Keeper>();
  CoroutineWrapper<int> w(CountFrames(3), owner);
  EXPECT_FALSE(w.Finished());
  EXPECT_EQ(w.Result(), nullptr);
  Step(3);
  ASSERT_TRUE(w.Finished());
  EXPECT_EQ(*w.Result(), 30);

  CoroutineWrapper<int> stopped(CountFrames(5), owner);
  go->SetActive(false);  // deactivating the owner stops its routines
  Step(6);
  EXPECT_TRUE(stopped.Done());
  EXPECT_FALSE(stopped.Finished());
  EXPECT_EQ(stopped.Result(), nullptr);
}

TEST_F(GameServicesTest, DelayedAssetLoadsOnFirstUseAndUnloads) {
  DelayedAsset empty;
  EXPECT_TRUE(empty.isEmpty());
  EXPECT_EQ(empty.LoadAsset<engine::TextAsset>(), nullptr);
  DelayedAsset missing{"Texts/none"};
  EXPECT_EQ(missing.LoadAsset<engine::TextAsset>(), nullptr);
  DelayedAsset table{"Texts/localization"};
  EXPECT_FALSE(table.isLoaded());
  auto first = table.LoadAsset<engine::TextAsset>();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(table.LoadAsset<engine::TextAsset>(), first);
  EXPECT_EQ(DelayedAssetCache::LoadedCount(), 1u);
  DelayedAssetCache::CleanCache();
  EXPECT_FALSE(table.isLoaded());
  EXPECT_NE(table.LoadAsset<engine::TextAsset>(), first);  // a fresh load
}

TEST_F(GameServicesTest, SpritesFromImageBytes) {
  auto png = engine::TextAsset::FromString("UI/face", engine::Texture2D::EncodeSolidPng(12, 7, {}));
  auto s = TextureSpriteManager::GetSpriteFromAsset(png);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->texture()->width(), 12);
  EXPECT_EQ(s->texture()->height(), 7);
  EXPECT_EQ(s->pivot().x, 0.5f);
  EXPECT_EQ(TextureSpriteManager::GetSpriteFromAsset(png, 4, 4), s);  // cached per asset
  auto none = TextureSpriteManager::GetSpriteFromAsset(nullptr);
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->texture()->width(), 0);
  EXPECT_TRUE(LogContains("missing asset", engine::LogLevel::Warning));
  EXPECT_EQ(TextureSpriteManager::GetTextureFromAsset(nullptr), nullptr);
  auto junk = engine::TextAsset::FromString("UI/junk", "not an image");
  EXPECT_EQ(TextureSpriteManager::GetTextureFromAsset(junk, 3, 2)->width(), 3);
  TextureSpriteManager::CleanList();
  EXPECT_EQ(TextureSpriteManager::cachedCount(), 0u);
  EXPECT_NE(TextureSpriteManager::GetSpriteFromAsset(png), s);
}

TEST_F(GameServicesTest, FollowParentReparentsKeepingTheWorldPose) {
  engine::GameObject* carrier = engine::GameObject::Create("Truck");
  carrier->transform()->setPosition({5, 0, 0});
  engine::GameObject* rider = engine::GameObject::Create("Point");
  rider->transform()->setPosition({6, 1, 0});
  auto* f = rider->AddComponent<FollowPArent>();
  f->EnparentarNow();  // no parent: nothing
  EXPECT_EQ(rider->transform()->parent(), nullptr);
  f->_parent = carrier->transform();
  f->EnparentarNow();
  EXPECT_EQ(rider->transform()->parent(), carrier->transform());
  EXPECT_NEAR(rider->transform()->position().x, 6, 1e-5f);
}

}  // namespace
