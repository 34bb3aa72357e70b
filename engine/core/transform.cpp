#include "engine/core/transform.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/game_object.h"
#include "engine/core/transform_hooks.h"
#include "engine/core/world.h"
#include "engine/log/debug.h"
#include "engine/registry/type_builder.h"

namespace engine {

namespace {
uint64_t g_parentChangeCount = 0;
// The changed list's places (Transform::changedList_), kept at their full size.
std::vector<Transform*> g_changed;
int g_reparentTrackers = 0;
// The one kind of transform told of its own changes (SetOwnChangeHook).
struct OwnChangeHook {
  const TypeInfo* type = nullptr;
  void (*fn)(Transform*) = nullptr;
} g_ownChange;
}  // namespace

__attribute__((noinline)) void Transform::GrowChanged() {
  g_changed.resize(std::max<size_t>(64, 2 * g_changed.size()));
  changedList_ = g_changed.data();
  changedRoom_ = g_changed.size();
}

void SetOwnChangeHook(const TypeInfo* type, void (*fn)(Transform*)) {
  g_ownChange = {type, fn};
}

Transform::~Transform() {
  // A freed child has just left its parent's list; no transform found by a path before outlives
  // the count it was found at.
  ++hierarchyChanges_;
  Unlist();
  UnlistReparented();
}

void Transform::UnlistReparented() {
  if (reparentedAt_ < 0) return;
  Transform* last = reparented_.back();
  reparented_[static_cast<size_t>(reparentedAt_)] = last;
  last->reparentedAt_ = reparentedAt_;
  reparented_.pop_back();
  reparentedAt_ = -1;
}

void Transform::TrackReparents(bool on) {
  g_reparentTrackers += on ? 1 : -1;
  if (g_reparentTrackers > 0) return;
  g_reparentTrackers = 0;
  for (Transform* t : reparented_) t->reparentedAt_ = -1;
  reparented_.clear();
}

void Transform::TakeReparented(std::vector<Transform*>& out) {
  out.clear();
  out.swap(reparented_);
  for (Transform* t : out) t->reparentedAt_ = -1;
}

uint64_t Transform::ParentChangeCount() { return g_parentChangeCount; }

void Transform::Unfollow() {
  if (followers_ > 0 && --followers_ == 0) Unlist();
}

void Transform::Unlist() {
  if (changedAt_ < 0) return;
  Transform* last = g_changed[--changedCount_];
  g_changed[static_cast<size_t>(changedAt_)] = last;
  last->changedAt_ = changedAt_;
  changedAt_ = -1;
}

// Copied in the loop that takes each off the list: a few dozen at a time, for which the copy's
// call and set-up cost more than the copy.
void Transform::TakeChanged(std::vector<Transform*>& out) {
  const size_t n = changedCount_;
  out.resize(n);
  Transform* const* from = g_changed.data();
  Transform** to = out.data();
  for (size_t i = 0; i < n; ++i) {
    Transform* t = from[i];
    t->changedAt_ = -1;
    to[i] = t;
  }
  changedCount_ = 0;
}

// A transform still dirty has not been read since it (or a parent) last changed, so its children
// are dirty too and need no new stamp: whoever reads one of them sees the latest pose. Their
// stamps changed when they became dirty, so a followed one was listed then.
//
// The subtree is walked level by level from a list, each transform asked for as it is listed:
// the transforms of a hierarchy lie apart in memory, and the list keeps many of them on their
// way at once, where a walk down one branch at a time would wait for each in turn. The stamps
// are only ever compared for equality and the changed list is sorted by its reader, so the
// order of the walk is free.
void Transform::MarkDirty() {
  // The type first: for every other kind of transform it settles the question in one compare.
  if (typeInfo() == g_ownChange.type && g_ownChange.fn) g_ownChange.fn(this);
  // Stamps `t` with the next count, listing it as changed (listChanged(t)) if it is followed and
  // not listed yet; true if it was clean (its subtree is then marked as well).
  static constexpr auto markOne = [](Transform& t, uint64_t& count, auto&& listChanged) {
    t.changeStamp_ = ++count;
    t.hasChanged_ = true;
    if (t.followers_ > 0 && t.changedAt_ < 0) listChanged(t);
    if (t.dirty_) return false;
    t.dirty_ = true;
    return true;
  };
  // Marks the subtree below `top` and gives the count it reached; out of line, so that the
  // marking of a transform without one (most of them) takes none of the walk's registers. The
  // list's start and room are kept in registers, and taken again only when it grows.
  static constexpr auto markBelow = [](const Transform& top,
                                       uint64_t count) __attribute__((noinline)) {
    static std::vector<Transform*> walk;  // kept: no allocation per move
    Transform** listed = walk.data();
    size_t room = walk.size(), n = 0;
    // Lists the children of `t`, which has some.
    const auto list = [&](const Transform& t) {
      Transform* const* c = t.children_.data();
      Transform* const* const end = c + t.children_.size();
      const size_t k = static_cast<size_t>(end - c);
      if (n + k > room) {
        walk.resize(std::max(2 * room, n + k + 64));
        listed = walk.data();
        room = walk.size();
      }
      // One child at a time: most transforms have one or two, for which the unrolled copy's
      // set-up cost more than the copy.
      Transform** to = listed + n;
#if defined(__clang__)
#pragma clang loop unroll(disable) vectorize(disable)
#endif
      do {
        __builtin_prefetch(&(*c)->dirty_, 1);
        *to++ = *c++;
      } while (c != end);
      n += k;
    };
    // The changed list's place, count and room are kept in registers through the walk too (the
    // stamps written in between could be taken for them).
    Transform** changed = g_changed.data();
    size_t changedCount = changedCount_, changedRoom = changedRoom_;
    const auto listChanged = [&](Transform& t) {
      if (changedCount == changedRoom) {
        changedCount_ = changedCount;
        GrowChanged();
        changed = g_changed.data();
        changedRoom = changedRoom_;
      }
      t.changedAt_ = static_cast<int32_t>(changedCount);
      changed[changedCount++] = &t;
    };
    list(top);
    for (size_t i = 0; i < n; ++i) {
      Transform& t = *listed[i];
      if (markOne(t, count, listChanged) && !t.children_.empty()) list(t);
    }
    changedCount_ = changedCount;
    return count;
  };
  const auto listChanged = [](Transform& t) {
    if (changedCount_ == changedRoom_) GrowChanged();
    t.changedAt_ = static_cast<int32_t>(changedCount_);
    g_changed[changedCount_++] = &t;
  };
  // The count is kept in a register through the walk and written back once.
  uint64_t count = changeCount_;
  if (markOne(*this, count, listChanged) && !children_.empty()) count = markBelow(*this, count);
  changeCount_ = count;
}

namespace {
#if !defined(__SSE2__)
// parent * local for world and local matrices, whose last rows are 0 0 0 1: the full product
// without the terms that multiply by those zeros, summed in the same order (so the same floats).
void ComposeAffine(const Matrix4x4& a, const Matrix4x4& b, Matrix4x4& r) {
  for (int col = 0; col < 4; ++col) {
    const float* bc = &b.m[col * 4];
    for (int row = 0; row < 3; ++row) {
      float s = a.m[row] * bc[0] + a.m[4 + row] * bc[1] + a.m[8 + row] * bc[2];
      if (col == 3) s += a.m[12 + row];
      r.m[col * 4 + row] = s;
    }
    r.m[col * 4 + 3] = col == 3 ? 1.0f : 0.0f;
  }
}
#endif

// Bitwise equality: a value that comes out as it was keeps what was derived from it (NaNs
// included, and 0 and -0 told apart).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The same for a matrix, sixteen words compared at once (the library's compare is a call).
bool SameBits(const Matrix4x4& a, const Matrix4x4& b) {
#if defined(__SSE2__)
  __m128i same = _mm_set1_epi32(-1);
  for (int i = 0; i < 16; i += 4) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&a.m[i]));
    const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&b.m[i]));
    same = _mm_and_si128(same, _mm_cmpeq_epi32(x, y));
  }
  return _mm_movemask_epi8(same) == 0xffff;
