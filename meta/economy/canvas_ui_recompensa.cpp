// The reward screen's life: the creation step (spacing, stacking over earlier reward screens),
// the start step (layout, crate, texts), the fade, the crate opening, the continue route by where
// the reward came from with its unlock screens, and the retry of a mission.

#include "meta/economy/canvas_ui_recompensa.h"
#include "meta/economy/market_controller.h"

#include <algorithm>
#include <string>

#include "combat/player/camera_player_links.h"
#include "core/cards/load_cartas.h"
#include "core/centinelas.h"
#include "core/coroutine_wrapper.h"
#include "core/load_language.h"
#include "core/saved_data.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/log/debug.h"
#include "engine/math/mathf.h"
#include "engine/platform/device_clock.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/template_asset.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "meta/cards/active_card_list.h"
#include "meta/cards/canvas_ui_nuevo_personaje.h"
#include "meta/cards/carta_ui.h"
#include "meta/cards/perk_card_game_ui.h"
#include "meta/cards/rewarded_videos.h"
#include "meta/economy/cofre_open_event.h"
#include "missions/definitions/m_load_mission.h"
#include "missions/definitions/mission_config_data.h"
#include "missions/runtime/mission.h"
#include "missions/runtime/mission_temp_data.h"
#include "services/analytics/ftue_metrics.h"
#include "services/analytics/metricas.h"
#include "ui/canvas_ui_inicio.h"
#include "ui/upper_bar/canvas_ui_upper.h"
#include "ui/upper_bar/upper_bar_links.h"
#include "ui/widgets/canvas_animation.h"

namespace {

// A function-local static is built on first use, so the list is ready for whichever static
// initialiser or screen asks first. It holds references, and both Awake and OnDestroy drop the
// dead ones.
std::vector<engine::Ref<CanvasUIRecompensa>>& Stacked() {
  static std::vector<engine::Ref<CanvasUIRecompensa>> stacked;
  return stacked;
}

// The constant exists for its initialiser, which registers the hook during static initialisation.
// Without the clear, references to screens from before a runtime reset would stay in the list.
const bool kResetHook = [] {
  engine::Runtime::AddResetHook([] { Stacked().clear(); });
  return true;
}();

void Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (engine::GameObject* go = obj.get()) go->SetActive(shown);
}

void Enable(const engine::Ref<engine::Button>& button, bool on) {
  if (engine::Button* b = button.get()) b->setEnabled(on);
}

bool IsShown(const engine::Ref<engine::GameObject>& obj) {
  const engine::GameObject* go = obj.get();
  return go && go->activeSelf();
}

engine::GameObject* CreateFromTemplate(const char* path) {
  auto tmpl = engine::Resources::Load<engine::Template>(path);
  if (!tmpl || !tmpl->root()) return nullptr;
  return engine::Instantiate(tmpl->root());
}

std::string ActiveSceneName() {
  const engine::Scene* scene = engine::SceneManager::GetActiveScene();
  return scene ? scene->name() : std::string();
}

engine::Camera* PlayerCamera() {
  CameraPlayerLinks* links = CameraPlayerLinks::_instance;
  return links ? links->CamaraPlayerLocal_cam.get() : nullptr;
}

void ShowLoadingScreen() {
  if (const auto& show = upperBarServices().showLoadingScreen) show();
}

// The bar's gold store panel shows while its object is active.
bool GoldPanelShown(const CanvasUIUpper& bar) {
  const auto* panel = dynamic_cast<const engine::Component*>(bar.GoldPanel.get());
  return panel && panel->gameObject()->activeSelf();
}

void SetNativePopup(bool inFront) {
  if (const auto& flag = upperBarServices().setNativePopupOnForeground) flag(inFront);
}

}  // namespace

const std::vector<engine::Ref<CanvasUIRecompensa>>& CanvasUIRecompensa::stacked() {
  return Stacked();
}

// ---------------------------------------------------------------------------------------------
// Creation and start.

