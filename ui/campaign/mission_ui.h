#pragma once
// MissionUI: one mission of a chapter on the campaign map, a round button with the mission's
// icon, up to three stars, the marks for available, played and new, the combat level the
// mission asks for and a hint when one of its reward cards is close to its next level.
//
// The map fills the entry once per build (updateInfo) from the mission progress keys; the
// one-shot new-unlock and new-completion keys are read and removed there, and RefreshInfo
// repaints the entry for the current campaign and plays their effects. A tap selects or
// deselects the entry when its mission can be played in the current campaign. Every widget is
// screen data of the map's entry template; missing ones are skipped.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/registry/asset_ref.h"
#include "engine/ui/event_data.h"
#include "missions/definitions/missions_data.h"

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
}  // namespace engine
class CanvasAnimation;
class CanvasUIMissions;
class DataCharacter;
class DataWeapon;
class EpisodioUI;

class MissionUI : public engine::Behaviour, public engine::IPointerClickHandler {
 public:
  static constexpr const char* kImagesFolder = "CentinelasPrefabs/MissionsImages/";
  // The icon indices of `icons`.
  static constexpr int kIconSubmachinegun = 0, kIconSniper = 1, kIconBazooka = 2, kIconDrone = 3,
                       kIconJeep = 4, kIconHelicopter = 6, kIconFinalBoss = 7;
  static constexpr int kStarAlphaWon = 220, kStarAlphaOpen = 60;

  MissionData missionData;
  engine::Ref<CanvasUIMissions> mycanvasmissions;
  engine::Ref<engine::RectTransform> myrect;
  engine::Ref<engine::CanvasGroup> mycanvas;
  bool isActivePlay = false;
  bool isActivePlay_Pro = false;
  bool isPlayed = false;
  bool isPlayedPro = false;

  // --- screen data ---
  engine::Ref<engine::GameObject> noplayed_obj;
  engine::Ref<engine::GameObject> replayed_obj;
  engine::Ref<engine::GameObject> newspecial_obj;
  engine::Ref<engine::Image> circle;
  engine::Ref<engine::Image> icon;
  std::vector<engine::AssetRef<engine::Sprite>> icons;
  std::vector<engine::Ref<engine::Image>> stars_images;
  std::vector<engine::Ref<CanvasAnimation>> stars_animation;
  engine::Ref<engine::GameObject> active_obj;
  engine::Ref<engine::RectTransform> active_rect;
  engine::Ref<engine::GameObject> glow_destacado;
  engine::Ref<engine::GameObject> glow_newCompleted;
  engine::Ref<engine::GameObject> glow_newUnlocked;
  engine::Ref<engine::GameObject> last_selected_obj;
  engine::Ref<engine::GameObject> icon_cardnearupgrade;
  int idicon = 0;
  engine::Ref<CanvasAnimation> AnimationOnSelect;
  engine::Ref<CanvasAnimation> AnimationOnDeSelect;
  engine::Ref<engine::GameObject> CombatRequired;
  engine::Ref<engine::Text> textCombatRequired;

  std::string missionstring;
  // A character and a weapon bound to the entry; none for campaign entries.
  const DataCharacter* associatedCharacter = nullptr;
  const DataWeapon* associatedWeapon = nullptr;
  int stars_obtained = 0;
  int stars_hard_obtained = 0;
  engine::Ref<EpisodioUI> Episode;
  bool isnewunlocked = false;
  bool isnewunlocked_pro = false;
  bool isnewcompleted = false;
  bool isnewcompleted_pro = false;
  bool isselected = false;

  // Fills the entry (once per build of the map).
  void updateInfo(const std::string& id, const MissionData& data, bool isplayed, bool isplayedpro,
                  int starscompleted, int starscompletedhard, bool isAvailableForPlay,
                  bool isAvailableForPlay_Pro, bool isnewspecial, bool islastselected);
  // Shows the entry for the current campaign and plays the new-unlock and new-completion
  // effects.
  void RefreshInfo();
  void SelectThis(bool selectTo);
  // Selects the entry and asks the map to keep it selected (the player's selections are then
  // ignored).
  void ForceSelectThis();
  // The new-unlock effect's end: dark blue circle, opaque, normal size.
  void newunlocked();
  void newunlocked_step2();
  void newunlocked_step3() {}
  void MoveScrollToThis();
  void ShowGlowDestacado();

  void OnPointerClick(engine::PointerEventData& e) override;
  void Update() override;

  static void describe(engine::TypeBuilder<MissionUI>& t);

 private:
  // The played and not-played marks and the look of an available or unavailable entry.
  void ShowMarks(bool played, int stars, bool available);
  void ShowNormalLook(bool played, bool available);
  void ShowStars(int count, int colour);
  void ShowCombatRequired(int level, bool available);
  bool NearUpgrade() const;
};
