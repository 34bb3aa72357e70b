#pragma once
// The photo controls of the team screen. In pose mode the player picks a named pose for the shown
// soldier from a list of buttons; in photo mode the screen's panels go, a frame shows the last
// photo, and a shot renders the scene through the photo camera, flashes the screen and stores
// the picture as "capt.png" in the local store, shown again the next time photo mode opens.
//
// The screen that owns the controls (the team screen, above this folder) implements
// IPoseModeScreen: its rows and model gestures are held while photo mode shows.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "ui/upper_bar/i_back_button_handler.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Texture2D;
class Transform;
template <class T>
class TypeBuilder;
}  // namespace engine
class AnimCharacterMenu;
class CanvasUIUpper;
class ScreenshotCamera;

class IPoseModeScreen {
 public:
  virtual ~IPoseModeScreen() = default;
  // True while photo mode shows: the screen ignores drags and gestures.
  virtual void SetPhotoModeHold(bool held) = 0;
};

// One pose button.
class CharacterPoseBt : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> PoseName;
  engine::Ref<engine::GameObject> Selected;
  int PoseIdx = 0;
  engine::Ref<engine::Button> bt;

  void SetSelected(bool b);

  static void describe(engine::TypeBuilder<CharacterPoseBt>& t);
};

class CharacterPoseControlUI : public engine::Behaviour, public IBackButtonHandler {
 public:
  static constexpr const char* SCREENSHOT_NAME = "capt.png";
  static constexpr float kFlashSeconds = 0.5f;

  engine::Ref<CanvasUIUpper> upper;
  engine::Ref<engine::GameObject> ShowHidePanels;
  engine::InterfaceRef<IPoseModeScreen> Equipment;
  engine::Ref<engine::GameObject> Preview;
  engine::Ref<ScreenshotCamera> PhotoCamera;
  engine::Ref<engine::GameObject> ScreenshotProtrait;
  engine::Ref<engine::Image> Screenshot;
  engine::Ref<engine::Image> Thumbnail;
  engine::Ref<engine::Image> CameraShootEffect;
  engine::Ref<CharacterPoseBt> PoseBtPrefab;
  engine::Ref<engine::GameObject> PoseControlsRoot;
  engine::Ref<engine::Transform> PosesBtRootContent;
  std::vector<engine::Ref<CharacterPoseBt>> posesBt;
  int currentSelected = 0;
  engine::Ref<AnimCharacterMenu> characterMenu;

  void Awake() override;

  void StartPoseMode(AnimCharacterMenu* character);
  void HidePoseMode();
  void PhotoMode_Click();
  void StartPhotoMode();
  void EndPhotoMode();
  void TakePhoto();
  void ShowPhoto();
  void HidePhoto();
  void Pose_OnChange(int i);
  void Share() {}
  engine::Routine<> SharePhoto();

  int BacksCounter() const override { return counter; }
  void setBacksCounter(int value) override { counter = value; }
  bool CanHandleBack() override { return true; }
  void OnBack() override;

  static void describe(engine::TypeBuilder<CharacterPoseControlUI>& t);

 private:
  void FillPosesControl(AnimCharacterMenu* character);
  void ShowStoredPhoto();
  void ShowPhotoTexture(const std::shared_ptr<engine::Texture2D>& texture);
  engine::Routine<> TakePhotoRoutine();
  engine::Routine<> flash_anim(float time);
  bool photoModeOn() const;
  int counter = 0;
  bool pushed_ = false;  // photo mode is on the bar's back stack
};
