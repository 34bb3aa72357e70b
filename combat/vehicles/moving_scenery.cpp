/*
 * Three separate behaviours move scene objects by writing their transforms directly. AvanceForward
 * parents its road segments and a laying point to one holder, so sliding the holder carries the
 * whole road, while a timed check moves passed segments to the laying point. TrainSystem keeps a
 * departure point and a progress value for each car, blends position and angles between
 * neighbouring points, and sends finished cars back to the first point. CreatePath lets a walker
 * chase a marker that hops on whenever it is caught. In each, Start prepares the state that the
 * later updates rely on.
 */
#include "combat/vehicles/moving_scenery.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/log/debug.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/physics/physics.h"
#include "engine/registry/type_builder.h"

using engine::Quaternion;
using engine::Vector3;

// --- AvanceForward ---

void AvanceForward::Start() {
  engine::GameObject* holderGo = engine::GameObject::Create("AvanceForwardHolder");
  holderGo->transform()->setPosition(transform()->position() + desviacion_spawn);
  holder_ = holderGo->transform();
  engine::GameObject* spawn = engine::GameObject::Create("lastspawn");
  // As a child of the holder the laying point moves with the road, so steps along its local z stay
  // in line with the segments already laid.
  spawn->transform()->SetParent(holder_.get(), false);
  spawn->transform()->setLocalPosition(Vector3::zero());
  lastspawn = spawn->transform();
  for (const auto& ref : segmentos)
    if (engine::Transform* s = ref.get()) {
      s->SetParent(holder_.get(), false);
      s->setLocalPosition(Vector3::zero());
      s->gameObject()->SetActive(true);
    }
  auto forward = [this] {
    Vector3 p = lastspawn->localPosition();
    p.z += distancia_entre_segmentos;
    lastspawn->setLocalPosition(p);
  };
  Vector3 start = lastspawn->localPosition();
  // The road begins seven lengths out: at the default length of 40 the first segment goes to local
  // z 280, the next to 320.
  start.z += 7 * distancia_entre_segmentos;
  lastspawn->setLocalPosition(start);
  // The last segment is not laid here and stays at the holder's origin, where the loop above put
  // it. Writing i + 1 < size() also keeps an empty list from wrapping the unsigned bound.
  for (size_t i = 0; i + 1 < segmentos.size(); ++i) {
    engine::Transform* s = segmentos[i].get();
    if (!s) continue;
    s->setLocalPosition(lastspawn->localPosition());
    s->setLocalRotation(s->localRotation() * lastspawn->localRotation());
    forward();
    RecordPosition();
  }
  // Both names must match the method names registered in describe.
  InvokeRepeating("CheckRoad", 0, 0.5f);
  InvokeRepeating("RecordPosition", 0, 0.1f);
}

void AvanceForward::LateUpdate() {
  engine::Transform* spawn = lastspawn.get();
  engine::Transform* h = holder_.get();
  if (!spawn || !h) return;
  Vector3 p = spawn->localPosition();
  // The sine takes about 12.6 s for a full swing, so the laying point drifts to one side and back.
  // Segments already laid keep their place; later ones take over the new x, which makes the road
  // wind.
  p.x += 0.1f * std::sin(0.5f * engine::Time::time());
  spawn->setLocalPosition(p);
  // direction is not normalised, so its length scales the speed too.
  h->setPosition(h->position() + direction * speed * engine::Time::deltaTime());
}

// Keeps the newest 151 positions; at one every 0.1 s they span 15 s. Old entries leave at the back
// before the new one enters at the front, so the size never passes the limit.
void AvanceForward::RecordPosition() {
  const engine::Transform* spawn = lastspawn.get();
  if (!spawn) return;
  while (lastPositionsSpawn.size() >= kMaxPositions) lastPositionsSpawn.pop_back();
  lastPositionsSpawn.insert(lastPositionsSpawn.begin(), spawn->position());
}

