/*
 * Keeps one music object alive through the shared instance pointer: Awake claims it, Update polls
 * the active scene to end it, and OnDestroy releases it and stops the source.
 */
#include "core/musicmenu.h"

#include <algorithm>

#include "core/centinelas.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/registry/type_builder.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace {
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { musicmenu::Reset(); });
  return true;
}();
}  // namespace

void musicmenu::Reset() { instance = nullptr; }

void musicmenu::Awake() {
  if (instance && instance != this) {
    engine::Destroy(gameObject());
    return;
  }
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
  if (!source) source = gameObject()->GetComponent<engine::AudioSource>();
  // A source that is already playing is left alone, so its music does not start again.
  if (source && !source->isPlaying()) source->Play();
}

void musicmenu::Update() {
  engine::Scene* scene = engine::SceneManager::GetActiveScene();
  if (!scene) return;
  const std::string& name = scene->name();
  const bool listed = std::find(stopInScenes.begin(), stopInScenes.end(), name) != stopInScenes.end();
  if (listed || Centinelas::ChapterOfScene(name) > 0) engine::Destroy(gameObject());
}

void musicmenu::OnDestroy() {
  // A duplicate destroyed by Awake also gets here; without this test it would clear the pointer to
  // the live object.
  if (instance != this) return;
  instance = nullptr;
  if (source) source->Stop();
}

void musicmenu::describe(engine::TypeBuilder<musicmenu>& t) {
  t.field("source", &musicmenu::source).field("stopInScenes", &musicmenu::stopInScenes);
}
ENGINE_TYPE(musicmenu);
