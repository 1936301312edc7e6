/*
 * Silences the background particle systems at start, then runs an endless routine that plays one
 * choice, waits and repeats. Step counts the plays in `actual` and draws a new choice when that
 * meets `target`; both default to 0, so the first play already draws.
 */
#include "effects/ParticlesBackground.h"

#include "effects/DecorRandom.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/ParticleSystem.h"

namespace inward {

void ParticlesBackground::Start() {
  for (const Ref<ParticleSystem>& p : particles) {
    if (p) p->Stop();
  }
  StartRoutine(Loop());
}

Routine ParticlesBackground::Loop() {
  for (;;) {
    Step();
    co_await WaitSeconds(waiting);
  }
}

void ParticlesBackground::Step() {
  if (actual == target) {
    target = DecorRandom::Current().Range(ranMin, ranMax);
    actual = 0;
    // Two or more values to draw from (0 .. count + 1), so a different one always comes.
    const int previous = selected;
    const int count = static_cast<int>(particles.size());
    do {
      // With four systems the draw gives 0 to 5, which takes in both paired choices.
      selected = DecorRandom::Current().Range(0, count + 2);
    } while (selected == previous);
  }
  switch (selected) {
    case 4:
      PlayIndex(0);
      PlayIndex(1);
      break;
    case 5:
      PlayIndex(2);
      PlayIndex(3);
      break;
    default: PlayIndex(selected); break;
  }
  ++actual;
}

void ParticlesBackground::PlayIndex(int index) {
  if (index < 0 || index >= static_cast<int>(particles.size())) return;  // fewer systems than choices
  if (ParticleSystem* p = particles[static_cast<std::size_t>(index)].Get()) p->Play();
}

}  // namespace inward
