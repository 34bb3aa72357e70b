/*
 * Delivers a raised event to the listeners registered with it: a component's authored response, or
 * the actions a handle holds. A handle's own Raise() goes through the event, so it reaches the
 * other listeners too. The event stores plain pointers it does not own, so a listener must
 * unregister before it is destroyed.
 */
#include "app/utils/game_events.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

namespace NorvikGames::GameEvents {

void GameEvent::Raise() {
  // From the last to the first: a listener leaving while called shifts only those already done.
  for (size_t i = eventListeners.size(); i-- > 0;) {
    // One call may remove several entries: if the last of three listeners removes itself and
    // another, the size drops to 1, so index 1 is skipped and index 0 still runs.
    if (i >= eventListeners.size()) continue;
    eventListeners[i]->OnEventRaised();
  }
}

void GameEvent::RegisterListener(IGameEventRegister* listener) {
  if (listener &&
      std::find(eventListeners.begin(), eventListeners.end(), listener) == eventListeners.end())
    eventListeners.push_back(listener);
}

void GameEvent::UnregisterListener(IGameEventRegister* listener) {
  auto it = std::find(eventListeners.begin(), eventListeners.end(), listener);
  if (it != eventListeners.end()) eventListeners.erase(it);
}

void GameEvent::describe(engine::TypeBuilder<GameEvent>&) {}

void GameEventHandle::setEvent(GameEvent* e) {
  if (_Event) _Event->UnregisterListener(this);
  _Event = e;
  if (_Event) _Event->RegisterListener(this);
}

int GameEventHandle::AddEventListener(Action action) {
  // setEvent registers the handle even without actions, so this may be a repeat, which
  // RegisterListener ignores.
  if (_Execute.empty() && _Event) _Event->RegisterListener(this);
  _Execute.push_back({nextId_, std::move(action)});
  return nextId_++;
}

void GameEventHandle::RemoveEventListener(int id) {
  std::erase_if(_Execute, [id](const Entry& e) { return e.id == id; });
  if (_Execute.empty() && _Event) _Event->UnregisterListener(this);
}

void GameEventHandle::Raise() {
  if (_Event) _Event->Raise();
}

void GameEventHandle::OnEventRaised() {
  // A copy: an action may remove actions while the handle runs them.
  const std::vector<Entry> actions = _Execute;
  // An action removed by an earlier one still runs in this pass.
  for (const Entry& e : actions)
    if (e.action) e.action();
}

void GameEventHandle::Init() {
  if (_Event) _Event->RegisterListener(this);
}

// Keeps _Event, so Init can register again. The destructor comes through here, so the event must
// outlive the handle.
void GameEventHandle::Dispose() {
  if (_Event) _Event->UnregisterListener(this);
}

void GameEventListener::OnEnable() {
  if (Event) Event->RegisterListener(this);
}

void GameEventListener::OnDisable() {
  if (Event) Event->UnregisterListener(this);
}

void GameEventListener::OnEventRaised() {
  Response.Invoke();
}

void GameEventListener::describe(engine::TypeBuilder<GameEventListener>& t) {
  t.field("Response", &GameEventListener::Response);
}

ENGINE_TYPE(GameEvent);
ENGINE_TYPE(GameEventListener);

}  // namespace NorvikGames::GameEvents
