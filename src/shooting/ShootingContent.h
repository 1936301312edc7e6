#pragma once
// ShootingContent: the authored values of the ball set, the launcher, its turn timer and the
// automatic-shooting controls (assets/shooting/shooting.json, made by tools/make_shooting_content.py).
// The defaults here are the shipped values, so a missing or damaged file still plays: Load logs every
// value it cannot use ("SHOOTING CONTENT: ...") and keeps the default for it.
#include <array>
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace inward {

struct ShootingContent {
  // Balls.
  int pool = 200;
  float radial = 0.075f;
  Vector3 spawnPosition{};
  int waitFrame = 0;
  float ballSpeed = 1.8f;
  float speedPlus = 0.3f;
  float randomColorsLow = 0.475f;
  float randomColorsHigh = 0.575f;
  float ballSpriteSize = 1;
  int ballOrder = 6;
  float ballWallThickness = 0.4f;

  // Launcher.
  std::vector<float> speedFor5{0.12f, 0.1f, 0.09f, 0.08f, 0.07f, 0.062f, 0.055f, 0.045f};
  float disabledTransparency = 0.5f;
  bool fixBug = true;
  float bodyRadius = 0.17f;
  Color bodyColor{0.85f, 0.85f, 0.85f, 1};
  float arrowOffset = 0.62f;
  Vector2 arrowSize{0.24f, 0.62f};
  float centreRadius = 0.12f;
  std::vector<std::string> timerSprites{"shooting/timer-0.png", "shooting/timer-1.png", "shooting/timer-2.png",
                                        "shooting/timer-3.png", "shooting/timer-4.png"};
  std::vector<Color> timerColors{{0.42f, 0.86f, 0.56f, 0.9f}, {0.72f, 0.88f, 0.42f, 0.9f}, {0.98f, 0.78f, 0.3f, 0.9f},
                                 {0.98f, 0.44f, 0.26f, 0.92f}, {0.86f, 0.16f, 0.18f, 0.75f}};
  float timerSize = 0.74f;

  // Automatic shooting.
  Vector2 autoLabelOffset{0, -0.42f};
  float autoLabelSize = 0.2f;
  float autoRingSize = 0.5f;
  Color autoRingColor{0.4f, 0.8f, 1, 0.55f};
  Vector2 sliderSize{0.9f, 0.06f};
  Vector2 sliderOffset{0, -0.6f};
  Color sliderColor{0.4f, 0.8f, 1, 0.85f};
  Vector2 autoButtonSize{1.2f, 0.42f};
  Vector2 autoButtonOffset{-0.2f, 0.2f};  // from the screen's lower-right corner

  static ShootingContent LoadShipped();
  // Reads `path`; whatever it lacks or holds wrongly keeps its default (logged).
  static ShootingContent Load(const std::string& path);
};

}  // namespace inward
