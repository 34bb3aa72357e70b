/*
 * Runs the pose buttons and the photo mode of a menu character. StartPoseMode builds one button
 * per pose, and a press goes through Pose_OnChange, which poses the model and moves the highlight.
 * Photo mode swaps the pose controls for the screenshot frame and puts this screen on the upper
 * bar, so that the bar's back ends it through OnBack. TakePhoto shows the shot and stores it under
 * SCREENSHOT_NAME, from which ShowStoredPhoto loads it when photo mode next opens.
 */
#include "ui/menu_models/character_pose_control_ui.h"

#include <algorithm>
#include <stdexcept>

#include "combat/effects/render_helpers.h"
#include "core/load_language.h"
#include "core/storage_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/platform/screen.h"
#include "engine/registry/type_builder.h"
#include "engine/render/camera.h"
#include "engine/resources/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "ui/menu_models/anim_character_menu.h"
#include "ui/upper_bar/canvas_ui_upper.h"

namespace {
// An unset reference is skipped, so callers need no check of their own.
void SetShown(const engine::Ref<engine::GameObject>& obj, bool on) {
  if (engine::GameObject* go = obj.get()) go->SetActive(on);
}
void SetShown(const engine::Ref<engine::Image>& image, bool on) {
  if (engine::Image* i = image.get()) i->gameObject()->SetActive(on);
}
}  // namespace

void CharacterPoseBt::SetSelected(bool b) {
  SetShown(Selected, b);
}

void CharacterPoseBt::describe(engine::TypeBuilder<CharacterPoseBt>& t) {
  t.field("PoseName", &CharacterPoseBt::PoseName)
      .field("Selected", &CharacterPoseBt::Selected)
      .field("PoseIdx", &CharacterPoseBt::PoseIdx)
      .field("bt", &CharacterPoseBt::bt);
}
ENGINE_TYPE(CharacterPoseBt);

void CharacterPoseControlUI::Awake() {
  // A bar already bound to the field is kept; the shared instance is only the fallback.
  if (!upper) upper = CanvasUIUpper::instance();
}

// The frame's active state is the only record of the mode. Without a frame the mode reads as off,
// and PhotoMode_Click then takes the start path each time.
bool CharacterPoseControlUI::photoModeOn() const {
  const engine::GameObject* frame = ScreenshotProtrait.get();
  return frame && frame->activeSelf();
}

// --- pose mode

void CharacterPoseControlUI::StartPoseMode(AnimCharacterMenu* character) {
  FillPosesControl(character);
  gameObject()->SetActive(true);
  // HidePoseMode leaves these two panels as they are, so both are set here to open in pose mode
  // even after a visit that ended in photo mode.
  SetShown(PoseControlsRoot, true);
  SetShown(ScreenshotProtrait, false);
}

void CharacterPoseControlUI::HidePoseMode() {
  gameObject()->SetActive(false);
}

void CharacterPoseControlUI::FillPosesControl(AnimCharacterMenu* character) {
  // The former character's buttons go first; one that no longer exists gives null and is skipped.
  for (auto& bt : posesBt)
    if (CharacterPoseBt* b = bt.get()) engine::Destroy(b->gameObject());
  // Cleared before the early return below, so a character without a pose list ends up with no
  // buttons.
  posesBt.clear();
  characterMenu = character;
  // A null character gives null poses, so the return below also guards the later read of
  // character->DefaultPose.
  const CharacterPosesData* poses = character ? character->Poses.get() : nullptr;
  const CharacterPoseBt* prefab = PoseBtPrefab.get();
  if (!poses || !prefab) return;
  for (size_t i = 0; i < poses->PosesList.size(); ++i) {
    engine::GameObject* go = engine::Instantiate(prefab->gameObject(), PosesBtRootContent.get());
    CharacterPoseBt* bt = go->GetComponent<CharacterPoseBt>();
    // The same index addresses the pose in PosesList and the button in posesBt, so both lists must
    // keep the same order.
    const int index = static_cast<int>(i);
    bt->PoseIdx = index;
    if (engine::Text* label = bt->PoseName.get())
      label->text = LoadLanguage::gettext(poses->PosesList[i].PoseName);
    if (engine::Button* button = bt->bt.get())
      button->onClick.AddListener([this, index] { Pose_OnChange(index); });
    bt->SetSelected(false);
    posesBt.emplace_back(bt);
    go->SetActive(true);
  }
  // Only the highlight is set here; the model itself is not posed. A DefaultPose outside the list
  // highlights nothing.
  currentSelected = character->DefaultPose;
  if (currentSelected >= 0 && currentSelected < static_cast<int>(posesBt.size()))
    posesBt[static_cast<size_t>(currentSelected)]->SetSelected(true);
}

