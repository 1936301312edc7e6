/*
 * Three separate draws at start form a constant Euler step, which each fixed step adds to the
 * local angles.
 */
#include "field/HexagonRotateAnim.h"

#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace inward {

void HexagonRotateAnim::Start() { value = {Random::Range(r, r2), Random::Range(r, r2), Random::Range(r, r2)}; }

void HexagonRotateAnim::FixedUpdate() { transform->SetLocalEulerAngles(transform->LocalEulerAngles() + value); }

}  // namespace inward