#else
  return std::memcmp(&a, &b, sizeof(Matrix4x4)) == 0;
#endif
}

#if defined(__SSE2__)
// Matrix4x4::TRS(p, q, s) by columns, four lanes at a time: each entry of the rotation is two
// products added (or the second taken away, as adding its negation does), doubled, and taken
// from 1 on the diagonal; then scaled. The same operations on the same operands as the scalar
// form, so the same floats. TRSAxes makes the first three columns; the place's column is the
// caller's: a product with a parent drops its fourth lane, where a root's world matrix takes the
// matrix's 1 (WithOne).
struct LocalColumns {
  __m128 c[4];
};

// x, y, z and a fourth lane of 0, without reading past the vector.
__m128 Load3(const Vector3& v) {
  return _mm_movelh_ps(_mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&v.x))),
                       _mm_load_ss(&v.z));
}

// A place column of LocalColumns with the matrix's 1 in its fourth lane (its 0 there before).
__m128 WithOne(__m128 place) { return _mm_or_ps(place, _mm_set_ps(1, 0, 0, 0)); }

// Matrix4x4::MultiplyPoint3x4 three rows at a time: each lane the row's products summed in their
// order and then the place added (the same floats); the fourth lane is of no use.
__m128 PointLanes(const Matrix4x4& m, const Vector3& p) {
  return _mm_add_ps(
      _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(&m.m[0]), _mm_set1_ps(p.x)),
                            _mm_mul_ps(_mm_loadu_ps(&m.m[4]), _mm_set1_ps(p.y))),
                 _mm_mul_ps(_mm_loadu_ps(&m.m[8]), _mm_set1_ps(p.z))),
      _mm_loadu_ps(&m.m[12]));
}

// Whether lanes 0 to 2 (0 to 3 with `four`) of a and b hold the same bits, as SameBits compares.
template <bool four>
bool SameLanes(__m128 a, __m128 b) {
  const int same = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(a),
                                                                    _mm_castps_si128(b))));
  return four ? same == 0xf : (same & 0x7) == 0x7;
}

