/*
 * Sets up the missions scene in two steps: Awake finds or instantiates the campaign map, and the
 * delayed MenuUpper then finds or creates the upper bar.
 */
#include "ui/campaign/scene_missions.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"
#include "engine/resources/resources.h"
#include "engine/scene/template_asset.h"
#include "ui/campaign/canvas_ui_missions.h"
#include "ui/upper_bar/canvas_ui_upper.h"

void SceneMissions::Awake() {
  if (!mymissions) mymissions = engine::FindObjectOfType<CanvasUIMissions>();
  if (!mymissions) {
    auto tmpl = engine::Resources::Load<engine::Template>(CanvasUIMissions::kTemplate);
    if (tmpl && tmpl->root())
      if (engine::GameObject* map = engine::Instantiate(tmpl->root()))
        mymissions = map->GetComponent<CanvasUIMissions>();
  }
  Invoke("MenuUpper", kMenuUpperSeconds);
}

void SceneMissions::MenuUpper() {
  // A bar already in the scene is just remembered. The map goes on the back button only when the
  // bar has to be created here, and only if Awake found or made a map.
  if (CanvasUIUpper* bar = engine::FindObjectOfType<CanvasUIUpper>()) {
    myupper = bar;
    return;
  }
  CanvasUIUpper* bar = CanvasUIUpper::FindOrCreate();
  myupper = bar;
  if (bar && mymissions) bar->show_backButton(mymissions.get());
}

void SceneMissions::describe(engine::TypeBuilder<SceneMissions>& t) {
  t.field("mymissions", &SceneMissions::mymissions)
      .field("myupper", &SceneMissions::myupper)
      .method("MenuUpper", &SceneMissions::MenuUpper);
}
ENGINE_TYPE(SceneMissions);
