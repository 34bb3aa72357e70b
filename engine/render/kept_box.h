#pragma once
// The renderers' kept world boxes, read without a call where the boxes are asked for
// (renderer.cpp) and by the camera pass (camera.cpp).

#include <cstddef>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {
namespace render_detail {

// a == b, the six floats compared at once: -0 equals 0 and NaN equals nothing, as with ==.
inline bool SameBox(const Bounds& a, const Bounds& b) {
#if defined(__SSE2__)
  static_assert(sizeof(Bounds) == 6 * sizeof(float) && offsetof(Bounds, extents) == 3 * sizeof(float));
  const float* p = reinterpret_cast<const float*>(&a);
  const float* q = reinterpret_cast<const float*>(&b);
  const __m128 first = _mm_cmpeq_ps(_mm_loadu_ps(p), _mm_loadu_ps(q));
  const __m128 last = _mm_cmpeq_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 4))),
                                   _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + 4))));
  return _mm_movemask_ps(first) == 0xF && (_mm_movemask_ps(last) & 0x3) == 0x3;
#else
  return a == b;
#endif
}

}  // namespace render_detail

// The pose is read first: a transform read clean gets a new stamp at its next change, its own
// or one above it, so an unchanged stamp means the same matrix.
inline const Bounds* Renderer::KeptWorldBox(const Bounds& local) const {
  const Transform* space = gameObject()->transform();
  if (boxKnown_ && boxStamp_ == space->changeStamp() && render_detail::SameBox(boxLocal_, local))
    return &boxWorld_;
  return nullptr;
}

inline const Bounds& MeshRenderer::LocalBox() const {
  if (const MeshFilter* f = filter_.Get(*gameObject()))
    if (const Mesh* mesh = f->sharedMesh.get()) return mesh->bounds();
  return localBounds;
}

}  // namespace engine
