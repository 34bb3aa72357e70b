#pragma once
// A scene marker where the notification permission would be asked on phones that ask for it;
// it has no behaviour of its own.

#include "engine/core/behaviour.h"

class iOSAskForNotifications : public engine::Behaviour {
 public:
  static void describe(engine::TypeBuilder<iOSAskForNotifications>& t);
};
