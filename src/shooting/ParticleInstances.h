#pragma once
// ParticleInstances: one effect of the particle player: the effect object that is its first copy
// (and the source of the others), how many copies to keep and which one plays next.
#include <string>

namespace inward {

class GameObject;

struct ParticleInstances {
  std::string name;
  GameObject* prefab = nullptr;
  int instances = 1;
  int current = 0;
};

}  // namespace inward
