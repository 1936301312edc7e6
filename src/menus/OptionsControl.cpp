/*
 * Reads the player's options from stored records, applies them to the game's shared state and
 * keeps the panel's captions in step. Most option methods take a `changing` flag: false only loads
 * and shows the value, true advances it first, so a button press and a reload share one path.
 * Results go to OptionValues, WS and the audio mixers, where other code reads them. LoadEverything
 * runs at Start and at each opening of the panel, which then hides the menu until Continue brings
 * it back. The last methods are test controls that rewrite the score totals and the upgrade table
 * held by NewMenuControl.
 */
#include "menus/OptionsControl.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "effects/AnimateBackground.h"
#include "flow/NewMainControl.h"
#include "game/CloudSaveRole.h"
#include "game/OptionValues.h"
#include "game/REF.h"
#include "game/SignInRole.h"
#include "game/StoredColorsData.h"
#include "menus/AchievementsView.h"
#include "menus/NewMenuControl.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/io/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/Mezcla_Storing.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"
#include "state/ValueIsDetectedOnce.h"
#include "state/WS.h"
#include "toolkit/ChannelMixer.h"

namespace inward {

namespace {

// Above the top -> the bottom, below the bottom -> the top.
int Wrap(int value, int low, int high) {
  // This jumps to the opposite end and is not a modulo: in 0..10, both 11 and 14 give 0, and -5
  // gives 10. It needs low <= high.
  if (value > high) return low;
  if (value < low) return high;
  return value;
}

// Tells whether a colour index may be used. The flags can be fewer than the colours, so an index
// without a flag counts as locked instead of being read past the end.
bool Available(int index) {
  if (index == 0) return true;  // white, whatever the flags say
  if (index < 0 || index > OptionsControl::lastColorIndex) return false;
  const auto& flags = StoredColorsData::colorsEnabled;
  return index < static_cast<int>(flags.size()) && flags[static_cast<std::size_t>(index)];
}

// Pads to two digits, so 7 gives "07"; a longer number keeps all its digits.
std::string TwoDigits(int v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", v);
  return buffer;
}

// Both defaults travel in one fresh record, and the caller reads only the field its option uses.
// The result can be null, which every caller checks before touching `part`.
Storing_FilePtr Fetch(const char* key, int intDefault, bool boolDefault) {
  auto fresh = std::make_shared<Storing_File>();
  fresh->part.int_value = intDefault;
  fresh->part.bool_value = boolDefault;
  return Saving_StoringFile::GenerateAndLoad(fresh, key);
}

}  // namespace

// Binds the buttons by their fixed place in optionButtons. Button and caption indices are two
// separate numberings: button 7 writes caption 5 and button 10 writes caption 8, so moving one
// does not move the other.
void OptionsControl::Start() {
  const auto bind = [this](int i, std::function<void()> handler) {
    if (Button* b = optionButtons[static_cast<std::size_t>(i)].Get()) b->onClick.AddListener(std::move(handler));
  };
  bind(0, [this] { OnLineWait(true); });
  bind(1, [this] { AutoWait(true); });
  bind(2, [this] { UploadTime(true); });
  bind(3, [this] { UploadHits(true); });
  bind(4, [this] { SetVolume(true); });
  bind(5, [this] { LoadTutorial(); });
  bind(6, [this] { Achievements(); });
  bind(7, [this] { AnimatedBg(true); });
  bind(9, [this] { ClassicMode(); });
  bind(10, [this] { SetShooterColor(true); });
  bind(11, [this] { SetBulletsColor(true); });
  bind(12, [this] { MorePoints(); });
  bind(13, [this] { LessPoints(); });
  bind(14, [this] { MoreThis(); });
  bind(15, [this] { LessThis(); });
  bind(16, [this] { ReduceBullets(true); });
  bind(18, [this] { SaveAndLoadButton(); });
  if (cornerButton) cornerButton->onClick.AddListener([this] { EnableOptionsPanel(); });
  if (continueButton) continueButton->onClick.AddListener([this] { Continue(); });
  if (bg) bg->SetActive(false);
  // Runs even though the panel stays hidden, so that the saved volume, waits and colours take
  // effect without the player opening the options.
  LoadEverything();
}

// A table set in the scene wins over the search. The result can still be null, so callers test it
// before asking for a target.
REF* OptionsControl::Table() const { return reference ? reference.Get() : REF::Find(); }

// An index past the captions or an empty slot is skipped, so an option still takes effect in a
// scene that leaves its caption out.
void OptionsControl::Label(int index, const std::string& text) const {
  if (index < 0 || index >= static_cast<int>(textButtons.size())) return;
  if (UiText* t = textButtons[static_cast<std::size_t>(index)].Get()) t->text = text;
}

void OptionsControl::PlaySample() const {
  REF* table = Table();
  ChannelMixer* mixer = table ? table->Target<ChannelMixer>(REF::channelMixer) : nullptr;
  if (!mixer) return;
  if (ChannelController* c = mixer->Channel(1)) c->PlaySound(1);
}

// Loads a cyclic integer option and, when `changing`, moves it one step on. The result lies in
// low..high, or is `fallback` when no record comes back.
int OptionsControl::IntOption(const char* key, int fallback, int low, int high, bool changing) const {
  Storing_FilePtr stored = Fetch(key, fallback, false);
  if (!stored) return fallback;
  int& value = stored->part.int_value;
  // One above the top is what an advance leaves in the file; anything else outside is not ours.
  if (value < low || value > high + 1) {
    Debug::LogWarning("OPTIONS: THE STORED \"" + std::string(key) + "\" (" + std::to_string(value) +
                      ") IS OUTSIDE " + std::to_string(low) + ".." + std::to_string(high) + "; WRAPPED");
  }
  // The file receives the advanced value before it is wrapped. With 0..10 and 10 stored, a press
  // saves 11 and returns 0; the next load wraps 11 to 0 again, and the next press saves 1. This is
  // why high + 1 passes the check above without a warning.
  if (changing) {
    value = Wrap(value, low, high) + 1;  // counts from a valid value even after an edited file
    Saving_StoringFile::Saving(stored);
  }
  value = Wrap(value, low, high);
  return value;
}

// The flip is saved at once and the new state is returned. A key without a record yet starts as
// false, and a null record also reads as false.
bool OptionsControl::BoolOption(const char* key, bool changing) const {
  Storing_FilePtr stored = Fetch(key, 0, false);
  if (!stored) return false;
  if (changing) {
    stored->part.bool_value = !stored->part.bool_value;
    Saving_StoringFile::Saving(stored);
  }
  return stored->part.bool_value;
}

void OptionsControl::OnLineWait(bool changing) {
  const int v = IntOption("theOnlineWait", 1, 0, 1, changing);
  Label(0, v == 1 ? "Slow" : "Fast");
  // This is the delay in seconds that the high-score panel waits before it reads the online board.
  OptionValues::waitingOnline = v == 1 ? 7.f : 2.f;
}

void OptionsControl::AutoWait(bool changing) {
  const int v = IntOption("theAutoWait", 1, 0, 1, changing);
  Label(1, v == 1 ? "Yes" : "No");
  OptionValues::waitingAuto = v == 1 ? 3.f : 0.001f;
}

void OptionsControl::UploadTime(bool changing) {
  OptionValues::uploadTime = BoolOption("upScoreTime", changing);
  Label(2, OptionValues::uploadTime ? "Yes" : "No");
}

void OptionsControl::UploadHits(bool changing) {
  OptionValues::uploadHits = BoolOption("upScoreHits", changing);
  Label(3, OptionValues::uploadHits ? "Yes" : "No");
}

// The stored number counts steps down from full volume: step 0 shows "100%", step 3 "70%" and step
// 10 "0%". It also indexes volumeDecibels, so the range given to IntOption and that table must
// change together.
void OptionsControl::SetVolume(bool changing) {
  const int step = IntOption("theVolume", 0, 0, 10, changing);
  Label(4, std::to_string(100 - 10 * step) + "%");
  const float dB = volumeDecibels[step];
  for (AudioMixerGroup* group : mixerVolume) {
    if (group && group->audioMixer) group->audioMixer->SetFloat("Volume", dB);
  }
  // Played after the mixers are set, so the player hears the new level; a plain load stays silent.
  if (changing) PlaySample();
}

void OptionsControl::AnimatedBg(bool changing) {
  // The stored flag means disabled, the reverse of the caption: true shows "No".
  OptionValues::animateDisabled = BoolOption("animated", changing);
  Label(5, OptionValues::animateDisabled ? "No" : "Yes");
  // The backgrounds read the option only when switched; a change shows at once.
  if (changing) AnimateBackground::ActivationAll(true);
}

// Flips the shared flag in memory without a stored record, unlike the yes/no options above.
void OptionsControl::ClassicMode() {
  WS::classicMode = !WS::classicMode;
  Label(7, WS::classicMode ? "Yes" : "No");
}

// Index 0 is white, 1..4 are the Time colours, 5..8 the Hits colours and 9 upwards the classic
// ones; index 6, for example, is the second Hits colour. Anything outside gives white. ColorNameOf
// must split the range the same way, or a caption would name another colour than it shows.
Color OptionsControl::ColorOf(int index) {
  const ColorsForItems& t = StoredColorsData::colorSource;
  if (index <= 0 || index > lastColorIndex) return t.white.color;
  if (index <= 4) return t.At(t.time, index - 1).color;
  if (index <= 8) return t.At(t.hits, index - 5).color;
  return t.At(t.classic, index - 9).color;
}

std::string OptionsControl::ColorNameOf(int index) {
  const ColorsForItems& t = StoredColorsData::colorSource;
  if (index <= 0 || index > lastColorIndex) return t.white.name;
  if (index <= 4) return t.At(t.time, index - 1).name;
  if (index <= 8) return t.At(t.hits, index - 5).name;
  return t.At(t.classic, index - 9).name;
}

// Loads a colour choice, optionally moves it to the next unlocked colour, and writes both the
// index and the colour through the references. With a null record both keep their former values.
void OptionsControl::ColorOption(const char* key, int& index, Color& color, int label, bool changing) const {
  Storing_FilePtr stored = Fetch(key, 0, false);
  if (!stored) return;
  const int count = std::max(1, static_cast<int>(StoredColorsData::colorsEnabled.size()));
  int& value = stored->part.int_value;
  if (!Available(value)) {
    // An edited or older file: the colour is not one the player has; white is.
    Debug::LogWarning("OPTIONS: THE STORED \"" + std::string(key) + "\" (" + std::to_string(value) +
                      ") IS NOT AN UNLOCKED COLOUR; WHITE IS USED");
    // Changes the loaded record only; the file is rewritten when the player next presses the
    // button.
    value = 0;
  }
  if (changing) {
    // Index 0 is always available, so the walk ends within one round.
    for (int n = 0; n < count; ++n) {
      // Locked colours are stepped over: with only 0 and 3 unlocked, a press goes from 0 to 3 and
      // the next one wraps round to 0.
      value = Wrap(value + 1, 0, count - 1);
      if (Available(value)) break;
    }
    if (!Available(value)) value = 0;
    Saving_StoringFile::Saving(stored);
  }
  index = value;
  color = ColorOf(value);
  if (label >= 0 && label < static_cast<int>(textButtons.size())) {
    if (UiText* t = textButtons[static_cast<std::size_t>(label)].Get()) {
      t->text = ColorNameOf(value);
      // This replaces the caption's alpha too, so the fading in RefreshAvailability has to come
      // after it.
      t->color = color;
    }
  }
}

void OptionsControl::SetShooterColor(bool changing) {
  ColorOption("shooter_color", WS::shooterColor, WS::_ShooterColor, 8, changing);
}

void OptionsControl::SetBulletsColor(bool changing) {
  ColorOption("bullets_color", WS::bulletsColor, WS::_BulletsColor, 9, changing);
}

// Lets the player start with fewer balls than earned. The count left out lives in WS, not in a
// stored option.
void OptionsControl::ReduceBullets(bool changing) {
  if (changing) {
    ++WS::totalBulletsReduceInt;
    PlaySample();
  }
  // Before the game controller has loaded the locks there are no earned balls to leave out.
  const int earned = WS::currentPlusBalls ? Mzc::ToInt(Mzc::ReceiveInt(WS::currentPlusBalls)) : 0;
  // The one extra is the ball that is there without any upgrade. With 4 earned, n is 5: leaving
  // out 0 shows "05/05", leaving out 4 shows "01/05", and one more press wraps to "05/05". At
  // least one ball therefore remains.
  const int n = std::max(0, earned) + 1;
  // Wrapped on a plain load as well, since the number of earned balls may have dropped below the
  // count left out.
  WS::totalBulletsReduceInt = Wrap(WS::totalBulletsReduceInt, 0, n - 1);
  Label(12, TwoDigits(n - WS::totalBulletsReduceInt) + "/" + TwoDigits(n));
}

// Token, renderer and clearedInfo entry are matched by index: the four Time tokens first, then the
// four Hits tokens. A token that is not held, or has no material of its own, gets the disabled
// look.
void OptionsControl::SetTokenRenderers() {
  const Storing_FilePtr tokens[tokenCount] = {WS::worldTokenA, WS::worldTokenB, WS::worldTokenC, WS::worldTokenD,
                                              WS::worldTokenW, WS::worldTokenX, WS::worldTokenY, WS::worldTokenZ};
  for (int i = 0; i < tokenCount && i < static_cast<int>(meshRenderers.size()); ++i) {
    UiImage* r = meshRenderers[static_cast<std::size_t>(i)].Get();
    if (!r) continue;
    const bool held = tokens[i] && tokens[i]->part.bool_value;
    const bool look = i < static_cast<int>(clearedInfo.size()) && clearedInfo[static_cast<std::size_t>(i)].shapeMat;
    r->material = held && look ? clearedInfo[static_cast<std::size_t>(i)].shapeMat : unlitDisabled;
  }
}

// The colour setters must precede RefreshAvailability, which fades the captions they have just
// coloured.
void OptionsControl::LoadEverything() {
  OnLineWait(false);
  AutoWait(false);
  UploadTime(false);
  UploadHits(false);
  SetVolume(false);
  AnimatedBg(false);
  SetShooterColor(false);
  SetBulletsColor(false);
  ReduceBullets(false);
  SetTokenRenderers();
  RefreshAvailability();
}

// A button with nothing to choose is disabled: the colour buttons need an unlocked colour besides
// white, and the ball button needs at least one earned ball.
void OptionsControl::RefreshAvailability() {
  bool colours = false;
  for (int i = 1; i <= lastColorIndex && !colours; ++i) colours = Available(i);
  const int earned = WS::currentPlusBalls ? Mzc::ToInt(Mzc::ReceiveInt(WS::currentPlusBalls)) : 0;
  // The label fades with its button, so the value does not read as something to press.
  const auto set = [this](int i, int label, bool on) {
    if (Button* b = optionButtons[static_cast<std::size_t>(i)].Get()) b->interactable = on;
    if (UiText* t = textButtons[static_cast<std::size_t>(label)].Get()) t->color.a = on ? 1.f : 0.45f;
  };
  set(10, 8, colours);
  set(11, 9, colours);
  set(16, 12, earned > 0);
}

// Options are reloaded first, so colours, balls and tokens won since the last opening show when
// the panel appears.
void OptionsControl::EnableOptionsPanel() {
  LoadEverything();
  if (SignInRole* signIn = Engine::Current().FindObjectOfType<SignInRole>(true)) {
    signIn->StartSignIn();
  } else {
    Debug::LogWarning("OPTIONS: NO PLATFORM SIGN-IN IN THIS SCENE");
  }
  if (fixMenu) fixMenu->SetActive(false);
  if (bg) bg->SetActive(true);
}

// Takes the panel down even when the game controller is not found; only the menu's refresh is then
// left out.
void OptionsControl::Continue() {
  if (fixMenu) fixMenu->SetActive(true);
  REF* table = Table();
  if (NewMainControl* main = table ? table->Target<NewMainControl>(REF::mainControl) : nullptr) {
    main->ShowTheMenu(true);
  } else {
    Debug::LogWarning("OPTIONS: NO GAME CONTROLLER IN SLOT 0; THE MENU IS NOT REFRESHED");
  }
  if (bg) bg->SetActive(false);
}

void OptionsControl::LoadTutorial() {
  // Scene 0 is the loading scene, which picks the tutorial only while "Tut" counts as new. Without
  // this clear it would go on to the game scene.
  ValueIsDetectedOnce::ClearDetectForever("Tut");
  // At the end of this frame: the button pressed belongs to the scene being replaced.
  Engine::Current().scenes.LoadScene(0);
}

void OptionsControl::Achievements() {
  if (AchievementsView* view = achievementsView.Get()) view->Show();
  else Debug::LogWarning("OPTIONS: THE ACHIEVEMENTS VIEW IS NOT IN THIS SCENE");
}

void OptionsControl::SaveAndLoadButton() {
  // Written before the cloud role is asked, so this text stands unless that call replaces it. The
  // caption itself is handed over for status messages and is an empty Ref when the scene has no
  // caption 14.
  Label(14, "Not Connected");
  Ref<UiText> status = textButtons.size() > 14 ? textButtons[14] : Ref<UiText>();
  if (CloudSaveRole* cloud = Engine::Current().FindObjectOfType<CloudSaveRole>(true)) {
    cloud->DecideSaveOrLoad(status);
  } else {
    NoCloudSave{}.DecideSaveOrLoad(status);
  }
}

// The test controls of the ball upgrade: they make the stored totals match a chosen step.
void OptionsControl::UpgradeStep() {
  REF* table = Table();
  NewMenuControl* nmc = table ? table->Target<NewMenuControl>(REF::menuControl) : nullptr;
  if (!nmc) {
    Debug::LogWarning("OPTIONS: NO MENU CONTROLLER IN SLOT 1; THE UPGRADE CONTROLS DO NOTHING");
    return;
  }
  // An empty table gives -1, and the clamp below then holds bulletsValue at 0.
  const int last = static_cast<int>(nmc->bulletsIncrement.size()) - 1;
  bulletsValue = std::clamp(bulletsValue, 0, std::max(0, last));
  long long before = 0;
  // Sums the steps before the chosen one, which is the score needed to reach it. With steps 100,
  // 200, 300 and bulletsValue 2, `before` is 300. The wide type keeps a long table from
  // overflowing the sum.
  for (int k = 0; k < bulletsValue && k <= last; ++k) before += nmc->bulletsIncrement[static_cast<std::size_t>(k)];
  if (WS::totalScoreModeTime) Mzc::OperationEqualsInt(WS::totalScoreModeTime, std::to_string(before));
  // The upgrade counts both modes together, so the whole sum goes to Time and Hits is emptied.
  if (WS::totalScoreModeHits) Mzc::OperationEqualsInt(WS::totalScoreModeHits, "0");
  // The order matters: the totals are set first, this call takes its snapshot of them, and
  // ReceiveUpgradeValue works from that snapshot. The 0 means that no finished game is taken off.
  nmc->UpdateScoreForUpgrading(0);
  const Vector3Int step = nmc->ReceiveUpgradeValue(0);
  if (WS::currentPlusBalls) {
    Mzc::OperationEqualsInt(WS::currentPlusBalls, std::to_string(step.z));
    Mezcla_Storing::Saving(WS::currentPlusBalls);
  }
  Label(10, "Bullets Value " + std::to_string(bulletsValue));
  RequireLabel();
}

// Shows what the chosen step costs, or "Require -" without a menu controller or with an index
// outside the table.
void OptionsControl::RequireLabel() {
  REF* table = Table();
  NewMenuControl* nmc = table ? table->Target<NewMenuControl>(REF::menuControl) : nullptr;
  if (!nmc || bulletsValue < 0 || bulletsValue >= static_cast<int>(nmc->bulletsIncrement.size())) {
    Label(11, "Require -");
    return;
  }
  Label(11, "Require " + std::to_string(nmc->bulletsIncrement[static_cast<std::size_t>(bulletsValue)]));
}

// Stops at the last step instead of wrapping, but still applies the step again.
void OptionsControl::MorePoints() {
  REF* table = Table();
  NewMenuControl* nmc = table ? table->Target<NewMenuControl>(REF::menuControl) : nullptr;
  if (nmc && bulletsValue < static_cast<int>(nmc->bulletsIncrement.size()) - 1) ++bulletsValue;
  UpgradeStep();
}

void OptionsControl::LessPoints() {
  if (bulletsValue > 0) --bulletsValue;
  UpgradeStep();
}

// Raises the chosen step's cost in the loaded table, not in its file. The totals need no rewrite
// here, because UpgradeStep sums only the steps before the chosen one.
void OptionsControl::MoreThis() {
  REF* table = Table();
  NewMenuControl* nmc = table ? table->Target<NewMenuControl>(REF::menuControl) : nullptr;
  if (nmc && bulletsValue >= 0 && bulletsValue < static_cast<int>(nmc->bulletsIncrement.size())) {
    nmc->bulletsIncrement[static_cast<std::size_t>(bulletsValue)] += 100;
  }
  RequireLabel();
}

void OptionsControl::LessThis() {
  REF* table = Table();
  NewMenuControl* nmc = table ? table->Target<NewMenuControl>(REF::menuControl) : nullptr;
  if (nmc && bulletsValue >= 0 && bulletsValue < static_cast<int>(nmc->bulletsIncrement.size())) {
    nmc->bulletsIncrement[static_cast<std::size_t>(bulletsValue)] -= 100;
  }
  RequireLabel();
}

}  // namespace inward
