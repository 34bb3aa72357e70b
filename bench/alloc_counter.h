#pragma once
// Heap allocations made so far by this benchmark binary (its global operator new counts them), so
// that a benchmark can report what one frame or one operation allocates.

namespace bench {
long Allocations();
}  // namespace bench