void CanvasUIRecompensa::Awake() {
  // Wider screens spread the cards, narrower ones pull them together.
  const float aspect = float(engine::Screen::width()) / float(engine::Screen::height());
  // The factor is about 1 at 16:9. At 2:1 it is 0.2213 * 0.55 + 1, about 1.122, so a spacing of
  // 200 becomes about 224; at 4:3 it is about 0.755, giving 151. CreateCards reads the scaled
  // value.
  distanceBetwennCards *= (aspect - 1.7786666f) * 0.55f + 1.0f;

  std::vector<engine::Ref<CanvasUIRecompensa>>& list = Stacked();
  std::erase_if(list, [](const engine::Ref<CanvasUIRecompensa>& s) { return !s; });
  // Closing a screen leads to its OnDestroy, which erases from the shared list. Walking a copy
  // keeps the loop valid even if that happens during the call.
  const std::vector<engine::Ref<CanvasUIRecompensa>> older = list;
  for (const auto& s : older)
    if (CanvasUIRecompensa* screen = s.get()) screen->Close();
  // Screens that refuse to close stay underneath, so this camera goes one depth above the newest
  // of them. The push_back has to follow; done earlier, back() would be this screen itself.
  if (!list.empty())
    if (CanvasUIRecompensa* last = list.back().get())
      if (engine::Camera* below = last->Cameraui.get())
        if (engine::Camera* mine = Cameraui.get()) mine->depth = below->depth + 1;
  list.push_back(this);

  if (!SavedData::HasData("cardsvpd"))
    SavedData::SaveLong("cardsvpd", engine::DeviceClock::Now().ToFileTime());
}

void CanvasUIRecompensa::OnDestroy() {
  std::erase_if(Stacked(),
                [this](const engine::Ref<CanvasUIRecompensa>& s) { return !s || s.get() == this; });
}

void CanvasUIRecompensa::Start() {
  UpperUI = CanvasUIUpper::instance();
  if (CanvasUIUpper* bar = UpperUI.get()) {
    bar->temporalDisabled(true);
    bar->hide_temporalbackButton();
    if (GoldPanelShown(*bar)) bar->CloseGoldPanel(true);
  } else {
    engine::Debug::LogWarning("No se ha encontrado el canvasuiuupper!!!!");
  }
  LoadCartas::initializeCards();

  Show(buttoncontinue, false);
  if (engine::GameObject* go = buttoncontinue.get())
    btncontinue = go->GetComponent<engine::Button>();
  // The field changes meaning here, from a delay to the moment the fade may begin: 0.5 at real
  // time 12 becomes 12.5. Running this line twice would add the clock again.
  timetoshow = engine::Time::realtimeSinceStartup() + timetoshow;
  isActivo = true;
  TargetAlpha = 1;
  UpdateChooseLine(false);
  CreateCards();

  if (cofrePrevio) {
    for (const auto& o : HidePreviouslyCofres) Show(o, false);
    for (const auto& o : HideOnCofres) Show(o, false);
    std::shared_ptr<engine::Template> model;
    // The type indexes the model list. The range test sends an unknown type down the same path as
    // a model that fails to load: CofreOpen is called at once, because no crate is there to open
    // and the hidden card area would otherwise stay hidden.
    if (tipoCofre >= 0 && tipoCofre < static_cast<int>(cofresPrefabAsset.size()))
      model = cofresPrefabAsset[static_cast<size_t>(tipoCofre)].LoadAsset<engine::Template>();
    if (model && model->root()) {
      engine::GameObject* crate = engine::Instantiate(model->root(), cofres_root.get());
      crate->transform()->setLocalPosition({0, 0, 0});
      cofreInstantiated = crate;
      if (auto* events = crate->GetComponentInChildren<cofreopenEvent>(true))
        events->uirecompensa = this;
      StartRoutine(PressOpenCofre());
    } else {
      engine::Debug::LogError("[CanvasUIRecompensa] no crate model of type " +
                              std::to_string(tipoCofre) + ": the cards show at once");
      CofreOpen();
    }
  } else if (engine::AudioSource* audio = myaudiosource.get()) {
    audio->Play();
  }

  if (SavedData::LoadInt("tutorialMenuActivated", 0) != 999 && !CreateFromTemplate(kMenuTutorial))
    engine::Debug::LogWarning(std::string("CanvasUIRecompensa: no menu tutorial '") +
                              kMenuTutorial + "'; the screen opens without it");
  if (IsFirstTimeMissionReward())
    if (const MissionConfigData* m = MLoadMission::missionconfigData.get())
      FTUEMetrics::AddGachaShowStep(m->mission_id, m->FTUEData().missionGachaShow_step);

  // Crate type 3 is tested first, so it wins over an EVENT source; anything else gets look 0. The
  // loop needs the widgets that CreateCards laid out above.
  const int look = cofrePrevio && tipoCofre == 3 ? 1 : InvokerScene == "EVENT" ? 2 : 0;
  for (const auto& w : CartasSinMostrar)
    if (CartaUI* widget = w.get()) widget->UpdateContenedorMaterial(look);
}

