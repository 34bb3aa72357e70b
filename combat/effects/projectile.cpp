#include "combat/effects/projectile.h"

#include "core/cards/data_weapon.h"
#include "core/game_object_pool.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/registry/type_builder.h"

void Projectile::Shoot(const engine::Vector3& _from, const engine::Vector3& direction,
                       const engine::Vector3& muzzlePosition,
                       const engine::Vector3& /*lastmuzzlePosition*/,
                       const engine::RaycastHit& target, const WeaponParams& wparams,
                       const ProjectileParams& /*pparams*/) {
  from_ = _from;
  target_ = target;
  cadency_ = wparams.Cadency();
  transform()->setPosition(muzzlePosition);
  if (direction.sqrMagnitude() > 0)
    transform()->setRotation(engine::Quaternion::LookRotation(direction));
  gameObject()->SetActive(true);
}

void Projectile::describe(engine::TypeBuilder<Projectile>& t) {
  t.field("IgnoreTimeScale", &Projectile::IgnoreTimeScale);
}
ENGINE_TYPE(Projectile);
