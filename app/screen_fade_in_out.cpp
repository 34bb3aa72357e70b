/*
 * Drives the loading screen through a small set of states: opaque, fading, hidden. ShowScreen puts
 * up a freshly drawn card, while HideSoftlyScreen brings back the last one and starts a clock that
 * Update runs until it calls HideScreen. UpdateSplash picks card and tip for both and leaves its
 * choice in Centinelas for the next instance. The bar is fed from two sides: a listener when a
 * load starts, and Update on each frame. Scene references are checked for null before use, so a
 * screen with parts left unset still runs.
 */
#include "app/screen_fade_in_out.h"

#include "core/centinelas.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/math/random.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/texture.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace {
// Registered during static initialisation, so an engine reset drops the pointer to a screen of the
// previous run.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { ScreenFadeInOut::_instance = nullptr; });
  return true;
}();

// No running load reads as 0, which empties the bar.
float Progress(const std::shared_ptr<engine::SceneLoadOperation>& op) {
  return op ? op->progress() : 0.0f;
}
}  // namespace

void ScreenFadeInOut::Awake() {
  _instance = this;
  // A load started from this scene shows on the bar at once; the frames follow it.
  loadListener_ = Centinelas::OnLoadSceneAsync().AddListener(
      [this](std::shared_ptr<engine::SceneLoadOperation> op) { UpdateLoading(Progress(op)); });
}

// The listener captures `this`, so it has to go before the object does; -1 marks that none is
// held.
void ScreenFadeInOut::OnDestroy() {
  if (loadListener_ >= 0) Centinelas::OnLoadSceneAsync().RemoveListener(loadListener_);
  loadListener_ = -1;
  // The next scene's screen may have woken already and taken `_instance`; only the object's own
  // entry is cleared.
  if (_instance.get() == this) _instance = nullptr;
}

// Looks the group up on first use and keeps it. The result can still be null, so callers check it.
engine::CanvasGroup* ScreenFadeInOut::Group() {
  if (!mycanvas) mycanvas = GetComponent<engine::CanvasGroup>();
  return mycanvas.get();
}

void ScreenFadeInOut::ShowScreen() {
  ShowScreen(true);
}

void ScreenFadeInOut::ShowScreen(bool showtips) {
  // Stops a running fade; otherwise Update would go on lowering alpha and hide the screen again.
  isFadingOut = false;
  if (engine::GameObject* image = image_obj.get()) image->SetActive(true);
  if (engine::CanvasGroup* group = Group()) {
    group->alpha = 1;
    group->blocksRaycasts = true;
  }
  // Has to be set before UpdateSplash, which reads it to decide on the tip.
  Centinelas::isshowtips = showtips;
  UpdateSplash(false);
}

void ScreenFadeInOut::HideSoftlyScreen() {
  if (engine::GameObject* image = image_obj.get()) image->SetActive(true);
  if (engine::CanvasGroup* group = Group()) group->alpha = 1;
  // Restarts the clock, so a second call in the middle of a fade begins again with the full hold.
  initialTimeIn = 0;
  isFadingOut = true;
  UpdateSplash(true);
}

void ScreenFadeInOut::HideScreen() {
  isFadingOut = false;
  if (engine::GameObject* image = image_obj.get()) image->SetActive(false);
  if (engine::CanvasGroup* group = Group()) {
    group->alpha = 0;
    group->blocksRaycasts = false;
  }
}

// The value goes straight in as the fill amount, a fraction where 1 is a full bar.
void ScreenFadeInOut::UpdateLoading(float percentage) {
  if (engine::Image* bar = barra_loading.get()) bar->setFillAmount(percentage);
}

void ScreenFadeInOut::SetTip(const std::string& text) {
  if (engine::Text* label = Tiptext.get()) label->SetText(text);
}

