#pragma once
// Makes the reward screen from its template ("CentinelasPrefabs/CanvasUIRecompensa") for a
// reward source that fills it at once with one list builder. Null, with a warning naming the
// caller, when the template cannot load or holds no reward screen.

#include <string_view>

class CanvasUIRecompensa;

CanvasUIRecompensa* CreateRewardScreen(std::string_view caller);
