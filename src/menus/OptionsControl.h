#pragma once
// OptionsControl: the options panel of the game scene. Every option is a button whose label shows
// its value; a press advances the option, stores it (named-value store) and publishes it to
// OptionValues or the world state. The panel also shows which of the eight world tokens are held.
//
//   optionButtons[i] -> handler, labels textButtons[j] (unused entries may stay empty):
//     0 OnLineWait  -> 0 "Fast"/"Slow"         1 AutoWait    -> 1 "No"/"Yes"
//     2 UploadTime  -> 2 "Yes"/"No"            3 UploadHits  -> 3 "Yes"/"No"
//     4 SetVolume   -> 4 "100%".."0%"          5 LoadTutorial, 6 Achievements
//     7 AnimatedBg  -> 5 "Yes" runs/"No"       9 ClassicMode -> 7 "Yes"/"No"
//     10 SetShooterColor -> 8, 11 SetBulletsColor -> 9: the colour's name drawn in the colour
//     12 MorePoints, 13 LessPoints -> 10 "Bullets Value n", 11 "Require r"
//     14 MoreThis, 15 LessThis -> 11           16 ReduceBullets -> 12 "04/04"
//     18 SaveAndLoadButton -> 14 "Not Connected", then the cloud save's text
//   cornerButton -> EnableOptionsPanel, continueButton -> Continue (bound at Start).
//
// The component must sit on an object that is active from the start (its Start binds the buttons);
// `bg` is the panel it shows and hides. Other parts of the scene come through `reference` (slot 0
// the game controller, 1 the menu controller, 8 the sound mixer; the scene's table when unset).
//
// Stored ints wrap into their range (above the top -> the bottom, below the bottom -> the top) in
// the store's record in memory; the file may hold one above the range until the next store. A
// value further out (an edited file) is wrapped the same way and logged.
#include <functional>
#include <string>
#include <vector>

#include "field/ClearedProperties.h"
#include "game/OptionsRole.h"
#include "platform/audio/AudioMixerGroup.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"

namespace inward {

class AchievementsView;
class Button;
class REF;
class UiImage;
class UiText;

class OptionsControl : public Component, public OptionsRole {
public:
  static constexpr int buttonCount = 19;
  static constexpr int labelCount = 15;
  static constexpr int tokenCount = 8;
  // The volume steps: label "100".."0" and the mixer's attenuation; the last step is silent.
  static constexpr float volumeDecibels[11] = {0, -4, -8, -12, -16, -20, -24, -28, -32, -36, -80};
  // The colour indexes the unlock data can hold (21 flags); only 0..10 name a colour.
  static constexpr int lastColorIndex = 10;

  Ref<Button> cornerButton;
  Ref<GameObject> bg;
  Ref<Button> continueButton;
  Ref<GameObject> fixMenu;
  MaterialPtr unlitDisabled;
  std::vector<Ref<Button>> optionButtons = std::vector<Ref<Button>>(buttonCount);
  std::vector<Ref<UiText>> textButtons = std::vector<Ref<UiText>>(labelCount);
  std::vector<Ref<UiImage>> meshRenderers = std::vector<Ref<UiImage>>(tokenCount);  // A B C D W X Y Z
  std::vector<AudioMixerGroup*> mixerVolume;
  int testing_current_button = 0;  // not used by the logic
  int bulletsValue = 5;
  // The level-cleared looks (one per milestone, in token order): a held token shows its shapeMat.
  std::vector<ClearedProperties> clearedInfo;
  Ref<REF> reference;
  Ref<AchievementsView> achievementsView;

  void LoadEverything() override;
  // Reloads the options, starts the platform sign-in routine (the scene's SignInRole, inactive
  // objects included; without one none starts, logged) and shows the panel.
  void EnableOptionsPanel();
  void Continue();

  void OnLineWait(bool changing);
  void AutoWait(bool changing);
  void UploadTime(bool changing);
  void UploadHits(bool changing);
  void SetVolume(bool changing);
  void LoadTutorial();
  void Achievements();
  void AnimatedBg(bool changing);
  void ClassicMode();
  void SetShooterColor(bool changing);
  void SetBulletsColor(bool changing);
  void MorePoints();
  void LessPoints();
  void MoreThis();
  void LessThis();
  void ReduceBullets(bool changing);
  void SaveAndLoadButton();
  // The token display of LoadEverything.
  void SetTokenRenderers();
  // The colour buttons take presses only when a colour besides white is unlocked, the extra-ball
  // button only when an extra ball is earned: otherwise a press could change nothing.
  void RefreshAvailability();

  // The colour of a colour index (0 white, 1-4 time, 5-8 hits, 9-10 classic), from the colour data.
  static Color ColorOf(int index);
  static std::string ColorNameOf(int index);

protected:
  void Start() override;

private:
  REF* Table() const;
  void Label(int index, const std::string& text) const;
  void PlaySample() const;
  // Loads an int option, advances and stores it when `changing`, wraps it into low..high.
  int IntOption(const char* key, int fallback, int low, int high, bool changing) const;
  bool BoolOption(const char* key, bool changing) const;
  void ColorOption(const char* key, int& index, Color& color, int label, bool changing) const;
  void UpgradeStep();
  void RequireLabel();
};

}  // namespace inward
