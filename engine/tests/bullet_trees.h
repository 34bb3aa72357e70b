#pragma once
// What the tests that hold our changes of Bullet's box trees against Bullet's own share: a room of
// memory for each side, handed out alike for the same calls (Bullet's trees are shaped in part by
// where their nodes lie), and a tree written out whole, node places as offsets in their room and
// every bound's bits.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <LinearMath/btAlignedAllocator.h>

#include <bit>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace engine::physics_detail {

// Memory for Bullet's allocations: a freed block goes back to the list of its size rounded up to
// 16 bytes, as malloc keeps its chunks by size class (so a tree node of ours, made with eight bytes
// more than Bullet's 56, takes the blocks Bullet's would), and the last freed is the first taken
// again.
struct BulletRoom {
  static constexpr size_t kSize = 16u << 20;
  std::unique_ptr<unsigned char[]> bytes{new unsigned char[kSize + 64]};
  unsigned char* base = reinterpret_cast<unsigned char*>(
      (reinterpret_cast<uintptr_t>(bytes.get()) + 63) & ~uintptr_t{63});
  size_t used = 0;
  std::map<size_t, std::vector<void*>> freed;
  std::map<void*, size_t> sizes;

  static inline BulletRoom* current = nullptr;
  static void* Alloc(size_t size, int alignment) {
    BulletRoom& r = *current;
    if (auto& list = r.freed[Class(size)]; !list.empty()) {
      void* p = list.back();
      list.pop_back();
      return p;
    }
    const size_t a = static_cast<size_t>(alignment < 16 ? 16 : alignment);
    const size_t at = (r.used + a - 1) / a * a;
    if (at + size > kSize) return nullptr;
    r.used = at + size;
    void* p = r.base + at;
    r.sizes[p] = size;
    return p;
  }
  static void Free(void* p) {
    if (p) current->freed[Class(current->sizes.at(p))].push_back(p);
  }
  static size_t Class(size_t size) { return (size + 15) / 16 * 16; }
};

// Bullet's allocations go to `room` while it lives.
struct InRoom {
  explicit InRoom(BulletRoom& room) {
    BulletRoom::current = &room;
    btAlignedAllocSetCustomAligned(BulletRoom::Alloc, BulletRoom::Free);
  }
  ~InRoom() {
    btAlignedAllocSetCustomAligned(nullptr, nullptr);
    BulletRoom::current = nullptr;
  }
  InRoom(const InRoom&) = delete;
  InRoom& operator=(const InRoom&) = delete;
};

// An object of Bullet's made and destroyed in `room` (declared after the room, so destroyed
// before it).
template <class T>
class RoomOwned {
 public:
  explicit RoomOwned(BulletRoom& room) : room_(room) {
    InRoom in(room_);
    p_ = std::make_unique<T>();
  }
  ~RoomOwned() {
    InRoom in(room_);
    p_.reset();
  }
  RoomOwned(const RoomOwned&) = delete;
  RoomOwned& operator=(const RoomOwned&) = delete;
  T& operator*() const { return *p_; }
  T* operator->() const { return p_.get(); }

 private:
  BulletRoom& room_;
  std::unique_ptr<T> p_;
};

inline void WriteVolume(const btDbvtVolume& v, std::vector<int64_t>& out) {
  for (int i = 0; i < 4; ++i) {
    out.push_back(std::bit_cast<uint32_t>(v.Mins().m_floats[i]));
    out.push_back(std::bit_cast<uint32_t>(v.Maxs().m_floats[i]));
  }
}
// The tree below `n`: each node's place, box and parent's place, a leaf's `data` as `leafId`
// reads it.
template <class LeafId>
void WriteTree(const btDbvtNode* n, const BulletRoom& room, LeafId&& leafId,
               std::vector<int64_t>& out) {
  if (!n) {
    out.push_back(-1);
    return;
  }
  const auto place = [&](const btDbvtNode* p) -> int64_t {
    return p ? reinterpret_cast<const unsigned char*>(p) - room.base : -1;
  };
  out.push_back(place(n));
  out.push_back(place(n->parent));
  WriteVolume(n->volume, out);
  if (n->isleaf()) {
    out.push_back(leafId(n->data));
    return;
  }
  out.push_back(-2);
  WriteTree(n->childs[0], room, leafId, out);
  WriteTree(n->childs[1], room, leafId, out);
}
template <class LeafId>
void WriteTree(const btDbvt& t, const BulletRoom& room, LeafId&& leafId,
               std::vector<int64_t>& out) {
  WriteTree(t.m_root, room, leafId, out);
  out.push_back(t.m_free ? reinterpret_cast<const unsigned char*>(t.m_free) - room.base : -1);
  out.push_back(t.m_leaves);
  out.push_back(t.m_opath);
}

}  // namespace engine::physics_detail
