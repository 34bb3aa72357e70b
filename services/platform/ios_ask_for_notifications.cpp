/*
 * Registers the marker component with an empty description, exposing no fields or methods.
 */
#include "services/platform/ios_ask_for_notifications.h"

#include "engine/registry/type_builder.h"

void iOSAskForNotifications::describe(engine::TypeBuilder<iOSAskForNotifications>& /*t*/) {}
ENGINE_TYPE(iOSAskForNotifications);
