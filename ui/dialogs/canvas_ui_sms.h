#pragma once
// CanvasUISMS: a short notice that shows one text and destroys itself after its time. Made by
// instantiating "CentinelasPrefabs/CanvasUISMS" and calling Starting on it; nothing else keeps
// it.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
}

class CanvasUISMS : public engine::Behaviour {
 public:
  static constexpr const char* kTemplate = "CentinelasPrefabs/CanvasUISMS";

  engine::Ref<engine::Text> smstext;
  float Time = 1;  // seconds the notice stays

  // Sets the text and schedules Destroy after Time (or `time`) seconds of game time.
  void Starting(const std::string& newtext);
  void Starting(const std::string& newtext, float time);
  // Destroys the notice's object.
  void Destroy();

  static void describe(engine::TypeBuilder<CanvasUISMS>& t);
};
