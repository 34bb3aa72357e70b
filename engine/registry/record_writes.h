#pragma once
// Counts of the records read or copied into objects of chosen types (detail::ReadRecord,
// detail::CopyRecord): fields written around their setters, which a type's run-time state kept
// from those fields may need to notice.

#include <cstdint>

namespace engine {

class TypeInfo;

// Starts counting for objects of exactly this type (a second call changes nothing).
void CountRecordWritesOf(const TypeInfo* type);
// The records read or copied into such objects since counting started; 0 for a type not counted.
uint64_t RecordWritesOf(const TypeInfo* type);

}  // namespace engine
