#pragma once
// MenuBuilder: the menu of the game scene on one canvas 1080 units wide (game/UiStyle.h):
//   top:    the how-to-play button ("?", top left), the OPTIONS button (top right, left without a
//           listener for the options), the title and its line;
//   middle: the strip of the two mode panels side by side (Time, then Hits one screen to the
//           right), slid by the menu controller (NewMenuControl on the canvas's object) so that one
//           panel is on screen at a time. Each panel: its name, its description, the statistics
//           (best score, total score, games played, total moves, furthest block), the world-token
//           mark, the starting block ("BLOCK n", or "CLASSIC" disabled), SCORES and START;
//   bottom: the page arrows and dots (which panel shows, and that the other lies a swipe away), the
//           version label, and the how-to-play card ("HowToPlay": the menu's tips, or the game's
//           rules after a tap) along the bottom edge.
// The top and bottom rows hang from their screen edges and the strip from the centre, so the menu
// holds from 9:16 to 9:21 (and in a letterboxed wide window). The slide, the swipe's threshold and
// the descriptions come from assets/menus/menu.json (NewMenuControl's MenuContent).
//
//   MenuBuilder::Pieces menu = MenuBuilder::Build(scene, nullptr);
//   reference->Set(REF::menuControl, menu.control);
//   controller->modeTime = menu.time;  controller->modeHits = menu.hits;  controller->showMenu = {menu.root};
#include "menus/NewMenuControl.h"

namespace inward {

class AnitransformLight_v003;
class Button;
class ChangeHowToImagePosition;
class GameObject;
class NewModeComp;
class Scene;

class MenuBuilder {
public:
  static constexpr int canvasOrder = 20;

  struct Pieces {
    GameObject* root = nullptr;  // the menu's canvas: what the game controller shows and hides
    NewModeComp* time = nullptr;
    NewModeComp* hits = nullptr;
    NewMenuControl* control = nullptr;  // slot 1 of the scene's reference table
    AnitransformLight_v003* slide = nullptr;  // on "ModeStrip", the object that slides
    Button* optionsButton = nullptr;  // "OptionsButton": no listener; the options bind it
    Button* helpButton = nullptr;     // "HelpButton": toggles the how-to-play card
    Button* previousButton = nullptr;  // "PageLeft": towards the Time panel
    Button* nextButton = nullptr;      // "PageRight": towards the Hits panel
    ChangeHowToImagePosition* howTo = nullptr;  // on "HowToPlay"
    GameObject* howToPlay = nullptr;
  };

  // Under `parent` (may be null: a scene root). The upgrade table is loaded into the controller.
  static Pieces Build(Scene& scene, GameObject* parent, const MenuContent& content = Shipped());
  // assets/menus/menu.json, loaded once.
  static const MenuContent& Shipped();
};

}  // namespace inward
