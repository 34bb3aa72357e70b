#pragma once
// A loaded scene: its name, build index and root objects in sibling order.

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<GameObject*>& roots() const { return roots_; }
  int rootCount() const { return static_cast<int>(roots_.size()); }

 private:
  friend class World;
  friend class SceneManager;
  friend class SceneLoader;
  std::string name_;
  std::string path_;
  int buildIndex_ = -1;
  bool loaded_ = false;
  std::vector<GameObject*> roots_;
};

}  // namespace engine
