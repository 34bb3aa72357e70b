#include "app/cloud_menu_ui.h"

#include "app/app_exit_manager.h"
#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

void CloudMenuUI::Show() {
  gameObject()->SetActive(true);
}

engine::Routine<bool> CloudMenuUI::handleCardsDownloadFailure(DataCardsLoadingResult& req) {
  return AppExitManager::Instance()->handleCardsDownloadFailure(req, this, "CONTINUE");
}

void CloudMenuUI::describe(engine::TypeBuilder<CloudMenuUI>& t) {
  t.method("Show", &CloudMenuUI::Show);
}
ENGINE_TYPE(CloudMenuUI);
