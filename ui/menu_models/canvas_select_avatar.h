#pragma once
// The avatar picker of the tournament screen (CanvasSelectAvatar: a grid of the avatars, five
// to a row; choosing one stores "avatar_id" and tells the scene's avatar images), the image
// that shows the chosen avatar (avatar_image), and MenuNode, a scene marker carrying a scene
// name.
//
// The tournament screen, above this folder, holds the avatar list and the chosen avatar and
// implements ITournamentAvatars.

#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class GameObject;
class Image;
class TextAsset;
template <class T>
class TypeBuilder;
}  // namespace engine

class ITournamentAvatars {
 public:
  virtual ~ITournamentAvatars() = default;
  virtual int avatarCount() const = 0;
  // The avatar picture at `index`; null outside the list.
  virtual std::shared_ptr<engine::TextAsset> avatarAt(int index) const = 0;
  virtual std::shared_ptr<engine::TextAsset> yourAvatar() const = 0;
  virtual void setYourAvatar(std::shared_ptr<engine::TextAsset> avatar) = 0;
};

class CanvasSelectAvatar : public engine::Behaviour {
 public:
  static constexpr int kColumns = 5;
  static constexpr float kCellStep = 60;
  static constexpr int kSpriteSize = 100;

  engine::Ref<engine::Image> avatar_template;
  engine::InterfaceRef<ITournamentAvatars> UITournament;

  void Start() override;
  void SelectThisAvatar(int index);
  void close();

  static void describe(engine::TypeBuilder<CanvasSelectAvatar>& t);
};

class avatar_image : public engine::Behaviour {
 public:
  engine::Ref<engine::Image> avataricon;
  engine::InterfaceRef<ITournamentAvatars> uitournament;

  void OnEnable() override;
  void UpdateAvatar();

  static void describe(engine::TypeBuilder<avatar_image>& t);

 private:
  std::shared_ptr<engine::TextAsset> shown_;
};

class MenuNode : public engine::Behaviour {
 public:
  std::string sceneName;

  static void describe(engine::TypeBuilder<MenuNode>& t);
};

// The scene's tournament screen, found through its interface; null when the scene has none.
ITournamentAvatars* FindTournamentAvatars();
