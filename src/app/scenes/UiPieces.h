#pragma once
// The interface pieces the game scene's panels are made of, in the look of game/UiStyle.h: a canvas
// 1080 units wide, texts, filled rectangles and buttons with a caption and a pressed state.
#include <string>

#include "platform/core/GameObject.h"
#include "platform/math/Math.h"
#include "platform/ui/UiText.h"

namespace inward {
class Button;
class Canvas;
class Scene;
class UiImage;
}  // namespace inward

namespace inward::scenes {

// The game's canvas on `o`: scaled with the screen's width (1080 units across on every screen,
// taller screens get more height), drawn by `order`.
Canvas* AddGameCanvas(GameObject& o, int order);
// A new object `name` holding such a canvas.
GameObject* AddCanvas(Scene& scene, GameObject* parent, const std::string& name, int order);
// An object with a rect at `anchor` of its parent, `size` canvas units, moved by `position`.
GameObject* AddRect(Scene& scene, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                    Vector2 position = {});
UiText* AddLabel(Scene& scene, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                 Vector2 position, const std::string& text, float fontSize, Color color,
                 TextAnchor alignment = TextAnchor::MiddleCenter, bool bold = false);
// A rounded rectangle (or a plain one with cornerRadius 0) filling the object's rect.
UiImage* AddFill(GameObject& o, Color color, float cornerRadius = 0.2f);
// A button with a rounded fill and a bold caption; pressed and disabled states tint the fill.
Button* AddButton(Scene& scene, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                  Vector2 position, const std::string& caption, Color fill, Color textColor, float fontSize);

}  // namespace inward::scenes
