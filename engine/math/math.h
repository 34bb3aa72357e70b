#pragma once
// All math types.

#include "engine/math/bounds.h"
#include "engine/math/color.h"
#include "engine/math/curve.h"
#include "engine/math/layer_mask.h"
#include "engine/math/mathf.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "engine/math/ray.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
