#pragma once
// AnimateBackground: a two-colour gradient background whose palettes drift. It picks an angle, two
// colours of `possibleColors` and two speeds at random when enabled, then scrolls the material's
// palette offsets one step every `skipFrames` fixed steps. The animated-background option switches
// it off (Activation). The level generator and the pause turn it off and on.
//
//   auto* bg = object->AddComponent<AnimateBackground>();   // on an object with a UiImage or a
//   bg->mat = std::make_shared<Material>();                 // SpriteRenderer: it gets `mat`
//   bg->mat->shader = MaterialShader::Gradient;
//   bg->possibleColors = {...};
//
// `rotationRandom` and `possibleRotations` are kept for the scenes that author them; nothing reads
// them.
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"

namespace inward {

class AnimateBackground : public Component {
public:
  bool goingOutwards = false;
  std::vector<Color> possibleColors;
  Color color1 = Color::White(), color2 = Color::White();
  float speedA = 0, speedB = 0;
  std::pair<float, float> speedARandom{0.5f, 1.5f}, speedBRandom{0.5f, 1.5f};
  bool isMesh = false;
  int skipFrames = 5;
  MaterialPtr mat;
  float valueA = 0, valueB = 0;
  bool rotationRandom = false;
  std::vector<float> possibleRotations;

  // Shows the object only when `value` and the animated-background option is on; enables the
  // component exactly when the option is on.
  void Activation(bool value);
  // Every animated background of the scene, inactive ones included, given Activation(value).
  static void ActivationAll(bool value);

  // Angle, colours, speeds and skipFrames drawn anew (the engine's uniform draws).
  void Randomise();
  // One step of the palette offsets.
  void StepOffsets();
  bool Animating() const { return routine.IsRunning(); }

protected:
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

private:
  Routine Animate();
  void SetColors();
  RoutineHandle routine;
};

}  // namespace inward
