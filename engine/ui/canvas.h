#pragma once
// Canvas: the root of a UI tree. A root canvas in screen space sizes its own rectangle to the
// screen divided by the scale factor. An overlay scales itself by that factor, so that its world
// units are screen pixels (origin at the bottom-left corner); a camera canvas stands
// planeDistance in front of its camera, facing it and scaled to fill its view. A world canvas
// keeps its authored rectangle and pose. CanvasScaler picks the scale factor; CanvasGroup fades
// and gates input for a sub-tree.

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/kept_component.h"
#include "engine/core/ref.h"
#include "engine/math/vector.h"

namespace engine {

class Camera;
class CanvasScaler;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Behaviour {
 public:
  Canvas();
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Higher draws on top (and is hit first) among root canvases and nested canvases that
  // override sorting.
  int sortingOrder = 0;
  bool overrideSorting = false;
  bool pixelPerfect = false;
  // The camera of a camera canvas (without one it maps like an overlay), or the camera whose
  // pointer rays hit a world canvas (without one, the main camera).
  Ref<Camera> worldCamera;
  float planeDistance = 100.0f;

  // Without a CanvasScaler this is the authored value; with one, the scaler's.
  float scaleFactor() const;
  void setScaleFactor(float v) { scaleFactor_ = v; }
  float referencePixelsPerUnit() const;
  void setReferencePixelsPerUnit(float v) { referencePixelsPerUnit_ = v; }

  // A canvas with no canvas above it (or one that overrides sorting) is a root for sorting.
  bool isRootCanvas() const;
  Canvas* rootCanvas() const;
  // The sorting order that applies: its own for roots, the root's otherwise.
  int renderOrder() const;
  RectTransform* rectTransform() const;
  // The camera pointers reach this canvas through; null for overlays (screen pixels directly).
  Camera* eventCamera() const;

  // Recomputes the scale and the rectangles of every enabled canvas now.
  static void ForceUpdateCanvases();
  // Sizes and places this canvas (if it is a screen-space root) and brings its tree up to date.
  void UpdateCanvas();

  void OnEnable() override;
  void OnDisable() override;

  static void describe(TypeBuilder<Canvas>& t);

 private:
  friend class UiModule;
  bool FindRoot() const;
  // What the UI module's pass over the canvases reads of the world once for them all: a canvas
  // that finds everything as it left it changes none of it, so it holds until one does work.
  struct PassFacts {
    uint64_t layoutEpoch = 0;  // RectTransform::LayoutEpoch()
    uint64_t canvases = 0;     // the canvas and destroy-mark counts isRootCanvas keeps
    uint64_t parents = 0;      // Transform::ParentChangeCount()
    int width = 0, height = 0;
    float dpi = 0;
    void Read();
  };
  // isRootCanvas with the pass's counts; the second form for a canvas whose isActiveAndEnabled()
  // is known.
  bool IsRootIn(const PassFacts& f) const;
  bool IsRootIn(const PassFacts& f, bool active) const;
  // The scale factor of a root: the scaler's, else the authored value.
  float OwnScaleFactor() const;
  float OwnScaleFactor(int width, int height, float dpi) const;
  // UpdateCanvas, whether this canvas is a root being known, with the pass's facts (read now
  // without them). True when it found everything as it left it and so did nothing.
  bool UpdateCanvasAs(bool root, const PassFacts* facts = nullptr);
  // Keeps what a pass found and left (see UpdateCanvasAs), `onCamera` when it placed the canvas
  // on its camera.
  void Placed(const RectTransform* rt, const RectTransform* top, float s, int width, int height,
              uint64_t poseBefore, uint64_t chainBefore, uint64_t epochBefore, bool onCamera);

  float scaleFactor_ = 1.0f;
  float referencePixelsPerUnit_ = 100.0f;
  // Whether a canvas above it counts, as last found while this canvas was active and enabled,
  // and the canvas and re-parenting counts it was found at.
  mutable bool rootKnown_ = false;
  mutable bool root_ = true;
  mutable uint64_t rootEpoch_ = 0;
  mutable uint64_t rootParents_ = 0;
  // The place in the UI module's list of enabled canvases, and in its list of those it lays
  // out (-1 when not listed).
  int listSlot_ = -1;
  int laidOutSlot_ = -1;
  // The chain top of this canvas's rectangle at its last walk, with its chain stamp and the
  // layout epoch then: while all three hold, a walk would change nothing.
  const RectTransform* walkedTop_ = nullptr;
  uint64_t walkedStamp_ = 0;
  uint64_t walkedEpoch_ = 0;
  // The last pass: whether it found everything as it left it, and the scale, screen size and
  // pose stamp of the rectangle it left.
  bool quiet_ = false;
  float placedScale_ = 0;
  int placedWidth_ = 0;
  int placedHeight_ = 0;
  uint64_t placedPose_ = 0;
  KeptComponent<CanvasScaler> scaler_;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };
enum class PhysicalUnit { Centimeters = 0, Millimeters = 1, Inches = 2, Points = 3, Picas = 4 };

class CanvasScaler : public Behaviour {
 public:
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;  // for ConstantPixelSize
  float referencePixelsPerUnit = 100.0f;
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height; between, the log2 ratios are blended.
  float matchWidthOrHeight = 0.0f;
  PhysicalUnit physicalUnit = PhysicalUnit::Points;
  float fallbackScreenDPI = 96.0f;
  float defaultSpriteDPI = 96.0f;

  // The scale factor for a screen of this size (and dpi, for ConstantPhysicalSize).
  float ComputeScaleFactor(Vector2 screenSize, float dpi) const;
  float ComputeReferencePixelsPerUnit() const;

  void OnEnable() override;

  static void describe(TypeBuilder<CanvasScaler>& t);
};

class CanvasGroup : public Behaviour {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Groups above this one do not apply to its sub-tree.
  bool ignoreParentGroups = false;

  // The product of the alphas of the enabled groups over `go` (1 with none).
  static float EffectiveAlpha(const GameObject* go);
  // False when an enabled group over `go` is not interactable.
  static bool EffectiveInteractable(const GameObject* go);
  // False when an enabled group over `go` does not block raycasts.
  static bool EffectiveBlocksRaycasts(const GameObject* go);

  void SetAlpha(float a) { alpha = a; }
  void SetInteractable(bool v) { interactable = v; }
  void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }

  static void describe(TypeBuilder<CanvasGroup>& t);
};

}  // namespace engine
