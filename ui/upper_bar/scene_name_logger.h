#pragma once
// SceneNameLogger: the history of the last five scene loads, kept for the whole run, which tells
// a screen where its back button leads (getlastscene). It comes with a scene (a root object of
// its own); when it starts it becomes `_instance` and survives later loads. A logger that
// starts while another is live (its scene loaded again) destroys its own object, so that the
// history goes on. From its start on, every load appends the loaded scene's build index and the
// name of the active scene; a load reported before its start is not recorded.

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

class SceneNameLogger : public engine::Behaviour {
 public:
  static inline engine::Ref<SceneNameLogger> _instance;

  std::vector<int> LastScenes;              // build indexes, oldest first
  std::vector<std::string> LastScenesName;  // active scene after each load, oldest first

  // The name logged before the current one; "main" while fewer than two are logged.
  std::string getlastscene() const;

  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

 private:
  static constexpr size_t countermaxlog = 5;
  void SceneLoaded(int buildIndex);
  int listener_ = -1;
  bool started_ = false;
};