// With three free picks and one card opened, the untranslated line reads CHOOSE 3 CARDS (2 LEFT).
// Without withLeft the bracket is left out. Counts below 2 take the singular word, and the line is
// hidden once no pick is left.
void CanvasUIRecompensa::UpdateChooseLine(bool withLeft) {
  engine::Text* line = eligecartastext.get();
  if (!line) return;
  std::string text = LoadLanguage::gettext("CHOOSE") + " " + std::to_string(totalstars) + " " +
                     LoadLanguage::gettext(totalstars < 2 ? "CARD" : "CARDS");
  if (withLeft) {
    const int left = totalstars - static_cast<int>(CartasElegidas.size());
    text += " (" + std::to_string(left) + " " + LoadLanguage::gettext("LEFT") + ")";
    if (left <= 0) line->gameObject()->SetActive(false);
  }
  line->text = text;
}

void CanvasUIRecompensa::CreateCards() {
  CartasSinMostrar.clear();
  CartasElegidas.clear();
  engine::GameObject* tmpl = CartaTemplate.get();
  if (!tmpl) {
    engine::Debug::LogError("[CanvasUIRecompensa] the screen has no card template");
    return;
  }
  engine::Transform* t = tmpl->transform();
  const engine::Vector3 p = t->position();
  const float d = distanceBetwennCards;
  const int n = numerocartasToShow;
  const CartaUI* templateWidget = tmpl->GetComponent<CartaUI>();
  const CanvasAnimation* templateAnim =
      templateWidget ? templateWidget->animCanvasOnUpdate.get() : nullptr;
  const float baseDelay = templateAnim ? templateAnim->DelayTimeAniScale : 0;
  for (int i = 0; i < n; ++i) {
    engine::GameObject* copy = engine::Instantiate(tmpl, t->parent());
    copy->SetActive(true);
    engine::Transform* ct = copy->transform();
    // Centres the row on the template: 4 widgets 200 apart around x = 0 land at -300, -100, 100
    // and 300, and a single widget sits on the template itself.
    ct->setPosition({p.x - d * float(n - 1) / 2 + float(i) * d, p.y, p.z});
    ct->setLocalRotation(engine::Quaternion::identity());
    ct->setLocalScale(t->localScale());
    CartaUI* widget = copy->GetComponent<CartaUI>();
    if (!widget) {
      engine::Destroy(copy);
      continue;
    }
    widget->isActiva = true;
    widget->RewardsUI = this;
    if (CanvasAnimation* anim = widget->animCanvasOnUpdate.get()) {
      // Each copy waits 0.1 longer than the one before: with a base delay of 0.2 the first three
      // get 0.2, 0.3 and 0.4. The delay is set before the animation is enabled, so it is in place
      // when the animation starts.
      anim->DelayTimeAniScale = baseDelay + float(i) * 0.1f;
      anim->setEnabled(true);
    }
    CartasSinMostrar.push_back(widget);
  }
  tmpl->SetActive(false);
}

bool CanvasUIRecompensa::IsFirstTimeMissionReward() const {
  const MissionConfigData* m = MLoadMission::missionconfigData.get();
  return InvokerScene == "CAMPAIGN" && m && m->IsFTUEMission && !MissionTempData::Played;
}

// ---------------------------------------------------------------------------------------------
// The fade.