void AvanceForward::CheckRoad() {
  engine::Transform* spawn = lastspawn.get();
  if (!spawn) return;
  const float here = transform()->position().z;
  // Lays only while the laying point is nearer than the margin: with 500 and this object at z 0, a
  // point at 440 gets a segment and one at 520 waits.
  if (!(here + margendistancia > spawn->position().z)) return;
  std::vector<engine::Transform*> behind;
  // Only segments more than 20 units behind this object may move, so the piece underneath it stays
  // put.
  for (const auto& ref : segmentos)
    if (engine::Transform* s = ref.get(); s && s->position().z < here - 20) behind.push_back(s);
  if (behind.empty()) return;
  // One random segment moves per call. With a call every 0.5 s and a length of 40, the road can
  // grow by 80 units a second at most.
  engine::Transform* s =
      behind[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(behind.size())))];
  // The segment takes the current point before the point steps on, so the next one lands exactly
  // one length further.
  s->setLocalPosition(spawn->localPosition());
  Vector3 p = spawn->localPosition();
  p.z += distancia_entre_segmentos;
  spawn->setLocalPosition(p);
  s->setLocalRotation(Quaternion::Euler(270, 90, 0));
}

void AvanceForward::describe(engine::TypeBuilder<AvanceForward>& t) {
  using A = AvanceForward;
  t.field("speed", &A::speed)
      .field("direction", &A::direction)
      .field("desviacion_spawn", &A::desviacion_spawn)
      .field("distancia_entre_segmentos", &A::distancia_entre_segmentos)
      .field("segmentos", &A::segmentos)
      .field("margendistancia", &A::margendistancia)
      .method("CheckRoad", &A::CheckRoad)
      .method("RecordPosition", &A::RecordPosition);
}
ENGINE_TYPE(AvanceForward);

// --- TrainSystem ---

void TrainSystem::Start() {
  const int points = static_cast<int>(balls.size());
  // Update does nothing unless these per-car lists match segmentos in size, so they are sized even
  // when there are no points.
  ball_assigned.assign(segmentos.size(), 0);
  porcentage.assign(segmentos.size(), 0);
  id_segmentos_out.clear();
  if (points == 0) return;
  for (size_t j = 0; j < segmentos.size(); ++j) {
    engine::Transform* car = segmentos[j].get();
    // Cars start two points apart. With 7 points, cars 0 to 3 take points 0, 2, 4 and 6, while car
    // 4 would need point 8 and waits in the out list.
    const int at = 2 * static_cast<int>(j);
    if (at < points) {
      ball_assigned[j] = at;
      if (car) car->setPosition(balls[static_cast<size_t>(at)]->position());
    } else {
      ball_assigned[j] = points;
      id_segmentos_out.push_back(static_cast<int>(j));
      if (car) car->setPosition(balls.back()->position());
    }
  }
}

bool TrainSystem::IsOut(int car) const {
  return std::find(id_segmentos_out.begin(), id_segmentos_out.end(), car) != id_segmentos_out.end();
}

namespace {
// An angle taken into [0, 360).
float Wrap360(float a) {
  // fmod keeps the sign of its first argument: -30 stays -30 here and becomes 330 below.
  a = std::fmod(a, 360.0f);
  return a < 0 ? a + 360 : a;
}
}  // namespace

engine::Vector3 TrainSystem::PointAngles(size_t point, const engine::Transform& t) {
  if (pointAngles_.size() != balls.size()) pointAngles_.assign(balls.size(), KeptAngles{});
  KeptAngles& k = pointAngles_[point];
  const engine::Quaternion r = t.rotation();
  // The rotation is compared bit by bit; a difference in representation alone costs just one more
  // conversion.
  if (!k.known || std::memcmp(&r, &k.rotation, sizeof r) != 0) {
    k.known = true;
    k.rotation = r;
    const Vector3 e = r.eulerAngles();
    k.angles = Vector3(Wrap360(e.x), Wrap360(e.y), 0);
  }
  return k.angles;
}

