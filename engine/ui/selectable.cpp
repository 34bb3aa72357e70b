/*
 * Implements the pointer-driven controls: a shared interaction state, a push button, an on/off
 * toggle with exclusive groups, and a value slider. Pointer events set flags or change a value,
 * and the look follows: a toggle's graphic is shown or hidden by its alpha, a slider's fill and
 * handle are placed by their anchors. A toggle registers with its group while enabled and reports
 * when it turns on, and the group then switches the others off. Both Set methods store the value
 * and update the look before calling listeners, and call them only on a real change.
 */
#include "engine/ui/selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/registry/type_builder.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

// ------------------------------------------------------------------ Selectable

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::EffectiveInteractable(gameObject());
}

// The order of the tests is the priority: a selected element under the pointer reads Selected, and
// one that is not interactable reads Disabled even while pressed.
SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  if (selected_) return SelectionState::Selected;
  if (pointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::Select() { EventSystem::SetSelectedGameObject(gameObject()); }

// The press is recorded even when the element is not interactable; currentSelectionState tests for
// Disabled first and so hides it.
void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pointerDown_ = true;
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  pointerDown_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

// Without this, a press or hover in progress could still be reported after the element is enabled
// again. The selected flag is left alone.
void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
}

void Selectable::describe(TypeBuilder<Selectable>& t) {
  t.field("interactable", &Selectable::interactable)
      .field("targetGraphic", &Selectable::targetGraphic)
      .method("SetInteractable", &Selectable::SetInteractable)
      .method("Select", &Selectable::Select);
}
ENGINE_TYPE(Selectable);

// ------------------------------------------------------------------ Button

void Button::Press() {
  // Checked here and not in the click handler, so that calls from code or data obey the same
  // conditions.
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left) return;
  Press();
}

void Button::describe(TypeBuilder<Button>& t) {
  t.base<Selectable>().field("onClick", &Button::onClick).method("Press", &Button::Press);
}
ENGINE_TYPE(Button);

// ------------------------------------------------------------------ Toggle

void Toggle::setGroup(ToggleGroup* g) {
  // Leaves the group it actually registered with. group_ can differ from that, since data may
  // write the field directly.
  if (ToggleGroup* old = registeredIn_.get()) old->UnregisterToggle(this);
  registeredIn_ = nullptr;
  group_ = g;
  // A disabled toggle only remembers the group; OnEnable registers it later.
  if (g && isActiveAndEnabled()) {
    g->RegisterToggle(this);
    registeredIn_ = g;
    if (isOn_) g->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool v, bool notify) {
  if (isOn_ == v) return;
  ToggleGroup* g = group_.get();
  // With toggle A on and B off, switching A off is refused. To move the choice, switch B on: the
  // group then turns A off without passing through this test.
  if (!v && g && isActiveAndEnabled() && !g->allowSwitchOff) {
    // The last one on stays on.
    bool other = false;
    for (Toggle* t : g->ActiveToggles()) other = other || t != this;
    if (!other) return;
  }
  isOn_ = v;
  ShowGraphic();
  // The other toggles go off, and raise their events if asked to, before this one raises its own.
  if (v && g && isActiveAndEnabled()) g->NotifyToggleOn(this, notify);
  if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
  if (Graphic* gr = graphic.get()) gr->setCanvasRendererAlpha(isOn_ ? 1.0f : 0.0f);
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  setIsOn(!isOn_);
}

void Toggle::OnEnable() {
  ShowGraphic();
  if (ToggleGroup* g = group_.get()) {
    g->RegisterToggle(this);
    registeredIn_ = g;
    // The toggle enabled last wins: if two of a group are stored as on, enabling the second turns
    // the first off, without events.
    if (isOn_) g->NotifyToggleOn(this, false);
  }
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (ToggleGroup* g = registeredIn_.get()) g->UnregisterToggle(this);
  registeredIn_ = nullptr;
}

void Toggle::describe(TypeBuilder<Toggle>& t) {
  t.base<Selectable>()
      .field("isOn", &Toggle::isOn_)
      .field("group", &Toggle::group_)
      .field("graphic", &Toggle::graphic)
      .field("onValueChanged", &Toggle::onValueChanged)
      .method("SetIsOn", &Toggle::SetIsOn)
      .method("SetIsOnWithoutNotify", &Toggle::SetIsOnWithoutNotify);
}
ENGINE_TYPE(Toggle);

// ------------------------------------------------------------------ ToggleGroup

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

// Covers registered toggles only, in the order they registered; references whose toggle is gone
// are skipped.
std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (const Ref<Toggle>& r : toggles_)
    if (Toggle* t = r.get(); t && t->isOn()) out.push_back(t);
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
  const bool old = allowSwitchOff;
  // Lifted for the loop, since Toggle::Set would otherwise refuse to switch off the last one. The
  // loop runs over a copy because listeners may register or unregister toggles.
  allowSwitchOff = true;
  for (const Ref<Toggle>& r : std::vector<Ref<Toggle>>(toggles_))
    if (Toggle* t = r.get()) t->Set(false, notify);
  allowSwitchOff = old;
}

