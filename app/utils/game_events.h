#pragma once
// Game events held in data assets: a GameEvent keeps a list of listeners and raises them from
// the last to the first (so a listener may leave while it is called). GameEventHandle is a
// listener for code, holding actions; GameEventListener a component whose authored Response
// runs, registered while it is enabled. Main thread only.

#include <functional>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"

namespace NorvikGames::GameEvents {

class IGameEventRegister {
 public:
  virtual ~IGameEventRegister() = default;
  virtual void OnEventRaised() = 0;
};

class GameEvent {
 public:
  void Raise();
  // Adds the listener unless it is listed already.
  void RegisterListener(IGameEventRegister* listener);
  void UnregisterListener(IGameEventRegister* listener);
  size_t ListenerCount() const { return eventListeners.size(); }

  static void describe(engine::TypeBuilder<GameEvent>& t);

 private:
  std::vector<IGameEventRegister*> eventListeners;
};

class GameEventHandle : public IGameEventRegister {
 public:
  using Action = std::function<void()>;

  GameEventHandle() = default;
  ~GameEventHandle() override { Dispose(); }
  GameEventHandle(const GameEventHandle&) = delete;
  GameEventHandle& operator=(const GameEventHandle&) = delete;

  // Leaves the old event, keeps the new one and registers with it.
  void setEvent(GameEvent* e);
  // The first action registers the handle with its event; returns an id for removing it.
  int AddEventListener(Action action);
  // The last action gone, the handle leaves its event.
  void RemoveEventListener(int id);
  bool HasActions() const { return !_Execute.empty(); }
  void Raise();
  void OnEventRaised() override;

 protected:
  void Init();
  void Dispose();

 private:
  struct Entry {
    int id;
    Action action;
  };
  GameEvent* _Event = nullptr;
  std::vector<Entry> _Execute;
  int nextId_ = 1;
};

class GameEventListener : public engine::Behaviour, public IGameEventRegister {
 public:
  GameEvent* Event = nullptr;
  engine::Event<> Response;

  void OnEnable() override;
  void OnDisable() override;
  void OnEventRaised() override;

  static void describe(engine::TypeBuilder<GameEventListener>& t);
};

}  // namespace NorvikGames::GameEvents