// Stores lanes 0 to 2 as x, y and z.
void Store3(Vector3& v, __m128 lanes) {
  _mm_storel_pi(reinterpret_cast<__m64*>(&v.x), lanes);
  _mm_store_ss(&v.z, _mm_movehl_ps(lanes, lanes));
}

// The lanes i0, i1, i2 (and i3) of v, in that order.
template <int i0, int i1, int i2, int i3 = 3>
__m128 Lanes(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(i3, i2, i1, i0));
}

LocalColumns TRSAxes(const Quaternion& rot, const Vector3& scale) {
  const __m128 q = _mm_loadu_ps(&rot.x);  // x y z w
  const __m128 two = _mm_set1_ps(2), one = _mm_set1_ps(1);
  // a * b + c * d, with the lanes of `minus` taking c * d away; doubled; 1 minus that in lane k.
  auto column = [&](__m128 a, __m128 b, __m128 c, __m128 d, __m128 minus, int k, float s) {
    const __m128 sum = _mm_add_ps(_mm_mul_ps(a, b), _mm_xor_ps(_mm_mul_ps(c, d), minus));
    const __m128 twice = _mm_mul_ps(two, sum);
    const __m128 diagonal = _mm_sub_ps(one, twice);
    const __m128 lane =
        _mm_castsi128_ps(_mm_set_epi32(0, k == 2 ? -1 : 0, k == 1 ? -1 : 0, k == 0 ? -1 : 0));
    const __m128 entries = _mm_or_ps(_mm_and_ps(lane, diagonal), _mm_andnot_ps(lane, twice));
    const __m128 keep = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    return _mm_and_ps(_mm_mul_ps(entries, _mm_set1_ps(s)), keep);
  };
  constexpr int X = 0, Y = 1, Z = 2, W = 3;
  LocalColumns out;
  // 1 - 2(yy + zz), 2(xy + wz), 2(xz - wy)
  out.c[0] = column(Lanes<Y, X, X>(q), Lanes<Y, Y, Z>(q), Lanes<Z, W, W>(q), Lanes<Z, Z, Y>(q),
                    _mm_set_ps(0, -0.0f, 0, 0), 0, scale.x);
  // 2(xy - wz), 1 - 2(xx + zz), 2(yz + wx)
  out.c[1] = column(Lanes<X, X, Y>(q), Lanes<Y, X, Z>(q), Lanes<W, Z, W>(q), Lanes<Z, Z, X>(q),
                    _mm_set_ps(0, 0, 0, -0.0f), 1, scale.y);
  // 2(xz + wy), 2(yz - wx), 1 - 2(xx + yy)
  out.c[2] = column(Lanes<X, Y, X>(q), Lanes<Z, Z, X>(q), Lanes<W, W, Y>(q), Lanes<Y, X, Y>(q),
                    _mm_set_ps(0, 0, -0.0f, 0), 2, scale.z);
  return out;
}

// Quaternion::normalized of the four lanes x y z w: the length summed part by part as Dot does,
// the parts divided by it at once; in lanes.
__m128 NormalizedInLanes(__m128 q) {
  // The squares at once, then summed x, y, z, w in the first lane.
  const __m128 sq = _mm_mul_ps(q, q);
  __m128 sum = _mm_add_ss(sq, _mm_shuffle_ps(sq, sq, _MM_SHUFFLE(1, 1, 1, 1)));
  sum = _mm_add_ss(sum, _mm_movehl_ps(sq, sq));
  sum = _mm_add_ss(sum, _mm_shuffle_ps(sq, sq, _MM_SHUFFLE(3, 3, 3, 3)));
  const float n = math_detail::Sqrt(_mm_cvtss_f32(sum));
  if (n < 1e-12f || !math_detail::IsFinite(n)) return _mm_set_ps(1, 0, 0, 0);
  return _mm_div_ps(q, _mm_set1_ps(n));
}

Quaternion NormalizedLanes(__m128 q) {
  Quaternion out;
  _mm_storeu_ps(&out.x, NormalizedInLanes(q));
  return out;
}

// Quaternion::Inverse in lanes: the length squared summed x, y, z, w as Dot does, the negated
// x, y, z and the w divided by it at once.
Quaternion InverseLanes(const Quaternion& q) {
  const __m128 v = _mm_loadu_ps(&q.x);
  const __m128 sq = _mm_mul_ps(v, v);
  __m128 sum = _mm_add_ss(sq, _mm_shuffle_ps(sq, sq, _MM_SHUFFLE(1, 1, 1, 1)));
  sum = _mm_add_ss(sum, _mm_movehl_ps(sq, sq));
  sum = _mm_add_ss(sum, _mm_shuffle_ps(sq, sq, _MM_SHUFFLE(3, 3, 3, 3)));
  const float n = _mm_cvtss_f32(sum);
  if (n <= Quaternion::kInverseEpsilon) return Quaternion::identity();
  const __m128 negated = _mm_xor_ps(v, _mm_set_ps(0, -0.0f, -0.0f, -0.0f));
  Quaternion out;
  _mm_storeu_ps(&out.x, _mm_div_ps(negated, _mm_set1_ps(n)));
  return out;
}