// Registering twice has no effect. Emptied references are dropped here and in UnregisterToggle, so
// the list does not fill up with them.
void ToggleGroup::RegisterToggle(Toggle* t) {
  for (const Ref<Toggle>& r : toggles_)
    if (r == t) return;
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& r) { return !r; }),
                 toggles_.end());
  toggles_.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [&](const Ref<Toggle>& r) { return !r || r == t; }),
                 toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
  for (const Ref<Toggle>& r : std::vector<Ref<Toggle>>(toggles_)) {
    Toggle* t = r.get();
    if (!t || t == on || !t->isOn()) continue;
    // Written directly instead of through Set, which could refuse the change under the group's own
    // rule.
    t->isOn_ = false;
    t->ShowGraphic();
    if (notify) t->onValueChanged.Invoke(false);
  }
}

// With several on, the one registered first stays: of A, B and C with B and C on, B is kept. With
// none on, and that not allowed, the first living toggle is switched on.
void ToggleGroup::EnsureValidState() {
  std::vector<Toggle*> on = ActiveToggles();
  if (on.size() > 1) {
    NotifyToggleOn(on.front());
    return;
  }
  if (!allowSwitchOff && on.empty())
    for (const Ref<Toggle>& r : toggles_)
      if (Toggle* t = r.get()) {
        t->setIsOn(true);
        // Leaving at once also means the loop never goes on over a list that a listener has
        // changed.
        return;
      }
}

void ToggleGroup::describe(TypeBuilder<ToggleGroup>& t) {
  t.field("allowSwitchOff", &ToggleGroup::allowSwitchOff)
      .method("SetAllTogglesOff", &ToggleGroup::SetAllTogglesOff);
}
ENGINE_TYPE(ToggleGroup);

// ------------------------------------------------------------------ Slider

float Slider::ClampValue(float v) const {
  // The limits may be given in either order, but std::clamp needs the lower one first: with
  // minValue 10 and maxValue 0, 12 becomes 10.
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = Mathf::Round(v);
  return v;
}

// Clamped on reading too, because the limits can change after the value was stored.
float Slider::value() const { return ClampValue(value_); }

