#pragma once
// The in-memory state behind Centinelas, shared by its source files. Not for other code.

#include <memory>
#include <optional>

#include "core/centinelas.h"

namespace centinelas_detail {

struct State {
  // Last known balances (each getter refreshes its own).
  int gold = 0;
  int monedas = 0;
  int cups = 0;
  int scrap = 0;

  std::optional<float> sensitivity;  // read from the store on first use
  std::optional<bool> showVideos;
  std::optional<bool> lowTierCountry;
  float xpMultiplier = 1.0f;
  float drMultiplier = 1.0f;

  Centinelas::SCREENS current = Centinelas::SCREENS::intro;
  Centinelas::SCREENS previous = Centinelas::SCREENS::intro;

  engine::Event<int, int> onGold, onCoins, onCups, onScrap, onEnergy, onTickets, onEventTickets;
  engine::Event<> onMaxEnergy, onMaxTickets, onMaxEventTickets, onMaxReplays;
  engine::Event<Centinelas::SCREENS, Centinelas::SCREENS> onScreenChange;
  engine::Event<bool> onBeforeSave;
  engine::Event<std::shared_ptr<engine::SceneLoadOperation>> onLoadSceneAsync;
  std::shared_ptr<engine::SceneLoadOperation> loadOperation;

  Centinelas::Hooks hooks;
};

State& S();
Centinelas::Hooks DefaultHooks();

}  // namespace centinelas_detail