void ScreenFadeInOut::UpdateSplash(bool recoverLast) {
  // A missing key reads as -1 and so counts as a tutorial still running.
  if (SavedData::LoadInt("tutorialActivated", -1) <= 4) availablefortips = false;
  const bool tips = Centinelas::isshowtips && availablefortips;

  std::vector<int> candidates;
  float total = 0;
  int tipIndex = -1;
  const int count = static_cast<int>(fichas.size());
  // The remembered index may come from a screen with more cards, hence the range check. With this
  // one candidate the draw below can pick nothing else.
  if (recoverLast && Centinelas::lasttip >= 0 && Centinelas::lasttip < count) {
    candidates.push_back(Centinelas::lasttip);
    total = fichas[Centinelas::lasttip].ProbabilidadToShow;
    tipIndex = Centinelas::lasttip_textid;
  } else {
    for (int i = 0; i < count; ++i) {
      const std::string& mission = fichas[i].min_mission_to_activate;
      if (mission.empty() || SavedData::LoadInt(mission + "_obj_0", 0) > 0) {
        candidates.push_back(i);
        total += fichas[i].ProbabilidadToShow;
      }
    }
  }
  if (candidates.empty()) {
    SetTip(tips ? LoadLanguage::gettext("tip" +
                                        std::to_string(engine::Random::Range(0, kFallbackTips)))
                : std::string());
    // Leaves nothing to recover, so the next fade-out draws a card anew.
    Centinelas::lasttip = -1;
    return;
  }

  // Weighted draw: with weights 1 and 3 the total is 4; r = 0.5 stops at the first card (1 > 0.5),
  // r = 2.5 at the second (4 > 2.5). If no sum exceeds r, as when all weights are 0, the first
  // candidate stays.
  const float r = engine::Random::Range(0.0f, total);
  int chosen = candidates.front();
  float sum = 0;
  for (int i : candidates) {
    sum += fichas[i].ProbabilidadToShow;
    if (sum > r) {
      chosen = i;
      break;
    }
  }
  loading_ficha& card = fichas[chosen];
  if (auto texture = card.images_delayedasset.LoadAsset<engine::Texture2D>())
    if (engine::Image* picture = imagebg.get()) {
      picture->setSprite(TextureSpriteManager::GetSprite(texture));
      picture->SetColor(engine::Color::white());
    }
  if (tips && !card.textos.empty()) {
    const int drawn = engine::Random::Range(0, static_cast<int>(card.textos.size()));
    // A recovered tip is kept while its index fits this card; -1 or an index past the end takes
    // the new draw, which is then remembered.
    if (tipIndex < 0 || tipIndex >= static_cast<int>(card.textos.size())) {
      tipIndex = drawn;
      Centinelas::lasttip_textid = tipIndex;
    }
    SetTip(LoadLanguage::gettext(card.textos[tipIndex]));
  } else {
    SetTip("");
  }
  Centinelas::lasttip = chosen;
}

void ScreenFadeInOut::Update() {
  UpdateLoading(Progress(Centinelas::LoadSceneOperationData()));
  if (!isFadingOut) return;
  // Unscaled: a scene may start with its time stopped.
  initialTimeIn += engine::Time::unscaledDeltaTime();
  // Frame times summed in float fall a hair short of a whole second: that counts as done.
  if (initialTimeIn >= kFadeOutSeconds - 1e-4f) {
    HideScreen();
    return;
  }
  // Between hold and end alpha falls in a straight line: at 0.75 s it is 1 - 0.25 / 0.5 = 0.5.
  if (engine::CanvasGroup* group = Group())
    group->alpha =
        initialTimeIn <= kFadeHoldSeconds
            ? 1.0f
            : 1.0f - (initialTimeIn - kFadeHoldSeconds) / (kFadeOutSeconds - kFadeHoldSeconds);
}

void ScreenFadeInOut::loading_ficha::describe(engine::TypeBuilder<loading_ficha>& t) {
  t.field("images_delayedasset", &loading_ficha::images_delayedasset)
      .field("textos", &loading_ficha::textos)
      .field("min_mission_to_activate", &loading_ficha::min_mission_to_activate)
      .field("ProbabilidadToShow", &loading_ficha::ProbabilidadToShow);
}
[[maybe_unused]] static const bool kLoadingFichaRegistered =
    engine::Registry::instance().add<ScreenFadeInOut::loading_ficha>(
        "ScreenFadeInOut.loading_ficha", &ScreenFadeInOut::loading_ficha::describe);

void ScreenFadeInOut::describe(engine::TypeBuilder<ScreenFadeInOut>& t) {
  t.field("mycanvas", &ScreenFadeInOut::mycanvas)
      .field("image_obj", &ScreenFadeInOut::image_obj)
      .field("imagebg", &ScreenFadeInOut::imagebg)
      .field("barra_loading", &ScreenFadeInOut::barra_loading)
      .field("Tiptext", &ScreenFadeInOut::Tiptext)
      .field("fichas", &ScreenFadeInOut::fichas)
      .field("availablefortips", &ScreenFadeInOut::availablefortips)
      .method("HideSoftlyScreen", &ScreenFadeInOut::HideSoftlyScreen);
}
ENGINE_TYPE(ScreenFadeInOut);
