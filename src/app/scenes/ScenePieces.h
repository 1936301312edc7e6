#pragma once
// The small pieces every scene builder uses: draw order, sprites and texts added to an object.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/WorldText.h"

namespace inward::scenes {

// Draw order, back to front.
constexpr int backgroundOrder = -20;
constexpr int wallOrder = 0;
constexpr int cellOrder = 2;
constexpr int numberOrder = 3;
constexpr int warningOrder = 4;
constexpr int hudOrder = 10;

constexpr Color numberColor{0.96f, 0.96f, 0.96f, 1};

SpriteRenderer* AddSprite(GameObject& o, Sprite sprite, Vector2 size, Color color, int order);
// A child named `name` at `at` with a world text of the given size (light, for dark backgrounds).
WorldText* AddText(GameObject& parent, const std::string& name, Vector3 at, float fontSize, int order);
// A ring whose stroke is `thickness` of its radius.
Sprite Ring(float thickness);
// The six corners of a hexagon with a corner straight up.
std::vector<Vector2> PointyHexagon(float radius);

}  // namespace inward::scenes
