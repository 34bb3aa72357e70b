#include "meta/economy/vips_panel_ui.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

void VipsPanelUI::OpenPanel() {
  gameObject()->SetActive(true);
}

void VipsPanelUI::Close() {
  gameObject()->SetActive(false);
}

void VipsPanelUI::describe(engine::TypeBuilder<VipsPanelUI>& t) {
  t.method("OpenPanel", &VipsPanelUI::OpenPanel).method("Close", &VipsPanelUI::Close);
}
ENGINE_TYPE(VipsPanelUI);

void VIPBottomMenuUI::Open() {
  gameObject()->SetActive(true);
}

void VIPBottomMenuUI::Close() {
  gameObject()->SetActive(false);
}

void VIPBottomMenuUI::describe(engine::TypeBuilder<VIPBottomMenuUI>& t) {
  t.method("Open", &VIPBottomMenuUI::Open).method("Close", &VIPBottomMenuUI::Close);
}
ENGINE_TYPE(VIPBottomMenuUI);