void CanvasUIRecompensa::Update() {
  engine::CanvasGroup* group = mycanvas.get();
  // isActivo is false until Start has turned timetoshow into a point in time, so the raw delay is
  // not compared with the clock.
  if (!isActivo || !group || engine::Time::realtimeSinceStartup() < timetoshow) return;
  // Each frame covers a share of the remaining distance, at 60 frames per second 5.5 / 60 or about
  // 9 %. The clamp keeps a long frame from asking for a share above 1. Such an approach slows down
  // as it nears the target, so the two snaps below finish it.
  float alpha = engine::Mathf::Lerp(group->alpha, TargetAlpha,
                                    std::clamp(engine::Time::deltaTime() * kFadeRate, 0.0f, 1.0f));
  if (alpha > 0.98f) alpha = 1;
  if (alpha < 0.02f) alpha = 0;
  group->alpha = alpha;
  // continue_playing requests this with a target of 0, so the screen is destroyed only once it is
  // invisible. Clearing isActivo stops a further Update from asking again.
  if (HasDestroy && alpha <= 0.01f) {
    isActivo = false;
    engine::Destroy(gameObject());
  }
  // During a mission the player's camera is off while this screen is fully opaque and comes back
  // on as soon as the fade-out begins.
  if (IMission::Current())
    if (engine::Camera* cam = PlayerCamera()) cam->setEnabled(alpha < 1);
}

// ---------------------------------------------------------------------------------------------
// Stacking and the crate.

void CanvasUIRecompensa::Close() {
  // Mission results stay because their own continue step picks what is loaded next. On other
  // screens a disabled button marks a continue already pressed or a lock from DisableContinueFor,
  // and the screen is left to finish.
  if (MissionRewards) return;
  const engine::Button* button = btncontinue.get();
  if (button && button->enabled()) engine::Destroy(gameObject());
}

void CanvasUIRecompensa::CofreOpen() {
  engine::Debug::Log("Cofre Abierto");
  for (const auto& o : HidePreviouslyCofres) Show(o, true);
}

engine::Routine<> CanvasUIRecompensa::PressOpenCofre() {
  co_await engine::WaitSeconds(0.5f);
  if (engine::GameObject* crate = cofreInstantiated.get())
    if (auto* animator = crate->GetComponentInChildren<engine::Animator>(true))
      animator->SetTrigger("cofre_open");
  if (engine::AudioSource* audio = myaudiosource.get())
    if (engine::AudioClip* clip = audioclip_cofreopen.get()) audio->PlayOneShot(clip);
}

// ---------------------------------------------------------------------------------------------
// The end of the free picks.

void CanvasUIRecompensa::showBtContinue() {
  Show(buttoncontinue, true);
  if (!showretry_onrecompensa) return;
  // With a retry on offer, a pair of buttons replaces the single one, which is why the button
  // shown above is hidden again. DisableContinueFor tests which of the two layouts is visible.
  Show(btn_retrybutton, true);
  Show(btn_retrybutton_btncontinue, true);
  Show(buttoncontinue, false);
  if (engine::Text* label = retryenergytext.get()) {
    const MissionConfigData* m = MLoadMission::missionconfigData.get();
    label->text = std::to_string(m ? m->energyneeded : 0);
  }
}

void CanvasUIRecompensa::SaveCards() {
  if (StorageUtils::IsCloudStorageAvailable() &&
      (SavedData::CanUseCloud() || LoadCartas::CanUseCloud()))
    SavedData::OnSavingNotice().Invoke();  // the save panel shows "Saving"
  ActiveCardList::SaveInfoToDisk();
  // The store first: it drops the taken rewards and records the copies they gave, so that the
  // collection written after it is never ahead of it.
  SavedData::saveAllDataRemote();
  if (!SavedData::lastSaveSucceeded()) {
    engine::Debug::LogError("[CanvasUIRecompensa] the game could not be saved (" +
                            SavedData::lastSaveError() + "); the card collection waits");
    return;
  }
  LoadCartas::Save_TusCartas();
}

// The name is taken by value so that the coroutine keeps its own copy across the wait; a reference
// could outlast the caller's temporary string. A name other than the two below does nothing.
engine::Routine<> CanvasUIRecompensa::waitAndInvoke(float time, std::string method) {
  co_await engine::WaitSeconds(time);
  if (method == "ShowDetailNewCharacter")
    ShowDetailNewCharacter();
  else if (method == "ShowDetailNewWeapon")
    ShowDetailNewWeapon();
}

engine::Routine<> CanvasUIRecompensa::waitAndEnableContinueButton(float time) {
  co_await engine::WaitSeconds(time);
  Enable(btncontinue, true);
}

engine::Routine<> CanvasUIRecompensa::waitAndEnableContinueRetryButton(float time) {
  co_await engine::WaitSeconds(time);
  Enable(retrybutton_continue, true);
  Enable(retrybutton, true);
}

