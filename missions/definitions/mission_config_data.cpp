/*
 * Returns the mission's own first-time data or one shared default.
 */
#include "missions/definitions/mission_config_data.h"

const FTUEMissionData& MissionConfigData::FTUEData() const {
  static const FTUEMissionData kNone;
  return FTUEData_ ? *FTUEData_ : kNone;
}