void TrainSystem::Update() {
  const int points = static_cast<int>(balls.size());
  if (points == 0 || ball_assigned.size() != segmentos.size()) return;
  const float dt = engine::Time::deltaTime();
  for (size_t j = 0; j < segmentos.size(); ++j) {
    const int car = static_cast<int>(j);
    if (IsOut(car)) continue;
    // Progress is a share of the gap, not a distance: at speedForce 1 a car needs about a second
    // per gap, however wide, and so runs faster over wide ones.
    porcentage[j] += dt * speedForce;
    if (porcentage[j] >= 0.99f) {
      if (ball_assigned[j] < points - 1) {
        porcentage[j] = 0;
        ball_assigned[j] += 1;
      } else {
        // A car at the last point stands there until its progress fills once more, and only then
        // counts as out.
        id_segmentos_out.push_back(car);
      }
    }
    engine::Transform* t = segmentos[j].get();
    if (!t || ball_assigned[j] >= points - 1) continue;
    const engine::Transform* from = balls[static_cast<size_t>(ball_assigned[j])].get();
    const engine::Transform* to = balls[static_cast<size_t>(ball_assigned[j]) + 1].get();
    if (!from || !to) continue;
    const float p = porcentage[j];
    t->setPosition(to->position() * p + from->position() * (1 - p));
    // Turn the short way round: headings on either side of 0 meet through 0, not 180.
    const size_t at = static_cast<size_t>(ball_assigned[j]);
    // a belongs to the point ahead and b to the point left behind. Going from yaw 350 to 10, b.y
    // becomes -10, so the halfway heading is 0.
    Vector3 a = PointAngles(at + 1, *to), b = PointAngles(at, *from);
    if (a.y < 180 && b.y > 180) b.y -= 360;
    if (a.y > 180 && b.y < 180) a.y -= 360;
    if (a.x < 180 && b.x > 180) b.x -= 360;
    if (a.x > 180 && b.x < 180) a.x -= 360;
    t->setEulerAngles(a * p + b * (1 - p));
  }
  if (id_segmentos_out.empty()) return;
  // A car re-enters only when no car is still short of point 2. The one just sent back has point 0
  // and so holds up the next, which keeps the cars spaced.
  for (int at : ball_assigned)
    if (at < 2) return;
  const size_t pick =
      static_cast<size_t>(engine::Random::Range(0, static_cast<int>(id_segmentos_out.size())));
  // The car number is read before the erase, which shifts the entries behind it.
  const int car = id_segmentos_out[pick];
  id_segmentos_out.erase(id_segmentos_out.begin() + static_cast<std::ptrdiff_t>(pick));
  ball_assigned[static_cast<size_t>(car)] = 0;
  porcentage[static_cast<size_t>(car)] = 0;
  if (engine::Transform* t = segmentos[static_cast<size_t>(car)].get())
    t->setPosition(balls.front()->position());
}

void TrainSystem::describe(engine::TypeBuilder<TrainSystem>& t) {
  t.field("segmentos", &TrainSystem::segmentos)
      .field("balls", &TrainSystem::balls)
      .field("speedForce", &TrainSystem::speedForce);
}
ENGINE_TYPE(TrainSystem);

// --- CreatePath ---

void CreatePath::Start() {
  // The marker starts at the walker's position, so the first Update already finds it reached and
  // hops.
  engine::GameObject* m = engine::GameObject::Create("CreatePathMarker");
  if (const engine::Transform* walker = tr.get()) m->transform()->setPosition(walker->position());
  marker_ = m->transform();
}

void CreatePath::Update() {
  engine::Transform* walker = tr.get();
  engine::Transform* m = marker_.get();
  if (!walker || !m) return;
  // The walker covers a share of the remaining way: a tenth in a 0.02 s frame. The clamp stops
  // frames longer than 0.2 s from overshooting. As the approach slows near the marker, 0.1 units
  // counts as arrival.
  walker->setPosition(Vector3::Lerp(walker->position(), m->position(),
                                    std::clamp(5 * engine::Time::deltaTime(), 0.0f, 1.0f)));
  if (Vector3::Distance(walker->position(), m->position()) < 0.1f) Hop();
}

void CreatePath::Hop() {
  engine::Transform* m = marker_.get();
  const engine::Transform* goal = Target.get();
  if (!m || !goal) return;
  m->LookAt(*goal);
  const Vector3 f = m->forward(), r = m->right(), u = m->up();
  // Straight ahead is tried first, then left, then right. Each probe slants down by one up vector,
  // and a hit on hitLayers along that slant rules the way out.
  const Vector3 probes[] = {f * 1.5f - u, f - r * 2.5f - u, f + r * 2.5f - u};
  for (const Vector3& probe : probes) {
    if (engine::Physics::Raycast(m->position(), probe, 1000, hitLayers)) continue;
    // Adding u cancels the probe's downward part, so the hop stays level with the marker's own
    // axes: 1.5 forward, or 1 forward and 2.5 sideways.
    m->setPosition(m->position() + probe + u);
    return;
  }
  // With every way blocked the marker stays put, and Update tries again on its next call while the
  // walker is still near.
  engine::Debug::Log(kNoWay);
}

void CreatePath::describe(engine::TypeBuilder<CreatePath>& t) {
  t.field("tr", &CreatePath::tr)
      .field("Target", &CreatePath::Target)
      .field("hitLayers", &CreatePath::hitLayers)
      .method("Hop", &CreatePath::Hop);
}
ENGINE_TYPE(CreatePath);
