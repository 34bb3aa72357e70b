/*
 * Builds a grid of avatar buttons from the scene's ITournamentAvatars and passes the player's
 * choice on. Start clones the template once per avatar, and a press on a clone stores the index,
 * updates the tournament screen, has the avatar images redraw and hides the picker. The images
 * read the choice back from the tournament screen, so it must be updated before they are.
 */
#include "ui/menu_models/canvas_select_avatar.h"

#include "core/saved_data.h"
#include "core/texture_sprite_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/text_asset.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"

ITournamentAvatars* FindTournamentAvatars() {
  // ITournamentAvatars is not an engine type, so the scene's behaviours are tried one by one and
  // the first that implements it is taken. Callers keep the result to avoid repeating this scan.
  for (engine::Behaviour* b : engine::FindObjectsOfType<engine::Behaviour>())
    if (auto* avatars = dynamic_cast<ITournamentAvatars*>(b)) return avatars;
  return nullptr;
}

void CanvasSelectAvatar::Start() {
  if (!UITournament) UITournament = FindTournamentAvatars();
  ITournamentAvatars* avatars = UITournament.get();
  engine::Image* tmpl = avatar_template.get();
  if (!avatars || !tmpl) return;
  engine::Transform* parent = tmpl->transform()->parent();
  const engine::Vector3 origin = tmpl->transform()->localPosition();
  const engine::Vector3 scale = tmpl->transform()->localScale();
  for (int i = 0; i < avatars->avatarCount(); ++i) {
    engine::GameObject* go = engine::Instantiate(tmpl->gameObject(), parent);
    // Index 7 falls in column 2 of row 1, so its clone sits 120 to the right of the template and
    // 60 below it.
    const int column = i % kColumns, row = i / kColumns;
    go->transform()->setLocalPosition(origin +
                                      engine::Vector3(kCellStep * static_cast<float>(column),
                                                      -kCellStep * static_cast<float>(row), 0));
    go->transform()->setLocalScale(scale);
    go->SetActive(true);  // the template may be kept hidden
    // When no sprite can be made, the clone keeps the template's picture.
    if (engine::Image* image = go->GetComponent<engine::Image>())
      if (std::shared_ptr<engine::Sprite> sprite = TextureSpriteManager::GetSpriteFromAsset(
              avatars->avatarAt(i), kSpriteSize, kSpriteSize))
        image->setSprite(sprite);
    // The index is captured by value, because the loop variable is gone by the time the button is
    // pressed.
    if (engine::Button* button = go->GetComponent<engine::Button>())
      button->onClick.AddListener([this, i] { SelectThisAvatar(i); });
  }
}

void CanvasSelectAvatar::SelectThisAvatar(int index) {
  engine::Debug::Log("Press avatar n# " + std::to_string(index));
  SavedData::SaveInt("avatar_id", index);
  if (ITournamentAvatars* avatars = UITournament.get())
    avatars->setYourAvatar(avatars->avatarAt(index));
  // An image not reached here catches up in its own OnEnable.
  for (avatar_image* image : engine::FindObjectsOfType<avatar_image>()) image->UpdateAvatar();
  close();
}

void CanvasSelectAvatar::close() {
  // The grid is only hidden, so its buttons are still there when the picker is shown again.
  gameObject()->SetActive(false);
}

void CanvasSelectAvatar::describe(engine::TypeBuilder<CanvasSelectAvatar>& t) {
  t.field("avatar_template", &CanvasSelectAvatar::avatar_template)
      .field("UITournament", &CanvasSelectAvatar::UITournament)
      .method("close", &CanvasSelectAvatar::close);
}
ENGINE_TYPE(CanvasSelectAvatar);

void avatar_image::OnEnable() {
  if (!uitournament) uitournament = FindTournamentAvatars();
  // Pictures are compared by pointer. shown_ starts null, so the first enabling draws the icon if
  // an avatar is chosen, and later ones redraw only after a change.
  if (const ITournamentAvatars* avatars = uitournament.get();
      avatars && avatars->yourAvatar() != shown_)
    UpdateAvatar();
}

void avatar_image::UpdateAvatar() {
  const ITournamentAvatars* avatars = uitournament.get();
  if (!avatars) return;
  shown_ = avatars->yourAvatar();
  // Without a sprite the icon keeps the one it had.
  if (engine::Image* icon = avataricon.get())
    if (std::shared_ptr<engine::Sprite> sprite = TextureSpriteManager::GetSpriteFromAsset(
            shown_, CanvasSelectAvatar::kSpriteSize, CanvasSelectAvatar::kSpriteSize))
      icon->setSprite(sprite);
}

void avatar_image::describe(engine::TypeBuilder<avatar_image>& t) {
  t.field("avataricon", &avatar_image::avataricon)
      .field("uitournament", &avatar_image::uitournament)
      .method("UpdateAvatar", &avatar_image::UpdateAvatar);
}
ENGINE_TYPE(avatar_image);

void MenuNode::describe(engine::TypeBuilder<MenuNode>& t) {
  t.field("sceneName", &MenuNode::sceneName);
}
ENGINE_TYPE(MenuNode);
