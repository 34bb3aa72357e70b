#include "meta/tournaments/data_events_list.h"

#include "core/saved_data.h"
#include "engine/registry/type_builder.h"

void DataEvent::describe(engine::TypeBuilder<DataEvent>& t) {
  t.field("EventKey", &DataEvent::EventKey);
}
ENGINE_TYPE(DataEvent);

void DataEventsList::describe(engine::TypeBuilder<DataEventsList>& t) {
  t.field("list_events", &DataEventsList::list_events);
}
ENGINE_TYPE(DataEventsList);

bool CreateDataEventsList::EventAvailable(const DataEventsList& events) {
  for (const DataEvent& e : events.list_events) {
    const int status = SavedData::LoadInt(e.EventKey + "_status", 0);
    if (status == 1 || status == 2) return true;
  }
  return false;
}
