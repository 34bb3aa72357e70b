#pragma once
// Widgets that take input: the Selectable base (interactable flag and the pointer state that
// would pick its look), Button, Toggle with ToggleGroup, and Slider.

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/ui/event_data.h"

namespace engine {

class Graphic;
class RectTransform;
class ToggleGroup;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;

  // Its own flag, and every canvas group above letting input through.
  bool IsInteractable() const;
  void SetInteractable(bool v) { interactable = v; }
  SelectionState currentSelectionState() const;
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }
  // Makes this the event system's selection.
  void Select();

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override { selected_ = true; }
  void OnDeselect() override { selected_ = false; }
  void OnDisable() override;

  static void describe(TypeBuilder<Selectable>& t);

 private:
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool selected_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
 public:
  Event<> onClick;

  // What a left click does: onClick when active and interactable.
  void Press();
  void OnPointerClick(PointerEventData& e) override;

  static void describe(TypeBuilder<Button>& t);
};

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  // Shown (renderer alpha 1) while on, hidden (0) while off.
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Notifies onValueChanged when the value changes. In a group that does not allow switching
  // off, the last toggle on stays on.
  void setIsOn(bool v) { Set(v, true); }
  void SetIsOn(bool v) { Set(v, true); }
  void SetIsOnWithoutNotify(bool v) { Set(v, false); }
  ToggleGroup* group() const { return group_.get(); }
  void setGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;

  static void describe(TypeBuilder<Toggle>& t);

 private:
  friend class ToggleGroup;
  void Set(bool v, bool notify);
  void ShowGraphic();

  bool isOn_ = true;
  Ref<ToggleGroup> group_;
  Ref<ToggleGroup> registeredIn_;  // run-time
};

class ToggleGroup : public Behaviour {
 public:
  bool allowSwitchOff = false;

  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool notify = true);
  const std::vector<Ref<Toggle>>& toggles() const { return toggles_; }

  void RegisterToggle(Toggle* t);
  void UnregisterToggle(Toggle* t);
  // Turns every other toggle of the group off.
  void NotifyToggleOn(Toggle* t, bool notify = true);
  // Without switching off allowed: exactly one toggle on once any is registered.
  void EnsureValidState();

  void Start() override { EnsureValidState(); }

  static void describe(TypeBuilder<ToggleGroup>& t);

 private:
  std::vector<Ref<Toggle>> toggles_;
};

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value between minValue and maxValue. Pressing or dragging sets the value from where the
// pointer lies along the fill area (the handle's parent, else the fill's parent, else the
// slider's own rectangle); pressing on the handle keeps the grab offset.
class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Event<float> onValueChanged;

  float value() const;
  void setValue(float v) { Set(v, true); }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void setNormalizedValue(float v);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
  void OnEnable() override;

  static void describe(TypeBuilder<Slider>& t);

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  void UpdateVisuals();
  void UpdateDrag(const PointerEventData& e);
  RectTransform* clickRect() const;
  int axis() const;
  bool reversed() const;

  float value_ = 0.0f;
  Vector2 offset_{};
};

}  // namespace engine