void CanvasUIRecompensa::DisableContinueFor(float seconds) {
  // Stopping the earlier timer keeps a newer lock from ending early. A 3 second lock at second 0
  // followed by a 5 second lock at second 1 ends at 6; the first timer, left running, would enable
  // the buttons at 3.
  continueReenable_.Stop();
  if (IsShown(buttoncontinue)) {
    Enable(btncontinue, false);
    continueReenable_ = StartRoutine(waitAndEnableContinueButton(seconds));
  } else if (IsShown(btn_retrybutton)) {
    Enable(retrybutton_continue, false);
    Enable(retrybutton, false);
    continueReenable_ = StartRoutine(waitAndEnableContinueRetryButton(seconds));
  }
}

// ---------------------------------------------------------------------------------------------
// Continue.

void CanvasUIRecompensa::OpenUnlockChain(bool weaponVariant) {
  // unlockIntro_ tracks a single intro, so a leftover one is destroyed before it is replaced. The
  // new one stays for 1.2 seconds, until ShowDetail destroys it and takes the card off the queue.
  // If its template is missing, the wait and the detail step still follow.
  if (engine::GameObject* old = unlockIntro_.get()) engine::Destroy(old);
  unlockIntro_ = CreateFromTemplate(weaponVariant ? kNewWeaponTemplate : kNewCharacterTemplate);
  StartRoutine(
      waitAndInvoke(1.2f, weaponVariant ? "ShowDetailNewWeapon" : "ShowDetailNewCharacter"));
}

// Outside mission results, this runs again while unlocks are queued: ShowDetail takes one card off
// each time, and the scene routes at the end are reached once the queue is empty. The buttons are
// disabled first so that a second press cannot start the same route again.
void CanvasUIRecompensa::PressContinue() {
  Enable(btncontinue, false);
  if (btn_retrybutton_btncontinue) Enable(retrybutton_continue, false);
  Metricas::FlushEvents();
  if (MissionRewards) {
    continue_playing();
    return;
  }
  if (CanvasUIUpper* bar = UpperUI.get()) {
    bar->temporalDisabled(false);
    bar->checkBtns();
    bar->ShowCanvas();
  }
  if (!newCharacterWeaponUnlocked.empty()) {
    // oncefix is set while an unlock is being opened and cleared in ShowDetail, so calls in
    // between do not start a second intro. The front card is only looked at here; ShowDetail
    // removes it.
    if (oncefix) return;
    oncefix = true;
    Centinelas::hasNewCharacterOrWeapon = true;
    OpenUnlockChain(newCharacterWeaponUnlocked.front()->weapon_owned != nullptr);
    if (CanvasUIUpper* bar = UpperUI.get()) bar->hide_temporalbackButton();
    return;
  }
  const std::string scene = ActiveSceneName();
  if (scene == "missions") {
    ShowLoadingScreen();
    Centinelas::Navigate(Centinelas::SCREENS::battleMap);
    Centinelas::LoadSceneAsync("missions", true);
    return;
  }
  if (scene == "tournament") {
    engine::Destroy(gameObject());
    Centinelas::LoadScene("tournament", false);
    return;
  }
  if (scene == "market") {
    if (MarketController* market = engine::FindObjectOfType<MarketController>())
      market->PressContinueRecompensa();
    engine::Destroy(gameObject());
    return;
  }
  {
    // Update may have turned this camera off while the screen was opaque. This route destroys the
    // screen without a fade-out, so nothing in Update would turn it on again.
    if (engine::Camera* cam = PlayerCamera(); cam && !cam->enabled()) cam->setEnabled(true);
    if (PerkCardGameUI* perks = engine::FindObjectOfType<PerkCardGameUI>())
      perks->OnCloseRecompensa();
  }
  engine::Destroy(gameObject());
}

void CanvasUIRecompensa::ShowDetailNewCharacter() {
  ShowDetail(false);
}

void CanvasUIRecompensa::ShowDetailNewWeapon() {
  ShowDetail(true);
}

