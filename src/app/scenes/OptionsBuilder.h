#pragma once
// OptionsBuilder: the options panel of the game scene on a canvas of its own, 1080 units wide (see
// game/UiStyle.h): "OPTIONS" at the top, the options as two columns of caption over value button,
// the eight world tokens (Time A-D, Hits W-Z) and CONTINUE at the bottom, and over it, when opened,
// the achievements list. The title and options hold the top edge, the tokens and CONTINUE the
// bottom edge, so the panel reads the same from 9:16 to 9:21.
//
//   OptionsBuilder::Pieces options = OptionsBuilder::Build(scene, nullptr, menu.optionsButton, menu.root,
//                                                          looks, field.sounds->defaultMixer);
//   options.options->reference = field.reference;
//
// The canvas object (active) holds OptionsControl; the panel (`bg`) is hidden until the corner
// button opens it. The game controller finds the options by their role (OptionsRole) at scene start.
// The ball-upgrade test controls are built always and shown only with the setting
// "debug.upgradeControls" true.
#include <vector>

#include "field/ClearedProperties.h"

namespace inward {

class AchievementsView;
class AudioMixerGroup;
class Button;
class GameObject;
class OptionsControl;
class Scene;

class OptionsBuilder {
public:
  // Over the menu (20) and the game's panels; under the pause (30) and the offer dialogs.
  static constexpr int canvasOrder = 25;

  struct Pieces {
    OptionsControl* options = nullptr;   // on `canvas`
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;         // the options' `bg`, inactive until opened
    Button* continueButton = nullptr;    // "OptionsContinue"
    AchievementsView* achievements = nullptr;
    GameObject* achievementsPanel = nullptr;  // inactive until the achievements button
    Button* achievementsClose = nullptr;      // "AchievementsClose"
    GameObject* upgradeControls = nullptr;    // the test controls' strip, shown by the setting
  };

  // `cornerButton` opens the panel (the menu's OPTIONS button; may be null), `fixMenu` is hidden
  // while it is open (the menu root; may be null), `looks` are the level-cleared looks whose
  // shapeMat a held token shows, `volume` the mixer group whose mixer takes the volume (may be null).
  // Button objects are named "Option<i>" by their index in OptionsControl::optionButtons.
  static Pieces Build(Scene& scene, GameObject* parent, Button* cornerButton, GameObject* fixMenu,
                      const std::vector<ClearedProperties>& looks, AudioMixerGroup* volume);
};

}  // namespace inward
