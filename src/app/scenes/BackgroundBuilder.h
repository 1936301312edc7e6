#pragma once
// BackgroundBuilder: the game scene's animated background: a full-view gradient (AnimateBackground
// over a Gradient material) drawn over the board's veiled hexagon grid and under everything else,
// and a ParticlesBackground of four slow, faint particle systems around the board. Colours, speeds
// and particles are authored in assets/effects/background.json.
#include <utility>
#include <vector>

#include "field/BoardContent.h"
#include "platform/math/Math.h"
#include "platform/render/ParticleSystem.h"

namespace inward {

class AnimateBackground;
class GameObject;
class ParticlesBackground;
class Scene;
class SpriteRenderer;

class BackgroundBuilder {
public:
  struct Content {
    std::vector<Color> possibleColors;
    std::pair<float, float> speedARandom{0.5f, 1.1f}, speedBRandom{0.3f, 0.8f};
    bool goingOutwards = false;
    float opacity = 0.8f;  // of the gradient over the veiled grid
    float waiting = 5;
    int ranMin = 15, ranMax = 40;
    std::vector<ParticleEffect> particles;  // the ParticlesBackground's systems, in order

    // assets/effects/background.json; a missing or broken file (logged) gives a plain navy
    // gradient and no particles.
    static Content LoadShipped();
    static Content Load(const std::string& path);
  };

  struct Pieces {
    GameObject* root = nullptr;
    AnimateBackground* background = nullptr;  // on the "AnimatedBackground" object
    SpriteRenderer* gradient = nullptr;
    ParticlesBackground* particles = nullptr;
  };

  // Under `parent`, sized to the board content's camera view (with room for the camera shake).
  // Build it after BoardBuilder::BuildBackground: it draws at the veil's sorting order, over it.
  static Pieces Build(Scene& scene, GameObject* parent, const BoardContent& board, const Content& content);
};

}  // namespace inward
