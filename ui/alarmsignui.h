#pragma once
// The HUD's alarm indicators: while a soldier counts down its alarm, an icon shows where it is on
// screen, held inside a circle of 0.25 of the screen around the centre, with an arrow pointing
// from the centre towards it and a bar that fills up as the alarm nears. An indicator fades out
// near the centre of the screen and goes when its soldier dies or the scene is detected.
//
// alarmsignuiController sits in the HUD and clones its indicator template for each threat;
// alarmsignui is the indicator. A threat behind the camera projects to a mirrored point of the
// screen and is shown there.

#include <vector>

#include "combat/enemies/soldier_view.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {
class Camera;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
}  // namespace engine
class GrenadeController;
class alarmsignuiController;

class alarmsignui : public engine::Behaviour {
 public:
  // The radius of the circle the indicator stays in, and the one inside which it fades out, in
  // viewport units.
  static constexpr float kCircle = 0.25f;
  static constexpr float kFade = 0.2f;

  SoldierViewRef enemylinked;  // the soldier raising the alarm
  // An enemy grenade in flight: followed until it explodes, dimmed while its light is off, its
  // arrow measured from a point a little right of the centre, fading inside 0.4.
  engine::Ref<GrenadeController> grenadelinked;
  engine::Ref<engine::Camera> CameraPlayer;
  engine::Ref<alarmsignuiController> alarmcontroller;
  engine::Ref<engine::RectTransform> panelmaster;  // the HUD panel the indicators sit in
  engine::Ref<engine::CanvasGroup> mycanvasgroup;
  engine::Ref<engine::Image> arrow;
  engine::Ref<engine::Image> counterfilled;  // the alarm time bar; may be absent
  bool isActive = true;                      // still follows its threat

  void Update() override;

  // Where an indicator goes for a viewport point of its threat (depth ignored), in the panel's
  // units of width w and height h: its local position, the arrow's angle in degrees and the
  // two alphas, clamped to 0..1.
  struct Placement {
    engine::Vector2 position;
    float arrowAngle = 0;
    float alpha = 1;
    float arrowAlpha = 1;
  };
  static Placement Place(engine::Vector3 viewport, float w, float h);
  // The same for a grenade whose light gives the base alpha k.
  static Placement PlaceGrenade(engine::Vector3 viewport, float w, float h, float k);

  static void describe(engine::TypeBuilder<alarmsignui>& t);

 private:
  void Hide();
  void FollowGrenade(GrenadeController& grenade);
};

class alarmsignuiController : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> alarmui_template;       // hidden at start, cloned per indicator
  std::vector<engine::Ref<alarmsignui>> alarmsigns_list;  // the indicators shown now
  engine::Ref<engine::Camera> CameraPlayer;               // the player's camera, found at start

  void Start() override;
  // Shows an indicator for the soldier; nothing when one already follows it.
  void newAlarm(SoldierView* enemylinked);
  void newAlarm(GrenadeController* grenadelinked);
  // Forgets the indicator.
  void HideAlarm(alarmsignui* alarmtohide);

  static void describe(engine::TypeBuilder<alarmsignuiController>& t);

 private:
  void FindCamera();
  alarmsignui* NewSign();
};
