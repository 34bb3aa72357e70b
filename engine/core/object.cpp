/*
 * Gives each object a table slot and a serial when constructed and releases the slot when
 * destroyed.
 */
#include "engine/core/object.h"

namespace engine {

// Object::operator new and delete are in block_pool.cpp, beside the blocks they cut.

Object::Object() { handle_ = ObjectTable::Add(this); }

Object::~Object() { ObjectTable::Remove(handle_); }

ObjectHandle ObjectTable::Add(Object* o) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  uint32_t serial = nextSerial_++;
  // On wrap-around 0 is skipped, since it means "no object".
  if (nextSerial_ == 0) nextSerial_ = 1;
  slots_[index] = Slot{o, serial};
  ++live_;
  return ObjectHandle{index, serial};
}

void ObjectTable::Remove(ObjectHandle h) {
  if (h.index >= slots_.size() || slots_[h.index].serial != h.serial) return;
  // The cleared serial stops old handles resolving even before the slot is reused.
  slots_[h.index] = Slot{};
  free_.push_back(h.index);
  --live_;
}

}  // namespace engine