// The old button is unmarked before the new one is marked. In the other order, pressing the
// selected button again would leave it unmarked.
void CharacterPoseControlUI::Pose_OnChange(int i) {
  if (currentSelected >= 0 && currentSelected < static_cast<int>(posesBt.size()))
    if (CharacterPoseBt* old = posesBt[static_cast<size_t>(currentSelected)].get())
      old->SetSelected(false);
  if (AnimCharacterMenu* character = characterMenu.get()) character->SetPose(i);
  currentSelected = i;
  if (i >= 0 && i < static_cast<int>(posesBt.size()))
    if (CharacterPoseBt* now = posesBt[static_cast<size_t>(i)].get()) now->SetSelected(true);
}

// --- photo mode

void CharacterPoseControlUI::PhotoMode_Click() {
  if (!photoModeOn()) {
    StartPhotoMode();
    return;
  }
  // Pushed on the bar, photo mode closes through the bar's back, so that the counter and the
  // bar's stack stay in step.
  if (CanvasUIUpper* bar = upper.get(); bar && pushed_) {
    bar->Back();
    return;
  }
  // Reached when there is no bar or nothing was pushed on it, so there is no bar entry to take
  // back.
  EndPhotoMode();
}

void CharacterPoseControlUI::StartPhotoMode() {
  // Asks the owning screen to hold for photo mode; EndPhotoMode releases it.
  if (IPoseModeScreen* screen = Equipment.get()) screen->SetPhotoModeHold(true);
  SetShown(PoseControlsRoot, false);
  SetShown(ScreenshotProtrait, true);
  SetShown(ShowHidePanels, false);
  if (CanvasUIUpper* bar = upper.get()) {
    bar->show_backButton(this);
    // Remembers the entry on the bar, so that PhotoMode_Click closes by way of Back until OnBack
    // clears it.
    pushed_ = true;
  }
  ShowStoredPhoto();
}

void CharacterPoseControlUI::ShowStoredPhoto() {
  if (!StorageUtils::ExistsLocal(SCREENSHOT_NAME)) {
    SetShown(Thumbnail, false);
    return;
  }
  engine::Debug::Log("[CharacterPoseControlUI:StartPhotoMode] local photo");
  std::string bytes;
  try {
    bytes = StorageUtils::ReadAllBytesLocal(SCREENSHOT_NAME);
  } catch (const std::runtime_error& e) {
    // A failed read is not reported here: the empty bytes go on to LoadImage and are handled like
    // a damaged file.
    bytes.clear();
  }
  const ScreenshotCamera* camera = PhotoCamera.get();
  auto texture = std::make_shared<engine::Texture2D>(
      camera && camera->screenshot ? camera->screenshot->width() : engine::Screen::width(),
      camera && camera->screenshot ? camera->screenshot->height() : engine::Screen::height());
  if (!texture->LoadImage(bytes)) {
    // A damaged file shows no thumbnail; the next shot replaces it.
    engine::Debug::LogWarning(std::string("[CharacterPoseControlUI:StartPhotoMode] the stored ") +
                              SCREENSHOT_NAME + " is not an image");
    SetShown(Thumbnail, false);
    return;
  }
  SetShown(Thumbnail, true);
  ShowPhotoTexture(texture);
}

void CharacterPoseControlUI::ShowPhotoTexture(const std::shared_ptr<engine::Texture2D>& texture) {
  std::shared_ptr<engine::Sprite> sprite = engine::Sprite::Create(texture);
  // Both images share one sprite, but only the thumbnail is told to keep the picture's
  // proportions.
  if (engine::Image* big = Screenshot.get()) big->setSprite(sprite);
  if (engine::Image* small = Thumbnail.get()) {
    small->setSprite(sprite);
    small->preserveAspect = true;
  }
}

// Undoes the panel changes and the hold of StartPhotoMode, but leaves the bar, counter and pushed_
// alone; those are the business of OnBack.
void CharacterPoseControlUI::EndPhotoMode() {
  if (IPoseModeScreen* screen = Equipment.get()) screen->SetPhotoModeHold(false);
  SetShown(PoseControlsRoot, true);
  SetShown(ScreenshotProtrait, false);
  SetShown(ShowHidePanels, true);
}

