/*
 * Runs four independent scene experiments, each entered through Start. Two finish there:
 * TestNumbers logs its draws, and NombreAleatorio logs the text that Titles builds. The other two
 * continue over time. generadorvalores calls NextValue from a routine and keeps its recent values
 * in a static list of MasterGenerator, not in the component. testShader fills copies_ in Start;
 * Update then moves the camera, draws the overlay and turns button presses into ReplaceMaterial
 * calls, which work on those copies.
 */
#include "devtools/dev/test_experiments.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "core/master_generator.h"
#include "core/text_format.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/rect.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/overlay.h"
#include "meta/tournaments/simulation/user_generator.h"

using namespace engine;

// ---- TestNumbers ----

double TestNumbers::Draw() {
  // The source is local, so no state carries over between calls; one kept across calls would
  // advance and give differing numbers.
  RandomSource r(Random::kDefaultSeed);
  return UserGenerator::NextTriangular(r, 0.0, 1.0, 0.7);
}

void TestNumbers::Start() {
  for (int i = 0; i < kDraws; ++i) Debug::Log(TextFormat::FormatValue(Draw(), ""));
}

void TestNumbers::describe(TypeBuilder<TestNumbers>&) {}
ENGINE_TYPE(TestNumbers);

// ---- NombreAleatorio ----

std::string NombreAleatorio::Titles() const {
  std::string out;
  // Without words the index draw below would have nothing to pick from.
  if (nombres.empty()) return out;
  const int words = static_cast<int>(nombres.size());
  for (int combo = 0; combo < numerocombos; ++combo) {
    // The upper bound is exclusive, so the default of 3 always gives two words.
    const int count = Random::Range(2, numeropalabrasmax);
    // Drawn even when addOf is off, so the switch does not shift the random draws that pick the
    // words.
    const int coin = Random::Range(0, 2);
    const bool of = addOf && coin == 0 && count == 2;
    std::string title;
    for (int w = 0; w < count; ++w) {
      title += nombres[static_cast<size_t>(Random::Range(0, words))];
      title += (w == 0 && of) ? " of " : " ";
    }
    // The separator goes in front of each title, the first included: "red of sun" then "sun red"
    // gives ", \nred of sun , \nsun red ".
    out += ", \n";
    out += title;
  }
  return out;
}

void NombreAleatorio::Start() {
  if (nombres.empty()) {
    Debug::LogWarning("NombreAleatorio: no words to make titles of");
    return;
  }
  Debug::Log(Titles());
}

void NombreAleatorio::describe(TypeBuilder<NombreAleatorio>& t) {
  t.field("nombres", &NombreAleatorio::nombres)
      .field("numeropalabrasmax", &NombreAleatorio::numeropalabrasmax)
      .field("numerocombos", &NombreAleatorio::numerocombos)
      .field("addOf", &NombreAleatorio::addOf);
}
ENGINE_TYPE(NombreAleatorio);

// ---- generadorvalores ----

void generadorvalores::Start() {
  StartRoutine(&generadorvalores::Loop);
}

Routine<> generadorvalores::Loop() {
  while (true) {
    NextValue();
    // Without this wait the endless loop would never hand control back to the engine.
    co_await WaitSeconds(kInterval);
  }
}

int generadorvalores::NextValue() {
  std::optional<std::vector<int>>& shared = MasterGenerator::ultimos_valores;
  if (!shared) shared.emplace();
  std::vector<int>& recent = *shared;
  int value = 0;
  // Redraws until the value is new. With 8 of the 10 values remembered, two stay free; remembering
  // all 10 would leave this loop without an exit.
  do {
    value = Random::Range(0, 10);
  } while (std::find(recent.begin(), recent.end(), value) != recent.end());
  recent.push_back(value);
  // The list grows by one a call, so dropping one entry is enough: after 0 to 7, adding 8 drops
  // the 0.
  if (recent.size() > kRemembered) recent.erase(recent.begin());
  Debug::Log("valor encontrado=" + std::to_string(value));
  std::string list = "listado";
  for (int v : recent) list += ", " + std::to_string(v);
  Debug::Log(list);
  return value;
}

void generadorvalores::describe(TypeBuilder<generadorvalores>&) {}
ENGINE_TYPE(generadorvalores);

// ---- testShader ----

void testShader::Start() {
  // Taken before the early return below, so the sway has its centre even when there is nothing to
  // clone.
  if (CameraTr) cameraStart_ = CameraTr->position();
  GameObject* original = objToClone.get();
  if (!original) return;
  original->SetActive(false);
  const Vector3 origin = original->transform()->position();
  // A negative count would turn into a huge size_t, hence the floor of 0.
  copies_.reserve(static_cast<size_t>(std::max(numeroObjs, 0)));
  for (int i = 0; i < numeroObjs; ++i) {
    const float x = Random::Range(-kSpreadXY, kSpreadXY);
    const float y = Random::Range(-kSpreadXY, kSpreadXY);
    const float z = Random::Range(kSpreadZMin, kSpreadZMax);
    const Quaternion turn = Quaternion::Euler(Random::insideUnitSphere() * 360.0f);
    GameObject* copy = Instantiate(original, origin + Vector3(x, y, z), turn);
    // The original was hidden before cloning, so each copy is switched on here.
    copy->SetActive(true);
    copies_.emplace_back(copy);
  }
}

void testShader::Update() {
  // Moves a tenth of the way to the latest frame time: from 0, steady 20 ms frames give 2 ms, then
  // 3.8 ms.
  frameTime_ += (Time::deltaTime() - frameTime_) * 0.1f;
  if (CameraTr) CameraTr->setPosition(cameraStart_ + Vector3(kSway * std::sin(Time::time()), 0, 0));

  const int lineHeight = Screen::height() * 2 / 100;
  Overlay::Label(Rect(0, 0, static_cast<float>(Screen::width()), static_cast<float>(lineHeight)),
                 Line(), {lineHeight, Color::white()});
  if (Overlay::Button(Rect(static_cast<float>(Screen::width() - 100), 50, 100, 55), "next"))
    ReplaceMaterial();
}

std::string testShader::Line() const {
  return TextFormat::Format(kLineFormat, frameTime_ * 1000.0f, 1.0f / frameTime_, shaderName_);
}

void testShader::ReplaceMaterial() {
  if (materials.empty()) return;
  // The list may have become shorter since the last press.
  if (materialID_ >= static_cast<int>(materials.size())) materialID_ = 0;
  const AssetRef<Material>& ref = materials[static_cast<size_t>(materialID_)];
  // Shares ownership with the asset's holder while pointing at the material itself, so the
  // renderers keep the asset alive.
  const std::shared_ptr<Material> material(ref.holder(), ref.get());
  for (const Ref<GameObject>& copy : copies_)
    if (copy)
      if (auto* renderer = copy->GetComponent<Renderer>()) renderer->setMaterial(material);
  shaderName_ = material ? material->shaderName() : std::string();
  // The index already names the next material, not the one on show: with three, presses apply 0,
  // 1, 2, 0.
  materialID_ = (materialID_ + 1) % static_cast<int>(materials.size());
}

void testShader::describe(TypeBuilder<testShader>& t) {
  t.field("objToClone", &testShader::objToClone)
      .field("numeroObjs", &testShader::numeroObjs)
      .field("CameraTr", &testShader::CameraTr)
      .field("materials", &testShader::materials)
      .method("ReplaceMaterial", &testShader::ReplaceMaterial);
}
ENGINE_TYPE(testShader);
