#include "services/platform/tw_share_play.h"

#include "engine/registry/type_builder.h"

void TW_SharePlay::StopRecording() {
  if (!recording_) return;
  recording_ = false;
  recorded_ = true;
}

void TW_SharePlay::describe(engine::TypeBuilder<TW_SharePlay>& t) {
  t.method("StopRecording", &TW_SharePlay::StopRecording);
}
ENGINE_TYPE(TW_SharePlay);
