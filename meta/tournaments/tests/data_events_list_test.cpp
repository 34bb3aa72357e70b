// Whether an event is running: the saved status of any event of the list at 1 or 2.

#include <gtest/gtest.h>

#include "core/saved_data.h"
#include "meta/tournaments/data_events_list.h"
#include "tests/support/engine_fixture.h"

namespace {

class DataEventsListTest : public coverline::testing::EngineTest {};

TEST_F(DataEventsListTest, AnEventIsAvailableWhileAnyStatusIsOneOrTwo) {
  DataEventsList events;
  events.list_events = {{"halloween"}, {"winter"}};
  EXPECT_FALSE(CreateDataEventsList::EventAvailable(events));
  for (int status : {0, 3, -1}) {
    SavedData::SaveInt("winter_status", status);
    EXPECT_FALSE(CreateDataEventsList::EventAvailable(events)) << status;
  }
  for (int status : {1, 2}) {
    SavedData::SaveInt("winter_status", status);
    EXPECT_TRUE(CreateDataEventsList::EventAvailable(events)) << status;
  }
  EXPECT_FALSE(CreateDataEventsList::EventAvailable(DataEventsList{}));
}

}  // namespace
