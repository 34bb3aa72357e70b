#include "app/cloud_menu_ui.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

void CloudMenuUI::Show() {
  gameObject()->SetActive(true);
}

void CloudMenuUI::describe(engine::TypeBuilder<CloudMenuUI>& t) {
  t.method("Show", &CloudMenuUI::Show);
}
ENGINE_TYPE(CloudMenuUI);
