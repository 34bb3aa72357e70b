#pragma once
// Small blocks of memory kept for reuse: freed blocks go to a free list of their size class
// (64-byte steps up to 4 KiB) and the next request of that class takes one back, so a routine
// that is started again and again, or a task made for each, allocates nothing once warm. Larger
// requests go to the heap. Each thread keeps its own lists; a block may be freed on any thread.
// The objects' own blocks (object.h: detail::ObjectBlockAllocate) are cut in the same file.
// Under AddressSanitizer every request of either kind goes to the heap, so use-after-free stays
// visible.

#include <cstddef>

namespace engine::detail {

void* BlockAllocate(std::size_t bytes);
// `bytes` is the size the block was requested with.
void BlockFree(void* block, std::size_t bytes) noexcept;

// Blocks held in the calling thread's free lists (for tests).
std::size_t BlocksHeld();

}  // namespace engine::detail
