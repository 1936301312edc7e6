#include "app/scenes/PopUpBuilder.h"

#include "app/scenes/UiPieces.h"

#include <string>

#include "flow/CoinsMaker.h"
#include "flow/PopUpOptions.h"
#include "flow/PopUpScript.h"
#include "game/UiStyle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace inward {

namespace {

constexpr Color shadeColor{0, 0, 0, 0.62f};
constexpr float buttonWidth = 370;  // two side by side with a gap, inside the window's margins

UiImage* AddPanel(GameObject& o, Color color, float cornerRadius = 0.12f) {
  auto* image = o.AddComponent<UiImage>();
  image->sprite = Sprite::Shape(SpriteShape::RoundedRectangle);
  image->sprite.cornerRadius = cornerRadius;
  image->color = color;
  return image;
}

UiText* AddLabel(Scene& scene, GameObject* parent, const std::string& name, Vector2 size, Vector2 at, float fontSize,
                 Color color) {
  GameObject* o = scene.CreateObject(name, parent);
  o->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, size, at);
  auto* text = o->AddComponent<UiText>();
  text->fontSize = fontSize;
  text->color = color;
  return text;
}

// A button of the window: a rounded face that shows the pressed and unclickable states, and its
// caption. Placed by PopUpScript::ShowTwoButtons.
Button* AddButton(Scene& scene, GameObject* window, const std::string& name, const std::string& caption, Color face,
                  Color captionColor, UiText*& captionText) {
  GameObject* o = scene.CreateObject(name, window);
  o->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {buttonWidth, ui::buttonHeight});
  UiImage* image = AddPanel(*o, face, 0.3f);
  auto* button = o->AddComponent<Button>();
  button->SetTargetGraphic(image);
  button->colors.pressedColor = ui::pressedTint;
  button->colors.highlightedColor = Color::White();
  button->colors.disabledColor = {0.7f, 0.7f, 0.75f, 0.55f};
  GameObject* label = scene.CreateObject("Text", o);
  label->AddComponent<RectTransform>()->Stretch();
  captionText = label->AddComponent<UiText>();
  captionText->text = caption;
  captionText->fontSize = 64;  // a word like "UNLOCK" keeps its margins in a button of two
  captionText->bold = true;
  captionText->color = captionColor;
  return button;
}

}  // namespace

PopUpBuilder::Pieces PopUpBuilder::Build(Scene& scene, GameObject* parent) {
  Pieces p;
  p.canvas = scene.CreateObject("PopUpCanvas", parent);
  scenes::AddGameCanvas(*p.canvas, sortingOrder);
  p.coins = p.canvas->AddComponent<CoinsMaker>();

  // The shade covers the screen and catches every press, so nothing under the dialog is hit while
  // time is nearly stopped.
  GameObject* shade = scene.CreateObject("PopUp", p.canvas);
  shade->AddComponent<RectTransform>()->Stretch();
  shade->AddComponent<UiImage>()->color = shadeColor;
  // Inactive from the start, so the dialog wakes (SetUp) at its first Show with its pieces set.
  shade->SetActive(false);

  GameObject* window = scene.CreateObject("Window", shade);
  auto* windowRect = window->AddComponent<RectTransform>();
  windowRect->Place({0.5f, 0.5f}, {windowWidth, windowHeight});
  AddPanel(*window, ui::panelRaised, 0.08f);
  // A thin accent along the top edge gives the window its face.
  GameObject* accent = scene.CreateObject("Accent", window);
  accent->AddComponent<RectTransform>()->Place({0.5f, 1}, {windowWidth - 120, 10}, {0, -22});
  AddPanel(*accent, ui::hitsAccent, 0.5f)->raycastTarget = false;

  auto* popUp = shade->AddComponent<PopUpScript>();
  p.popUp = popUp;
  popUp->rt = windowRect;
  popUp->layoutScale = layoutScale;

  const float infoY = 110;  // the middle of the space above the buttons
  UiText* info = AddLabel(scene, window, "Info", {windowWidth - 2 * ui::margin, 300}, {0, infoY}, ui::heading, ui::text);
  info->spriteSheet = {};  // index 0: the built-in coin
  info->lineSpacing = 1.1f;
  popUp->infoText = info;
  p.infoLine = info->gameObject;

  UiText* acceptCaption = nullptr;
  UiText* cancelCaption = nullptr;
  popUp->acceptButton = AddButton(scene, window, "PopUpAccept", "YES", ui::hitsAccent, ui::background, acceptCaption);
  popUp->cancelButton = AddButton(scene, window, "PopUpCancel", "NO", ui::panel, ui::text, cancelCaption);
  popUp->acceptText = acceptCaption;
  popUp->cancelText = cancelCaption;
  popUp->ShowTwoButtons(true);

  // The continue offer: the coin and its count on one row, the offer line under it.
  GameObject* offerObject = scene.CreateObject("ContinueOffer", window);
  offerObject->AddComponent<RectTransform>()->Place({0.5f, 0.5f}, {windowWidth - 2 * ui::margin, 320}, {0, infoY - 15});
  p.offer = offerObject->AddComponent<PopUpOptions>();
  // The pair is centred on the window: the coin left of the middle, the count from just right of it.
  UiText* coin = AddLabel(scene, offerObject, "Coin", {130, 130}, {-75, 65}, 110, Color::White());
  coin->text = "<sprite index=0>";
  UiText* count = AddLabel(scene, offerObject, "CoinCount", {260, 130}, {145, 65}, ui::title, ui::text);
  count->alignment = TextAnchor::MiddleLeft;
  count->bold = true;
  p.offer->coinTxt = count;
  UiText* line = AddLabel(scene, offerObject, "Offer", {windowWidth - 2 * ui::margin, 120}, {0, -75}, ui::body,
                          Color::White());
  p.offer->txt = line;
  p.offer->Coins(0);
  p.offer->ChangeInfo(0);
  offerObject->SetActive(false);
  return p;
}

void PopUpBuilder::UseOfferLayout(const Pieces& pieces, bool offer) {
  if (pieces.infoLine) pieces.infoLine->SetActive(!offer);
  if (pieces.offer) pieces.offer->gameObject->SetActive(offer);
}

}  // namespace inward