void CharacterPoseControlUI::OnBack() {
  // From 1 the counter drops to 0 and pushed_ is cleared; from 2 it drops to 1 and pushed_ stays,
  // so the next closing click still goes through the bar.
  --counter;
  if (counter <= 0) pushed_ = false;
  EndPhotoMode();
}

void CharacterPoseControlUI::ShowPhoto() {
  SetShown(Preview, true);
}
void CharacterPoseControlUI::HidePhoto() {
  SetShown(Preview, false);
}

// The shot has to wait for the end of a frame, so the work is done in a routine and this call
// returns without the photo being ready.
void CharacterPoseControlUI::TakePhoto() {
  StartRoutine(TakePhotoRoutine());
}

engine::Routine<> CharacterPoseControlUI::TakePhotoRoutine() {
  // The flash runs as a routine of its own, so the shot does not wait for it to fade.
  StartRoutine(flash_anim(kFlashSeconds));
  ScreenshotCamera* photo = PhotoCamera.get();
  if (engine::Camera* camera = photo ? photo->AttachedCamera.get() : nullptr) camera->Render();
  co_await engine::EndOfFrame();
  // Fetched again because the photo camera may have been destroyed during the wait; the earlier
  // pointer must not be used past it.
  photo = PhotoCamera.get();
  if (!photo || !photo->screenshot) {
    engine::Debug::LogWarning("[CharacterPoseControlUI:TakePhoto] no photo camera");
    co_return;
  }
  // Holding the shared pointer keeps this texture alive while it is shown and encoded, even if the
  // camera takes up another.
  const std::shared_ptr<engine::Texture2D> shot = photo->screenshot;
  ShowPhotoTexture(shot);
  // The photo is already on screen by now, so a failed write (a result other than 0) costs only
  // the stored copy.
  if (StorageUtils::WriteAllBytesLocal(SCREENSHOT_NAME, shot->EncodeToPNG()) != 0)
    engine::Debug::LogWarning(std::string("[CharacterPoseControlUI:TakePhoto] ") + SCREENSHOT_NAME +
                              " could not be written");
  SetShown(Thumbnail, true);
}

engine::Routine<> CharacterPoseControlUI::flash_anim(float time) {
  engine::Image* flash = CameraShootEffect.get();
  if (!flash) co_return;
  float t = time;
  while (t > 0) {
    // Looked up anew on each pass, since the image can vanish between frames.
    if (!(flash = CameraShootEffect.get())) co_return;
    // The alpha falls in step with the time left: with time 0.5 and t at 0.25 it is 0.5. A time of
    // 0 or less never enters the loop, so there is no division by zero.
    flash->color.a = std::clamp(t / time, 0.0f, 1.0f);
    t -= engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  // The last pass still drew an alpha above 0, so the flash is cleared explicitly.
  if ((flash = CameraShootEffect.get())) flash->color.a = 0;
}

engine::Routine<> CharacterPoseControlUI::SharePhoto() {
  engine::Debug::Log("[CharacterPoseControlUI:SharePhoto]");
  co_await engine::NextFrame();
}

void CharacterPoseControlUI::describe(engine::TypeBuilder<CharacterPoseControlUI>& t) {
  using C = CharacterPoseControlUI;
  t.field("upper", &C::upper)
      .field("ShowHidePanels", &C::ShowHidePanels)
      .field("Equipment", &C::Equipment)
      .field("Preview", &C::Preview)
      .field("PhotoCamera", &C::PhotoCamera)
      .field("ScreenshotProtrait", &C::ScreenshotProtrait)
      .field("Screenshot", &C::Screenshot)
      .field("Thumbnail", &C::Thumbnail)
      .field("CameraShootEffect", &C::CameraShootEffect)
      .field("PoseBtPrefab", &C::PoseBtPrefab)
      .field("PoseControlsRoot", &C::PoseControlsRoot)
      .field("PosesBtRootContent", &C::PosesBtRootContent)
      .method("PhotoMode_Click", &C::PhotoMode_Click)
      .method("StartPhotoMode", &C::StartPhotoMode)
      .method("EndPhotoMode", &C::EndPhotoMode)
      .method("TakePhoto", &C::TakePhoto)
      .method("ShowPhoto", &C::ShowPhoto)
      .method("HidePhoto", &C::HidePhoto)
      .method("Share", &C::Share);
}
ENGINE_TYPE(CharacterPoseControlUI);
