#include "meta/store/starter_pack_buy_on_canvas_final.h"

#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

void StarterPackBuyOnCanvasFinal::Activate(int /*totalstars*/) {
  engine::Debug::Log("[StarterPackBuyOnCanvasFinal] Activate: ");
}

void StarterPackBuyOnCanvasFinal::describe(
    engine::TypeBuilder<StarterPackBuyOnCanvasFinal>& /*t*/) {}
ENGINE_TYPE(StarterPackBuyOnCanvasFinal);