// (a * b).normalized() for quaternions, four lanes at a time: each part the scalar product's
// four products added in its order (a product taken away added as its negation), then divided
// by the length summed part by part as Dot does; in lanes.
__m128 NormalizedProductInLanes(const Quaternion& a, const Quaternion& b) {
  const __m128 qa = _mm_loadu_ps(&a.x), qb = _mm_loadu_ps(&b.x);  // x y z w
  constexpr int X = 0, Y = 1, Z = 2, W = 3;
  const __m128 lastNegated = _mm_set_ps(-0.0f, 0, 0, 0);
  // w*o.x, w*o.y, w*o.z, w*o.w
  const __m128 t1 = _mm_mul_ps(Lanes<W, W, W, W>(qa), qb);
  // x*o.w, y*o.w, z*o.w, -(x*o.x)
  const __m128 t2 =
      _mm_xor_ps(_mm_mul_ps(Lanes<X, Y, Z, X>(qa), Lanes<W, W, W, X>(qb)), lastNegated);
  // y*o.z, z*o.x, x*o.y, -(y*o.y)
  const __m128 t3 =
      _mm_xor_ps(_mm_mul_ps(Lanes<Y, Z, X, Y>(qa), Lanes<Z, X, Y, Y>(qb)), lastNegated);
  // z*o.y, x*o.z, y*o.x, z*o.z
  const __m128 t4 = _mm_mul_ps(Lanes<Z, X, Y, Z>(qa), Lanes<Y, Z, X, Z>(qb));
  return NormalizedInLanes(_mm_sub_ps(_mm_add_ps(_mm_add_ps(t1, t2), t3), t4));
}

// Column `col` of ComposeColumns, of the parent's first three columns and a local column.
template <int col>
void ComposeColumn(__m128 a0, __m128 a1, __m128 a2, const float* a3, __m128 bc, float* r) {
  const __m128 keep = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
  __m128 s = _mm_add_ps(
      _mm_add_ps(_mm_mul_ps(a0, Lanes<0, 0, 0>(bc)), _mm_mul_ps(a1, Lanes<1, 1, 1>(bc))),
      _mm_mul_ps(a2, Lanes<2, 2, 2>(bc)));
  if (col == 3) s = _mm_add_ps(s, _mm_loadu_ps(a3));
  s = _mm_or_ps(_mm_and_ps(s, keep), col == 3 ? _mm_set_ps(1, 0, 0, 0) : _mm_setzero_ps());
  _mm_storeu_ps(r, s);
}

// parent * local for world and local matrices, whose last rows are 0 0 0 1: the full product
// without the terms that multiply by those zeros, summed in the same order (so the same floats).
// A column of the result is one sum of the parent's columns (rows 0 to 2 in the first three
// lanes; the fourth lane's sum is dropped for the row's 0 or 1, so the fourth lane of the
// local columns is never read).
void ComposeColumns(const Matrix4x4& a, const LocalColumns& b, Matrix4x4& r) {
  const __m128 a0 = _mm_loadu_ps(&a.m[0]), a1 = _mm_loadu_ps(&a.m[4]), a2 = _mm_loadu_ps(&a.m[8]);
  ComposeColumn<0>(a0, a1, a2, &a.m[12], b.c[0], &r.m[0]);
  ComposeColumn<1>(a0, a1, a2, &a.m[12], b.c[1], &r.m[4]);
  ComposeColumn<2>(a0, a1, a2, &a.m[12], b.c[2], &r.m[8]);
  ComposeColumn<3>(a0, a1, a2, &a.m[12], b.c[3], &r.m[12]);
}

// Whether a local rotation and scale are the identity and 1, 1, 1 to the bit: TRSAxes then makes
// the unit axes (each entry 1 - 2 * (0 + 0), 2 * (0 + 1 * 0) or 2 * (0 - 1 * 0), times 1: 1 on the
// diagonal, +0 elsewhere).
bool PlainLocal(const Quaternion& rot, const Vector3& scale) {
  // Most turned rotations differ in their last part already.
  if (rot.w != 1.0f) return false;
  const __m128i unitRotation = _mm_set_epi32(0x3f800000, 0, 0, 0);
  const __m128i one = _mm_set1_epi32(0x3f800000);
  const __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&rot.x));
  const __m128i s = _mm_castps_si128(Load3(scale));
  const int rotSame = _mm_movemask_epi8(_mm_cmpeq_epi32(r, unitRotation));
  const int scaleSame = _mm_movemask_epi8(_mm_cmpeq_epi32(s, one));
  return rotSame == 0xffff && (scaleSame & 0xfff) == 0xfff;
}

