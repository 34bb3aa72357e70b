#pragma once
// A hint in the HUD's upper message when an owner arrives: after Delay seconds of game time, then,
// with Repeat, every Time + Frequency seconds until the owner leaves.

#include <string>

#include "engine/math/color.h"
#include "missions/runtime/scripting/smart_object.h"

class ShowHintMessageSO : public SmartObject {
 public:
  std::string Message;  // text key
  engine::Color Bg;     // level; not read
  engine::Color MsgColor;
  bool ShowOnTop = false;  // priority over the message on screen
  float Time = 0;          // seconds on screen
  float Delay = 0;
  float Frequency = 0;  // seconds between the end of one showing and the next
  bool Repeat = false;

  void Arrive(engine::GameObject* owner) override;
  void Use() override {}
  void StopUse() override {}
  // Stops the showings; a message on screen stays for its time.
  void Leave() override;

  static void describe(engine::TypeBuilder<ShowHintMessageSO>& t);

 private:
  engine::Routine<> Show();
  void ShowOnce();
};
