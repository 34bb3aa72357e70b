#pragma once
// Builds object trees from scene ("scene/1") and template ("template/1") documents.
// Engine-internal; game code loads scenes through SceneManager and templates through
// Resources::Load<Template> or AssetRef<GameObject>.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;

class SceneBuilder {
 public:
  // Objects nest at most this deep (a root is level 1), by "children" and by "parent" alike.
  static constexpr size_t kMaxDepth = 256;

  // `file` names the document in messages. A scene builds into `scene` (a staging scene);
  // a template builds a prototype tree (scene null). Throws LoadError on a malformed document.
  // With `keep` (the files the engine loads), the document read from `text` is kept, across
  // engine resets, for the next builder of the same `file` with the same `text`, which then does
  // not parse it again.
  SceneBuilder(std::string file, const std::string& text, Scene* scene, bool prototype,
               bool keep = false);
  // The same, the document read taking `text` instead of a copy (a text the reader gives up on,
  // or kept already, stays where it is).
  SceneBuilder(std::string file, std::string&& text, Scene* scene, bool prototype,
               bool keep = false);
  ~SceneBuilder();
  SceneBuilder(const SceneBuilder&) = delete;
  SceneBuilder& operator=(const SceneBuilder&) = delete;

  // Creates up to `budget` more objects; true when every object exists.
  bool CreateSome(size_t budget);
  // Assigns fields, resolves references and applies template overrides. Throws LoadError.
  void Finish();
  // Frees what was built (after an error), without callbacks.
  void Discard();

  size_t total() const;
  size_t created() const;
  // Roots in file order (a template has one).
  const std::vector<GameObject*>& roots() const;
  // Roots marked "persistent".
  const std::vector<GameObject*>& persistentRoots() const;

  // The documents kept (see `keep`), and dropping them all.
  static size_t KeptDocuments();
  static void ForgetKeptDocuments();

 private:
  SceneBuilder(std::string file, const std::string& text, std::string* take, Scene* scene,
               bool prototype, bool keep);

  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