// Whether the parent's products with the unit axes and the identity rotation give back its own
// values to the bit: each of its nine axis entries (and their rows' fourth parts, +0) and four
// rotation parts finite and not -0. Column k of the product is a_k * 1 + a_j * 0 + a_i * 0 in the
// columns' order: a_k * 1 is a_k, each a * 0 a signed zero (no NaN: a is finite), and a sum of a
// non-zero x and a zero is x, one of +0 and any zeros +0. Each part of the rotation product is
// the same: its own part times 1 and three products with +0, added or taken away (taking a zero
// away adds its negation), so that part again. A -0 part could come out +0 (-0 + +0 is +0), and
// an infinity times 0 is NaN: either keeps the general path. The test may refuse values that
// would have kept their bits (it only chooses the path): those whose sums below leave the float
// range.
bool KeepsParentValues(const Matrix4x4& m, const Quaternion& q) {
  const __m128 c0 = _mm_loadu_ps(&m.m[0]), c1 = _mm_loadu_ps(&m.m[4]), c2 = _mm_loadu_ps(&m.m[8]);
  const __m128 r = _mm_loadu_ps(&q.x);
  // The sum of the four values in each lane is finite when each is (and their sum stays in the
  // float range), and then a zero times 0; an infinity or a NaN among them makes it NaN.
  const __m128 zeros =
      _mm_mul_ps(_mm_add_ps(_mm_add_ps(c0, c1), _mm_add_ps(c2, r)), _mm_setzero_ps());
  const __m128i negativeZero = _mm_set1_epi32(static_cast<int>(0x80000000u));
  const auto isNegativeZero = [&](__m128 v) {
    return _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_castps_si128(v), negativeZero));
  };
  const __m128 bad = _mm_or_ps(_mm_or_ps(_mm_or_ps(isNegativeZero(c0), isNegativeZero(c1)),
                                         _mm_or_ps(isNegativeZero(c2), isNegativeZero(r))),
                               _mm_cmpunord_ps(zeros, zeros));
  return _mm_movemask_ps(bad) == 0;
}
#endif
}  // namespace

void Transform::ComputeWorld() const {
#if defined(__SSE2__)
  // The parent's world pose first, so that no lane of this one's is kept across that call.
  if (parent_) parent_->UpdateWorld();
  LocalColumns local;
  if (localAxesStale_) {
    local = TRSAxes(localRotation_, localScale_);
    for (int col = 0; col < 3; ++col) _mm_storeu_ps(&localAxes_[col * 4], local.c[col]);
    localPlain_ = PlainLocal(localRotation_, localScale_);
    localAxesStale_ = false;
  } else {
    for (int col = 0; col < 3; ++col) local.c[col] = _mm_loadu_ps(&localAxes_[col * 4]);
  }
  Matrix4x4 world;
  __m128 rotation;
  if (parent_) {
    // The place and, in the fourth lane the product drops, the first part of the local rotation
    // that follows it in this transform: one load.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(Transform, localRotation_) ==
                  offsetof(Transform, localPosition_) + sizeof(Vector3));
#pragma GCC diagnostic pop
    const __m128 place = _mm_loadu_ps(&localPosition_.x);
    const Matrix4x4& above = parent_->localToWorld_;
    if (localPlain_ && KeepsParentValues(above, parent_->worldRotation_)) {
      // No turn or scale of its own (most children): the parent's axes and the product's rotation
      // to the bit, the place composed as ever.
      const __m128 a0 = _mm_loadu_ps(&above.m[0]), a1 = _mm_loadu_ps(&above.m[4]),
                   a2 = _mm_loadu_ps(&above.m[8]);
      _mm_storeu_ps(&world.m[0], a0);
      _mm_storeu_ps(&world.m[4], a1);
      _mm_storeu_ps(&world.m[8], a2);
      ComposeColumn<3>(a0, a1, a2, &above.m[12], place, &world.m[12]);
      rotation = NormalizedInLanes(_mm_loadu_ps(&parent_->worldRotation_.x));
    } else {
      local.c[3] = place;
      ComposeColumns(above, local, world);
      rotation = NormalizedProductInLanes(parent_->worldRotation_, localRotation_);
    }
  } else {
    local.c[3] = WithOne(Load3(localPosition_));
    for (int col = 0; col < 4; ++col) _mm_storeu_ps(&world.m[col * 4], local.c[col]);
    rotation = _mm_loadu_ps(&localRotation_.x);
  }
  dirty_ = false;
  // The rotation first (its bits, as SameBits compares them): it differs at most new poses (a
  // moved transform that keeps its world rotation is rare), which then need no look at the matrix.
  const __m128i same = _mm_cmpeq_epi32(_mm_castps_si128(rotation),
                                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(
                                           &worldRotation_.x)));
  if (_mm_movemask_epi8(same) == 0xffff && SameBits(world, localToWorld_)) return;
  localToWorld_ = world;
  _mm_storeu_ps(&worldRotation_.x, rotation);
#else
  Matrix4x4 world;
  Quaternion rotation;
  if (parent_) {
    parent_->UpdateWorld();
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    ComposeAffine(parent_->localToWorld_, local, world);
    rotation = (parent_->worldRotation_ * localRotation_).normalized();
  } else {
    world = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    rotation = localRotation_;
  }
  dirty_ = false;
  if (SameBits(rotation, worldRotation_) && SameBits(world, localToWorld_)) return;
  localToWorld_ = world;
  worldRotation_ = rotation;
#endif
  ++worldVersion_;
  inverseStale_ = true;
  scaleStale_ = true;
}

