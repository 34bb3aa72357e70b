#include "meta/economy/daily_reward_utils.h"

#include "core/saved_data.h"

void DailyRewardUtils::AddDailyValue(std::string_view variable, int valuetoadd) {
  SavedData::SaveInt(variable, SavedData::LoadInt(variable, 0) + valuetoadd);
}
