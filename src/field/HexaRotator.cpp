/*
 * One sign drawn at start fixes the spin; each update adds it, whatever the frame time.
 */
#include "field/HexaRotator.h"

#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace inward {

void HexaRotator::Start() { directionValue = Random::Range(0, 2) == 1 ? 1.f : -1.f; }

void HexaRotator::Update() { transform->SetLocalRotation(transform->LocalRotation() + directionValue); }

}  // namespace inward