// A setter that finds the local values it would write already there changes nothing: the world
// values, the stamps and the changed list stay as they are.
void Transform::setLocalPosition(const Vector3& p) {
  if (SameBits(p, localPosition_)) return;
  localPosition_ = p;
  MarkDirty();
}
namespace {
// q.normalized(), in lanes where there are some.
Quaternion Normalized(const Quaternion& q) {
#if defined(__SSE2__)
  return NormalizedLanes(_mm_loadu_ps(&q.x));
#else
  return q.normalized();
#endif
}
}  // namespace

void Transform::setLocalRotation(const Quaternion& q) {
#if defined(__SSE2__)
  const __m128 n = NormalizedInLanes(_mm_loadu_ps(&q.x));
  if (SameLanes<true>(n, _mm_loadu_ps(&localRotation_.x))) return;
  _mm_storeu_ps(&localRotation_.x, n);
#else
  const Quaternion n = Normalized(q);
  if (SameBits(n, localRotation_)) return;
  localRotation_ = n;
#endif
  localAxesStale_ = true;
  MarkDirty();
}
void Transform::setLocalScale(const Vector3& s) {
  if (SameBits(s, localScale_)) return;
  localScale_ = s;
  localAxesStale_ = true;
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  const Quaternion n = Normalized(q);
  const bool turned = !SameBits(n, localRotation_);
  if (!turned && SameBits(p, localPosition_)) return;
  localPosition_ = p;
  localRotation_ = n;
  localAxesStale_ = localAxesStale_ || turned;
  MarkDirty();
}

void Transform::setPosition(const Vector3& p) {
  setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

#if defined(__SSE2__)
namespace {
// Transform::LocalRotationFor in lanes.
__m128 LocalRotationLanes(const Transform* parent, const Quaternion& q) {
  return parent ? NormalizedProductInLanes(InverseLanes(parent->rotation()), q)
                : NormalizedInLanes(_mm_loadu_ps(&q.x));
}
}  // namespace
#endif

Quaternion Transform::LocalRotationFor(const Quaternion& q) const {
#if defined(__SSE2__)
  Quaternion out;
  _mm_storeu_ps(&out.x, LocalRotationLanes(parent_, q));
  return out;
#else
  return parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).normalized() : q.normalized();
#endif
}

void Transform::setRotation(const Quaternion& q) {
#if defined(__SSE2__)
  const __m128 n = LocalRotationLanes(parent_, q);
  if (SameLanes<true>(n, _mm_loadu_ps(&localRotation_.x))) return;
  _mm_storeu_ps(&localRotation_.x, n);
#else
  const Quaternion n = LocalRotationFor(q);
  if (SameBits(n, localRotation_)) return;
  localRotation_ = n;
#endif
  localAxesStale_ = true;
  MarkDirty();
}

// setPosition then setRotation, marked once: the local rotation is made of the parent's world
// rotation, which marking this transform leaves as it is.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
#if defined(__SSE2__)
  // Both local values in lanes, compared and stored from there.
  const __m128 lp = parent_ ? PointLanes(parent_->worldToLocalMatrix(), p) : Load3(p);
  const __m128 lr = LocalRotationLanes(parent_, q);
  const bool turned = !SameLanes<true>(lr, _mm_loadu_ps(&localRotation_.x));
  if (!turned && SameLanes<false>(lp, Load3(localPosition_))) return;
  Store3(localPosition_, lp);
  _mm_storeu_ps(&localRotation_.x, lr);
#else
  const Vector3 lp = parent_ ? parent_->InverseTransformPoint(p) : p;
  const Quaternion lr = LocalRotationFor(q);
  const bool turned = !SameBits(lr, localRotation_);
  if (!turned && SameBits(lp, localPosition_)) return;
  localPosition_ = lp;
  localRotation_ = lr;
#endif
  localAxesStale_ = localAxesStale_ || turned;
  MarkDirty();
}

namespace {
// Whether two world poses have the same rotation and the same first three columns of the matrix,
// to the bit: all that the world scale is worked out of. The rotation first, which differs
// wherever the columns do at most poses.
bool SameRotationAndAxes(const Matrix4x4& m, const Quaternion& r, const Matrix4x4& n,
                         const Quaternion& s) {
#if defined(__SSE2__)
  const auto bits = [](const float* f) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(f));
  };
  if (_mm_movemask_epi8(_mm_cmpeq_epi32(bits(&r.x), bits(&s.x))) != 0xffff) return false;
  const __m128i same = _mm_and_si128(
      _mm_and_si128(_mm_cmpeq_epi32(bits(&m.m[0]), bits(&n.m[0])),
                    _mm_cmpeq_epi32(bits(&m.m[4]), bits(&n.m[4]))),
      _mm_cmpeq_epi32(bits(&m.m[8]), bits(&n.m[8])));
  return _mm_movemask_epi8(same) == 0xffff;
#else
  return SameBits(r, s) && std::memcmp(m.m, n.m, 12 * sizeof(float)) == 0;
#endif
}
}  // namespace

