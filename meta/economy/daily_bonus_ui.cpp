#include "meta/economy/daily_bonus_ui.h"

#include "engine/core/game_object.h"
#include "engine/registry/type_builder.h"

void DailyBonusUI::Show() {
  gameObject()->SetActive(true);
}

void DailyBonusUI::describe(engine::TypeBuilder<DailyBonusUI>& t) {
  t.method("Show", &DailyBonusUI::Show);
}
ENGINE_TYPE(DailyBonusUI);