float Slider::normalizedValue() const {
  // Equal limits leave no range to divide by; the slider then reads as empty.
  if (Mathf::Approximately(minValue, maxValue)) return 0.0f;
  return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::setNormalizedValue(float v) { setValue(Mathf::Lerp(minValue, maxValue, v)); }

// The visuals are refreshed even when the value stays the same, since limits or direction may have
// changed. A value outside the limits that clamps to the stored one raises no event.
void Slider::Set(float v, bool notify) {
  const float nv = ClampValue(v);
  const bool changed = nv != value_;
  value_ = nv;
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(nv);
}

int Slider::axis() const {
  return (direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft) ? 0 : 1;
}

bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

// The handle's parent comes first: the handle's anchors are fractions of that rectangle, so a
// pointer fraction measured in it is the place where the handle will land.
RectTransform* Slider::clickRect() const {
  if (RectTransform* h = handleRect.get())
    if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
  if (RectTransform* f = fillRect.get())
    if (auto* p = dynamic_cast<RectTransform*>(f->parent())) return p;
  return dynamic_cast<RectTransform*>(transform());
}

void Slider::UpdateVisuals() {
  const float n = normalizedValue();
  const int a = axis();
  if (RectTransform* f = fillRect.get()) {
    Vector2 amin = Vector2::zero(), amax = Vector2::one();
    Image* img = f->gameObject()->GetComponent<Image>();
    // A filled image keeps its full rectangle and shows the value by its fill amount. Otherwise
    // the rectangle is cut by its anchors: 0.25 left to right spans 0..0.25, right to left
    // 0.75..1.
    if (img && img->type == ImageType::Filled) {
      img->setFillAmount(n);
    } else if (reversed()) {
      amin[a] = 1.0f - n;
    } else {
      amax[a] = n;
    }
    f->setAnchorMin(amin);
    f->setAnchorMax(amax);
  }
  if (RectTransform* h = handleRect.get()) {
    Vector2 amin = Vector2::zero(), amax = Vector2::one();
    // Both anchors meet at the value on the sliding axis, so the handle's length there comes from
    // its size delta alone; across it, the handle stretches with the parent.
    amin[a] = amax[a] = reversed() ? 1.0f - n : n;
    h->setAnchorMin(amin);
    h->setAnchorMax(amax);
  }
}

void Slider::UpdateDrag(const PointerEventData& e) {
  RectTransform* r = clickRect();
  if (!r) return;
  Vector2 lp;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*r, e.position, lp)) return;
  const Rect rect = r->rect();
  const int a = axis();
  const float size = rect.size()[a];
  if (size == 0) return;
  // For a rectangle starting at -100 with size 200, a pointer at 0 and a grab offset of 10 give (0
  // - 10 + 100) / 200 = 0.45; a reversed slider takes 0.55.
  float n = (lp[a] - offset_[a] - rect.position()[a]) / size;
  n = std::clamp(n, 0.0f, 1.0f);
  setNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  Selectable::OnPointerDown(e);
  // Cleared before the handle test, so a press beside the handle does not use the grab point of an
  // earlier drag; it moves the value to the pointer at once. A press on the handle leaves the
  // value until the first drag.
  offset_ = Vector2::zero();
  if (RectTransform* h = handleRect.get()) {
    Vector2 lp;
    const Rect hr = h->rect();
    if (RectTransformUtility::ScreenPointToLocalPointInRectangle(*h, e.position, lp) &&
        hr.Contains(lp)) {
      offset_ = lp - hr.center();  // grabbed the handle: keep the grab point
      return;
    }
  }
  UpdateDrag(e);
}

void Slider::OnDrag(PointerEventData& e) {
  // Tested on each event, so a slider made non-interactable during a drag stops following the
  // pointer.
  if (e.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(e);
}

void Slider::OnEnable() {
  // Data writes value_ directly, so it is brought within the limits here, without raising
  // onValueChanged.
  value_ = ClampValue(value_);
  UpdateVisuals();
}

void Slider::describe(TypeBuilder<Slider>& t) {
  enum_names<SliderDirection>(
      {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}});
  t.base<Selectable>()
      .field("fillRect", &Slider::fillRect)
      .field("handleRect", &Slider::handleRect)
      .field("direction", &Slider::direction)
      .field("minValue", &Slider::minValue)
      .field("maxValue", &Slider::maxValue)
      .field("wholeNumbers", &Slider::wholeNumbers)
      .field("value", &Slider::value_)
      .field("onValueChanged", &Slider::onValueChanged)
      .method("SetValue", &Slider::SetValue)
      .method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}
ENGINE_TYPE(Slider);

}  // namespace engine
