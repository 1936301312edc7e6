/*
 * Small helpers that compute a hexagon's outline and attach configured sprite renderers and texts
 * to scene objects, leaving further changes to the caller through the returned pointer.
 */
#include "app/scenes/ScenePieces.h"

#include <cmath>

namespace inward::scenes {

std::vector<Vector2> PointyHexagon(float radius) {
  std::vector<Vector2> points;
  for (int k = 0; k < 6; ++k) {
    // Corners run counter-clockwise from 90 degrees: radius 2 gives about (0, 2), then (-1.73, 1)
    // at 150 degrees.
    const float a = (90.f + 60.f * static_cast<float>(k)) * Mathf::Deg2Rad;
    points.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return points;
}

SpriteRenderer* AddSprite(GameObject& o, Sprite sprite, Vector2 size, Color color, int order) {
  auto* r = o.AddComponent<SpriteRenderer>();
  r->sprite = sprite;
  r->size = size;
  r->color = color;
  r->sortingOrder = order;
  return r;
}

WorldText* AddText(GameObject& parent, const std::string& name, Vector3 at, float fontSize, int order) {
  GameObject* o = parent.CreateChild(name);
  o->transform.SetLocalPosition(at);
  auto* t = o->AddComponent<WorldText>();
  t->fontSize = fontSize;
  t->color = numberColor;
  t->sortingOrder = order;
  return t;
}

Sprite Ring(float thickness) {
  Sprite s = Sprite::Shape(SpriteShape::Ring);
  s.thickness = thickness;
  return s;
}

}  // namespace inward::scenes
