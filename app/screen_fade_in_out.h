#pragma once
// The loading screen of a scene: a full-screen canvas group with a loading card (a picture and a
// tip) and a bar that follows the running scene load (Centinelas::LoadSceneOperationData).
// Menus show it just before they load a scene; the mission controller fades it out once the
// mission scene has woken. The scene's one is `_instance` (set when it wakes, cleared when it
// goes).
//
// The card is drawn by weight among the cards the player has unlocked (a card names the mission
// whose first objective unlocks it); tips stay off while the tutorial runs ("tutorialActivated"
// 4 or less). The card and tip chosen survive the scene change in Centinelas, so the screen of
// the new scene fades out on the card the old one showed. The fade-out holds the screen opaque
// for 0.5 s, then clears it linearly by 1 s.

#include <string>
#include <vector>

#include "core/delayed_asset.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

class ScreenFadeInOut : public engine::Behaviour {
 public:
  static constexpr float kFadeHoldSeconds = 0.5f;
  static constexpr float kFadeOutSeconds = 1.0f;
  static constexpr int kFallbackTips = 10;  // "tip0" .. "tip9"
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasLoading";

  // A loading card.
  struct loading_ficha {
    DelayedAsset images_delayedasset;     // the picture (an image)
    std::vector<std::string> textos;      // text keys of its tips
    std::string min_mission_to_activate;  // empty: always available
    float ProbabilidadToShow = 1;         // weight

    static void describe(engine::TypeBuilder<loading_ficha>& t);
  };

  // The loading screen of the current scene, or null.
  static inline engine::Ref<ScreenFadeInOut> _instance;

  engine::Ref<engine::CanvasGroup> mycanvas;  // this object's group when unset
  engine::Ref<engine::GameObject> image_obj;
  engine::Ref<engine::Image> imagebg;
  engine::Ref<engine::Image> barra_loading;
  engine::Ref<engine::Text> Tiptext;
  std::vector<loading_ficha> fichas;
  bool availablefortips = true;
  bool isFadingOut = false;
  float initialTimeIn = 0;  // the fade-out clock, seconds

  // Opaque and blocking input, with a new card; tips as asked (ShowScreen(): with tips).
  void ShowScreen();
  void ShowScreen(bool showtips);
  // Opaque with the last card again, then faded out.
  void HideSoftlyScreen();
  void HideScreen();
  void UpdateLoading(float percentage);
  void UpdateSplash(bool recoverLast);
  bool isFading() const { return isFadingOut; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  static void describe(engine::TypeBuilder<ScreenFadeInOut>& t);

 private:
  engine::CanvasGroup* Group();
  void SetTip(const std::string& text);
  int loadListener_ = -1;
};
