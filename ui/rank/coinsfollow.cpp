/*
 * Builds its coins once in Start, then in Update works out each launched coin's place and
 * visibility afresh from the elapsed time. A coin carries no state of its own: its index in coins_
 * fixes its departure, so the order of that list must not change.
 */
#include "ui/rank/coinsfollow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"

using engine::Vector3;

void coinsfollow::Start() {
  engine::GameObject* coin = coinprefab.get();
  if (!coin) return;
  engine::Transform* parent = coin->transform()->parent();
  for (int i = 0; i < countercoins; ++i) {
    engine::GameObject* copy = engine::Instantiate(coin, parent);
    // Hidden first, so that no copy shows before Update gives it a place on the path.
    copy->SetActive(false);
    copy->transform()->SetPositionAndRotation(initial_point, engine::Quaternion::identity());
    copy->transform()->setLocalScale(coin->transform()->localScale());
    coins_.push_back(copy);
  }
  coin->SetActive(false);
}

void coinsfollow::Update() {
  actualtime += engine::Time::deltaTime();
  const int total = static_cast<int>(coins_.size());
  // Coin i leaves at initialdelay + i * delaybetweencoins. With delays 1 and 0.25, at 1.3 s this
  // is ceil(1.2) = 2: coins 0 and 1 are out. Before the initial delay the value is negative or
  // zero and clamps to none.
  const float leaving = delaybetweencoins > 0
                            ? std::ceil((actualtime - initialdelay) / delaybetweencoins)
                            : static_cast<float>(total);
  const int n = static_cast<int>(std::clamp(leaving, 0.0f, static_cast<float>(total)));
  for (int i = 0; i < n; ++i) {
    engine::GameObject* coin = coins_[i].get();
    if (!coin) continue;
    // A zero duration gives 2, past the end, which avoids the division and keeps the coin hidden.
    const float t =
        timeduration > 0 ? (actualtime - initialdelay - i * delaybetweencoins) / timeduration : 2;
    // Both halves meet at target_point when t is 0.5, so the turn has no jump; t = 0.75 is halfway
    // from there to lose_point.
    Vector3 at;
    if (!islose)
      at = Vector3::Lerp(initial_point, target_point, t);
    else if (t <= 0.5f)
      at = Vector3::Lerp(initial_point, target_point, 2 * t);
    else
      at = Vector3::Lerp(target_point, lose_point, 2 * (t - 0.5f));
    coin->transform()->setPosition(at);
    coin->SetActive(t <= 1);
  }
}

void coinsfollow::describe(engine::TypeBuilder<coinsfollow>& t) {
  using C = coinsfollow;
  t.field("coinprefab", &C::coinprefab)
      .field("countercoins", &C::countercoins)
      .field("initialdelay", &C::initialdelay)
      .field("timeduration", &C::timeduration)
      .field("delaybetweencoins", &C::delaybetweencoins)
      .field("initial_point", &C::initial_point)
      .field("target_point", &C::target_point)
      .field("islose", &C::islose)
      .field("lose_point", &C::lose_point);
}
ENGINE_TYPE(coinsfollow);