// The scale seen along the object's own axes: each axis of the matrix turned back by the inverse
// world rotation, of which one part is kept. It is made of the world rotation and the matrix's
// first three columns alone, so a transform whose world values hold the very bits of its
// parent's there (one at its parent's place, or moved from it, without a turn or a scale of its
// own: most collider transforms below a bone) has its parent's scale, which is worked out for
// both once. The parent's world values are current: this transform's are, and it is clean only
// below a clean parent.
void Transform::UpdateScale() const {
  if (parent_ && SameRotationAndAxes(localToWorld_, worldRotation_, parent_->localToWorld_,
                                     parent_->worldRotation_)) {
    if (parent_->scaleStale_) parent_->UpdateScale();
    lossyScale_ = parent_->lossyScale_;
    scaleStale_ = false;
    return;
  }
#if defined(__SSE2__)
  const Quaternion inv = InverseLanes(worldRotation_);
  // Axis k of the matrix is column k times 1 plus the other two columns times 0, summed in the
  // columns' order (c0 * 1 is c0 to the bit), all three rows at once (MultiplyVector of the unit
  // vectors). Of each axis turned by the inverse rotation (Quaternion * Vector3) only its own part
  // k is kept, so lane k works out that part alone: with v the axis and parts counted from k
  // around (v0 its part k, v1 the next, v2 the one after), t = 2 * Cross(q, v) and the part kept
  // v0 + w * t0 + (q1 * t2 - q2 * t1), each operation the scalar form's on the same operands.
  const float* m = localToWorld_.m;
  const __m128 c0 = _mm_loadu_ps(&m[0]), c1 = _mm_loadu_ps(&m[4]), c2 = _mm_loadu_ps(&m[8]);
  const __m128 zero = _mm_setzero_ps();
  const __m128 z0 = _mm_mul_ps(c0, zero), z1 = _mm_mul_ps(c1, zero), z2 = _mm_mul_ps(c2, zero);
  const __m128 a0 = _mm_add_ps(_mm_add_ps(c0, z1), z2);
  const __m128 a1 = _mm_add_ps(_mm_add_ps(z0, c1), z2);
  const __m128 a2 = _mm_add_ps(_mm_add_ps(z0, z1), c2);
  // Lane k: part (k + i) % 3 of axis k, for v_i; the first shuffle takes the parts of axes 0
  // and 1, the second adds that of axis 2.
  const __m128 v0 = _mm_shuffle_ps(_mm_shuffle_ps(a0, a1, _MM_SHUFFLE(1, 1, 0, 0)), a2,
                                   _MM_SHUFFLE(3, 2, 2, 0));
  const __m128 v1 = _mm_shuffle_ps(_mm_shuffle_ps(a0, a1, _MM_SHUFFLE(2, 2, 1, 1)), a2,
                                   _MM_SHUFFLE(3, 0, 2, 0));
  const __m128 v2 = _mm_shuffle_ps(_mm_shuffle_ps(a0, a1, _MM_SHUFFLE(0, 0, 2, 2)), a2,
                                   _MM_SHUFFLE(3, 1, 2, 0));
  const __m128 q = _mm_loadu_ps(&inv.x);  // x y z w
  const __m128 q0 = q, q1 = Lanes<1, 2, 0>(q), q2 = Lanes<2, 0, 1>(q);
  const __m128 qw = Lanes<3, 3, 3, 3>(q), two = _mm_set1_ps(2.0f);
  const auto cross = [&](__m128 qa, __m128 va, __m128 qb, __m128 vb) {
    return _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(qa, va), _mm_mul_ps(qb, vb)), two);
  };
  const __m128 t0 = cross(q1, v2, q2, v1), t1 = cross(q2, v0, q0, v2), t2 = cross(q0, v1, q1, v0);
  const __m128 kept = _mm_add_ps(_mm_add_ps(v0, _mm_mul_ps(t0, qw)),
                                 _mm_sub_ps(_mm_mul_ps(q1, t2), _mm_mul_ps(q2, t1)));
  alignas(16) float parts[4];
  _mm_store_ps(parts, kept);
  lossyScale_ = Vector3(parts[0], parts[1], parts[2]);
#else
  const Quaternion inv = Quaternion::Inverse(worldRotation_);
  const Vector3 x = inv * localToWorld_.MultiplyVector(Vector3::right());
  const Vector3 y = inv * localToWorld_.MultiplyVector(Vector3::up());
  const Vector3 z = inv * localToWorld_.MultiplyVector(Vector3::forward());
  lossyScale_ = Vector3(x.x, y.y, z.z);
#endif
  scaleStale_ = false;
}

const Matrix4x4& Transform::worldToLocalMatrix() const {
  UpdateWorld();
  if (inverseStale_) {
    worldToLocal_ = localToWorld_.inverse();
    inverseStale_ = false;
  }
  return worldToLocal_;
}

namespace {
// Matrix4x4::MultiplyPoint3x4 three rows at a time, without its call: each lane the row's
// products summed in their order and then the place added (the same floats).
Vector3 PointThrough(const Matrix4x4& m, const Vector3& p) {
#if defined(__SSE2__)
  alignas(16) float r[4];
  _mm_store_ps(r, PointLanes(m, p));
  return {r[0], r[1], r[2]};
#else
  return m.MultiplyPoint3x4(p);
#endif
}
}  // namespace