void CanvasUIRecompensa::ShowDetail(bool weaponVariant) {
  if (engine::GameObject* intro = unlockIntro_.get()) engine::Destroy(intro);
  if (newCharacterWeaponUnlocked.empty()) {
    oncefix = false;
    return;
  }
  const DataCard* card = newCharacterWeaponUnlocked.front();
  // The card leaves the queue before the detail screen is created, so the fallback that calls
  // PressContinue also shortens the queue and the chain of calls ends. oncefix has to be false by
  // then, or PressContinue would stop at its guard.
  newCharacterWeaponUnlocked.pop_front();
  oncefix = false;
  engine::GameObject* go = CreateFromTemplate(kDetailTemplate);
  CanvasUINuevoPersonaje* detail =
      go ? go->GetComponentInChildren<CanvasUINuevoPersonaje>(true) : nullptr;
  if (!detail) {
    // Without the detail screen the chain goes on at once.
    engine::Debug::LogWarning(std::string("[CanvasUIRecompensa] no unlock screen '") +
                              kDetailTemplate + "' for card " + std::to_string(card->id));
    if (go) engine::Destroy(go);
    PressContinue();
    return;
  }
  detail->cartalinked = card;
  detail->myuirecompensa = this;
  detail->show_btn_select = detail->show_btn_continue = true;
  // While more unlocks wait, the detail screen is told not to bring the upper bar back when it
  // goes; for the last one the flag keeps its own value.
  if (!newCharacterWeaponUnlocked.empty()) detail->EnableUpperUIOnDestroy = false;
  if (!weaponVariant && card->id == 200) FTUEMetrics::AddShowCharacterStep();
  if (engine::Camera* cam = Cameraui.get()) cam->setEnabled(false);
}

void CanvasUIRecompensa::continue_playing() {
  if (CanvasUIUpper* bar = UpperUI.get()) bar->temporalDisabled(false);
  if (engine::FindObjectOfType<CanvasUIInicio>()) engine::Destroy(gameObject());
  IMission* mission = IMission::Current();
  if (iscompleted) {
    // The return below leaves TargetAlpha and HasDestroy untouched, so the screen stays up through
    // the unlocks and fades on the later call that finds the queue empty.
    if (!newCharacterWeaponUnlocked.empty()) {
      if (oncefix) return;
      oncefix = true;
      OpenUnlockChain(false);  // this route shows weapons on the character screen too
      return;
    }
    const MissionConfigData* m = MLoadMission::missionconfigData.get();
    const std::string id = !Mission.empty() ? Mission : m ? m->missionstring : std::string();
    // Hard mode has its own key: an id of m gives m_actioncompleted_pro, and m_actioncompleted
    // otherwise. The next mission loads only when that key is stored and a mission is running; in
    // the other cases the map opens.
    const std::string key =
        id + (MissionTempData::isModeHard ? "_actioncompleted_pro" : "_actioncompleted");
    if (SavedData::HasData(key) && mission) {
      mission->LoadNextMission();
    } else {
      SavedData::SaveBool("show_last_mission_selected", true);
      Centinelas::Navigate(Centinelas::SCREENS::battleMap);
      Centinelas::LoadScene("missions", true);
    }
  } else if (mission) {
    mission->ReloadMission();
  } else {
    engine::Debug::LogError("[CanvasUIRecompensa] no mission to play again");
  }
  // Nothing is destroyed at this point. Update fades the screen towards 0 and destroys it there,
  // also after the branch that only logged an error.
  TargetAlpha = 0;
  HasDestroy = true;
}

// The handler is held by reference across the wait, so it must live until the video ends. A
// missing result counts as not watched.
engine::Routine<> CanvasUIRecompensa::requestVideoCoroutineOrbisAds(IRewardedVideos& handler) {
  SetNativePopup(true);
  CoroutineWrapper<int> video(handler.ShowAdCoroutine(IRewardedVideos::kRewardedPlacement), this);
  co_await video;
  const int* result = video.Result();
  VideoCallbackContinue(result && *result == IRewardedVideos::kFinished, "");
}

void CanvasUIRecompensa::VideoCallbackContinue(bool success, const std::string&) {
  if (success) {
    continue_playing();
  } else {
    Enable(btncontinue, false);
    if (btn_retrybutton_btncontinue) Enable(retrybutton_continue, false);
  }
  SetNativePopup(false);
}

void CanvasUIRecompensa::VideoCallbackTryAgain(bool success, const std::string&) {
  if (success)
    retry_mission();
  else
    Enable(retrybutton, true);
  SetNativePopup(false);
}

