/*
 * Maps surfaces to impact-mark templates and keeps the loaded templates in one shared cache. The
 * public lookups only choose a slot; Load and Concrete supply the path, and Fill does the loading
 * while the slot is still empty. The tag and layer lookups hand back the template, while the
 * overload with a point and rotation also creates the mark in the scene. A reset hook registered
 * during static initialisation empties the cache.
 */
#include "combat/effects/bullet_holes.h"

#include <array>
#include <string>

#include "core/saved_data.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"

namespace {

// Indexes both kPaths and the cache, so a new entry goes before kSlots, with its path at the same
// position in the table.
enum Slot : size_t {
  kConcrete,
  kGlass,
  kWood,
  kMetal,
  kArena,
  kSnow,
  kWater,
  kGlassMech,
  kBloodRed,
  kBloodMetal,
  kBloodRadiation,
  kSlots,
};

constexpr std::array<const char*, kSlots> kPaths = {
    "Prefabs/splatters/bulletholeconcrete",  // or the low-detail one, see Concrete()
    "Prefabs/splatters/bulletholeglass",         "Prefabs/splatters/bulletwood",
    "Prefabs/splatters/bulletholeMetal",         "Prefabs/splatters/arena",
    "Prefabs/splatters/bulletholesnow",          "Prefabs/splatters/bulletholewater",
    "Prefabs/splatters/bulletholeglass_mech",    "Prefabs/splatters/bloodsplatter",
    "Prefabs/splatters/bulletholeMetal",  // metal blood keeps a slot of its own
    "Prefabs/splatters/bloodsplatter_radiation",
};
constexpr const char* kConcreteLow = "Prefabs/splatters/bulletholeconcrete_low";

// A local static is built on first use, so the cache is ready even for a call made while other
// globals are still being initialised.
std::array<std::shared_ptr<engine::Template>, kSlots>& Cache() {
  static std::array<std::shared_ptr<engine::Template>, kSlots> cache;
  return cache;
}
// The templates' prototypes go with the engine, and the detail level with its saved settings.
const bool kCacheReset = [] {
  engine::Runtime::AddResetHook([] { BulletHoles::ClearCache(); });
  return true;
}();

// The path counts only while the slot is empty; afterwards the stored template is returned
// whatever path is passed. The reference is to the slot itself, so ClearCache also empties what it
// refers to.
const std::shared_ptr<engine::Template>& Fill(size_t slot, const char* path) {
  auto& t = Cache()[slot];
  if (!t) t = engine::Resources::Load<engine::Template>(path);
  return t;
}

const std::shared_ptr<engine::Template>& Load(Slot slot) {
  return Fill(slot, kPaths[slot]);
}

// The hole of a tag lookup or a surface kind: low detail from graphics level 1 on. Whichever
// request fills the slot first decides until the engine resets.
const std::shared_ptr<engine::Template>& Concrete() {
  // An unsaved level counts as 0 and gives the full hole; level 1 or 2 gives the low one.
  return Fill(kConcrete,
              SavedData::LoadInt("LevelGraphics", 0) < 1 ? kPaths[kConcrete] : kConcreteLow);
}

}  // namespace

std::shared_ptr<engine::Template> BulletHoles::createdbulletHole(std::string_view tag) {
  if (tag == "metal") return Load(kMetal);
  if (tag == "glass") return Load(kGlass);
  if (tag == "glass_mech") return Load(kGlassMech);
  if (tag == "wood") return Load(kWood);
  if (tag == "arena") return Load(kArena);
  if (tag == "snow") return Load(kSnow);
  if (tag == "water") return Load(kWater);
  return Concrete();
}

std::shared_ptr<engine::Template> BulletHoles::GetSplat(int layer, std::string_view tag) {
  switch (layer) {
    case 8:
      if (tag == "metal") return Load(kBloodMetal);
      if (tag == "radiation") return Load(kBloodRadiation);
      return Load(kBloodRed);
    case 11:
      return Load(kGlass);
    case 14:
      return Load(kConcrete);
    case 17:
      return Load(kMetal);
    default:
      return createdbulletHole(tag);
  }
}

engine::GameObject* BulletHoles::createdbulletHole(const engine::Vector3& puntoImpacto,
                                                   const engine::Quaternion& anguloParticulas,
                                                   int tiposuperficie,
                                                   engine::Transform* parentoobj) {
  std::shared_ptr<engine::Template> t;
  // Any int may be cast to this enum, since its underlying type is fixed as int; values such as -1
  // or 8 end in the default case.
  switch (static_cast<Superficie>(tiposuperficie)) {
    case Superficie::glass:
      t = Load(kGlass);
      break;
    case Superficie::wood:
      t = Load(kWood);
      break;
    case Superficie::metal:
      t = Load(kMetal);
      break;
    case Superficie::arena:
      t = Load(kArena);
      break;
    case Superficie::snow:
      t = Load(kSnow);
      break;
    case Superficie::water:
      t = Load(kWater);
      break;
    case Superficie::glass_mech:
      t = Load(kGlassMech);
      break;
    default:
      t = Concrete();
      break;
  }
  if (!t || !t->root()) return nullptr;
  engine::GameObject* mark = engine::Instantiate(t->root(), puntoImpacto, anguloParticulas);
  if (mark && parentoobj) mark->transform()->SetParent(parentoobj, true);
  return mark;
}

void BulletHoles::ClearCache() {
  // Only the cache's share is dropped; a caller still holding a template keeps it alive.
  for (auto& t : Cache()) t.reset();
}