Vector3 Transform::TransformPoint(const Vector3& p) const {
  return PointThrough(localToWorldMatrix(), p);
}
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return PointThrough(worldToLocalMatrix(), p);
}
Vector3 Transform::TransformDirection(const Vector3& d) const { return rotation() * d; }
Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
  return Quaternion::Inverse(rotation()) * d;
}
Vector3 Transform::TransformVector(const Vector3& v) const {
  return localToWorldMatrix().MultiplyVector(v);
}
Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return worldToLocalMatrix().MultiplyVector(v);
}

void Transform::Translate(const Vector3& delta, Space relativeTo) {
  if (relativeTo == Space::World)
    setPosition(position() + delta);
  else
    setPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  Quaternion q = Quaternion::Euler(eulers);
  if (relativeTo == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float degrees, Space relativeTo) {
  if (relativeTo == Space::Self)
    setLocalRotation(localRotation_ * Quaternion::AngleAxis(degrees, axis));
  else
    setRotation(Quaternion::AngleAxis(degrees, axis) * rotation());
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // The world rotation does not depend on the position: it is read before the move, so that the
  // world pose is not worked out again in between (nor the subtree marked a second time).
  const Quaternion turned = q * rotation();
  setPosition(point + q * (position() - point));
  setRotation(turned);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
  Vector3 dir = target - position();
  if (dir.sqrMagnitude() < 1e-12f) return;
  setRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::LookAt(const Transform& target, const Vector3& worldUp) {
  LookAt(target.position(), worldUp);
}

bool Transform::SetParent(Transform* newParent, bool keepWorldPose) {
  if (newParent == parent_) return true;
  GameObject* go = gameObject();
  if (newParent && newParent->IsChildOf(this)) {
    Debug::LogError("Cannot make '" + newParent->gameObject()->name() + "' the parent of '" +
                    go->name() + "': it is one of its descendants.");
    return false;
  }
  if (newParent && newParent->gameObject()->isPrototype() != go->isPrototype()) {
    Debug::LogError("Cannot parent '" + go->name() + "' across a template and a scene.");
    return false;
  }
  Vector3 worldPos;
  Quaternion worldRot;
  Vector3 worldScale;
  if (keepWorldPose) {
    worldPos = position();
    worldRot = rotation();
    worldScale = lossyScale();
  }
  World* w = World::Exists() ? &World::Get() : nullptr;
  Scene* scene = go->scene();
  ++g_parentChangeCount;
  ++hierarchyChanges_;
  if (g_reparentTrackers > 0 && reparentedAt_ < 0) {
    reparentedAt_ = static_cast<int32_t>(reparented_.size());
    reparented_.push_back(this);
  }
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  } else if (w) {
    w->DetachRoot(go);
  }
  parent_ = newParent;
  if (newParent) {
    newParent->children_.push_back(this);
    if (w) w->SetScene(go, newParent->gameObject()->scene());
  } else if (w && !go->isPrototype()) {
    w->AttachRoot(go, scene ? scene : w->activeScene());
  }
  if (keepWorldPose) {
    if (newParent) {
      localPosition_ = newParent->InverseTransformPoint(worldPos);
      localRotation_ = (Quaternion::Inverse(newParent->rotation()) * worldRot).normalized();
      Vector3 ps = newParent->lossyScale();
      auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
      localScale_ = Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y),
                            div(worldScale.z, ps.z));
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
    localAxesStale_ = true;
  }
  MarkDirty();
  OnTransformParentChanged();
  if (w) w->RefreshActive(go);
  return true;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<size_t>(index)];
}

namespace {
const std::vector<Transform*>* SiblingsOf(const Transform* t) {
  if (t->parent()) return &t->parent()->children();
  return nullptr;
}
}  // namespace

int Transform::GetSiblingIndex() const {
  if (const auto* sib = SiblingsOf(this)) {
    auto it = std::find(sib->begin(), sib->end(), this);
    return static_cast<int>(it - sib->begin());
  }
  if (Scene* s = gameObject()->scene()) {
    const auto& roots = s->roots();
    auto it = std::find(roots.begin(), roots.end(), gameObject());
    return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  if (parent_) {
    ++hierarchyChanges_;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, this);
  } else if (World::Exists() && gameObject()->scene()) {
    World& w = World::Get();
    Scene* s = gameObject()->scene();
    w.DetachRoot(gameObject());
    w.AttachRoot(gameObject(), s, index);
  }
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* c : cur->children_)
      if (c->gameObject()->name() == part) {
        next = c;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

void Transform::DetachChildren() {
  while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

std::string Transform::path() const {
  std::string out = gameObject()->name();
  for (const Transform* t = parent_; t; t = t->parent_) out = t->gameObject()->name() + "/" + out;
  return out;
}

void Transform::describe(TypeBuilder<Transform>& t) { t.base<Component>(); }
ENGINE_TYPE(Transform);

}  // namespace engine