// ---------------------------------------------------------------------------------------------
// Retry.

void CanvasUIRecompensa::RetryMission() {
  Enable(retrybutton, false);
  retry_mission();
}

void CanvasUIRecompensa::retry_mission() {
  const MissionConfigData* m = MLoadMission::missionconfigData.get();
  const int price = m ? m->energyneeded : 0;
  // A screen that found no bar at start asks for one here, since the bar both takes the energy and
  // opens the refill panel. If there is still none, the balance is charged directly, provided it
  // covers the price. Without a mission configuration the price is 0.
  if (!UpperUI) UpperUI = CanvasUIUpper::FindOrCreate();
  CanvasUIUpper* bar = UpperUI.get();
  bool paid = false;
  if (bar) {
    paid = bar->QuitaEnergy(price);
  } else if (Centinelas::player_energy() >= price) {
    Centinelas::setplayer_energy(Centinelas::player_energy() - price);
    paid = true;
  }
  if (!paid) {
    engine::Debug::LogError("no tienes sufiente energia!");
    if (bar) bar->OpenFillEnergyPanel();
    return;
  }
  if (isreloading) return;
  isreloading = true;
  // The method is named by a string, and describe registers it under the same one, so a rename has
  // to change both.
  Invoke("Reloadmission", 0.25f);
}

void CanvasUIRecompensa::Reloadmission() {
  const MissionConfigData* m = MLoadMission::missionconfigData.get();
  // The id set by the reward's caller wins over the one in the configuration. It and the flag
  // below are written before the scene load, so that the new scene finds them.
  Centinelas::mission_load = !Mission.empty() ? Mission : m ? m->missionstring : std::string();
  LoadCartas::forzarEmpezarSinCartas = true;
  ShowLoadingScreen();
  Centinelas::Navigate(Centinelas::SCREENS::battleCampaign);
  Centinelas::LoadScene(m ? m->scene : std::string(), false);
}

void CanvasUIRecompensa::describe(engine::TypeBuilder<CanvasUIRecompensa>& t) {
  using C = CanvasUIRecompensa;
  // The registered names equal the members except for randomDefaultCard, which maps to
  // randomDefaultCard_id. btncontinue is not listed because Start finds it through buttoncontinue.
  t.field("numerocartasToShow", &C::numerocartasToShow)
      .field("iscompleted", &C::iscompleted)
      .field("cofrePrevio", &C::cofrePrevio)
      .field("tipoCofre", &C::tipoCofre)
      .field("MultiplierOpenedByGold", &C::MultiplierOpenedByGold)
      .field("randomDefaultCard", &C::randomDefaultCard_id)
      .field("Cameraui", &C::Cameraui)
      .field("cofres_root", &C::cofres_root)
      .field("cofresPrefabAsset", &C::cofresPrefabAsset)
      .field("HidePreviouslyCofres", &C::HidePreviouslyCofres)
      .field("HideOnCofres", &C::HideOnCofres)
      .field("timetoshow", &C::timetoshow)
      .field("mycanvas", &C::mycanvas)
      .field("CartaTemplate", &C::CartaTemplate)
      .field("distanceBetwennCards", &C::distanceBetwennCards)
      .field("eligecartastext", &C::eligecartastext)
      .field("buttoncontinue", &C::buttoncontinue)
      .field("myaudiosource", &C::myaudiosource)
      .field("audioclip_cofreopen", &C::audioclip_cofreopen)
      .field("btn_retrybutton", &C::btn_retrybutton)
      .field("btn_retrybutton_btncontinue", &C::btn_retrybutton_btncontinue)
      .field("retrybutton", &C::retrybutton)
      .field("retrybutton_continue", &C::retrybutton_continue)
      .field("retryenergytext", &C::retryenergytext)
      .method("PressContinue", &C::PressContinue)
      .method("RetryMission", &C::RetryMission)
      .method("CofreOpen", &C::CofreOpen)
      .method("SaveCards", &C::SaveCards)
      .method("showBtContinue", &C::showBtContinue)
      .method("Reloadmission", &C::Reloadmission)
      .method("ShowDetailNewCharacter", &C::ShowDetailNewCharacter)
      .method("ShowDetailNewWeapon", &C::ShowDetailNewWeapon);
}
ENGINE_TYPE(CanvasUIRecompensa);
