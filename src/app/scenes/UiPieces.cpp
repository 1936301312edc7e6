/*
 * Assembles interface objects from engine components, the larger pieces from the smaller: a label
 * is a rect with text, and a button is a rect with a fill, a click component and a stretched
 * caption. AddGameCanvas and AddFill extend an object the caller already has, while the others
 * create a new one under the given parent. Click handlers are left to the caller.
 */
#include "app/scenes/UiPieces.h"

#include "game/UiStyle.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"

namespace inward::scenes {

Canvas* AddGameCanvas(GameObject& o, int order) {
  auto* canvas = o.AddComponent<Canvas>();
  canvas->referenceResolution = {ui::referenceWidth, ui::referenceHeight};
  // Zero scales by width alone, so the reference height has no influence on the scale.
  canvas->matchWidthOrHeight = 0;
  canvas->sortingOrder = order;
  return canvas;
}

GameObject* AddCanvas(Scene& scene, GameObject* parent, const std::string& name, int order) {
  GameObject* o = scene.CreateObject(name, parent);
  AddGameCanvas(*o, order);
  return o;
}

GameObject* AddRect(Scene& scene, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                    Vector2 position) {
  GameObject* o = scene.CreateObject(name, parent);
  o->AddComponent<RectTransform>()->Place(anchor, size, position);
  return o;
}

UiText* AddLabel(Scene& scene, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                 Vector2 position, const std::string& text, float fontSize, Color color, TextAnchor alignment,
                 bool bold) {
  GameObject* o = AddRect(scene, parent, name, anchor, size, position);
  auto* t = o->AddComponent<UiText>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  t->alignment = alignment;
  t->bold = bold;
  // Lets a tap pass through the text to whatever lies under it.
  t->raycastTarget = false;
  return t;
}

UiImage* AddFill(GameObject& o, Color color, float cornerRadius) {
  auto* image = o.AddComponent<UiImage>();
  // With a radius of 0 the image keeps its default sprite.
  if (cornerRadius > 0) {
    image->sprite = Sprite::Shape(SpriteShape::RoundedRectangle);
    image->sprite.cornerRadius = cornerRadius;
  }
  image->color = color;
  return image;
}

Button* AddButton(Scene& scene, GameObject* parent, const std::string& name, Vector2 anchor, Vector2 size,
                  Vector2 position, const std::string& caption, Color fill, Color textColor, float fontSize) {
  GameObject* o = AddRect(scene, parent, name, anchor, size, position);
  // The fill must exist before the button, which takes it as the graphic to tint.
  UiImage* image = AddFill(*o, fill, 0.3f);
  auto* button = o->AddComponent<Button>();
  button->SetTargetGraphic(image);
  button->colors.pressedColor = ui::pressedTint;
  GameObject* label = scene.CreateObject("Text", o);
  label->AddComponent<RectTransform>()->Stretch();
  auto* text = label->AddComponent<UiText>();
  text->text = caption;
  text->fontSize = fontSize;
  text->color = textColor;
  text->bold = true;
  // The caption covers the whole button, so it must not catch the taps meant for the fill beneath.
  text->raycastTarget = false;
  return button;
}

}  // namespace inward::scenes
