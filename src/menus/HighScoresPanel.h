#pragma once
// HighScoresPanel: the high-score panel of the game scene, for one mode at a time: the player's
// local top three, then the mode's online board from the dreamlo service (DreamloBoards).
//
// The game controller opens it (ColorForMode, shows it, LoadAndUploadHomeScores) and closes it
// (hides it, which ends the loading routine wherever it is). An upload runs on the controller
// (UploadScoreInitiation) and outlives the panel. The status texts, in order of a normal opening:
//   "NOT UPLOADED" or "UPLOAD" (only with the mode's upload option on and a signed-in player),
//   after waitingOnline seconds of game time "CONNECTING", then the board, "NO SCORES" or nothing
//   (a failed read: "ERROR LOADING NETWORK" and the reason go to the log, the local rows stay).
//
// Positions (myScores, scoresPanel) are in the panel's own units: the builder scales the object
// holding them so that they fit a 1080-wide canvas.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "game/HighScoresRole.h"
#include "menus/InputTwoText.h"
#include "menus/OnlinePlayerInformation.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace inward {

class NewMainControl;

class HighScoresPanel : public Component, public HighScoresRole {
public:
  // Set in the scene.
  Ref<Button> exitButton;
  Ref<UiText> myScores;          // the title
  Ref<GameObject> scoresPanel;   // holds the local rows
  Ref<UiText> loading;           // the status text
  Ref<UiImage> panelScorebg;
  Ref<UiText> debug;             // emptied when a load starts
  Color modeTimeColor = Color::White();
  Color modeHitsColor = Color::White();
  MaterialPtr modeTimeBg, modeHitsBg;
  std::vector<Ref<InputTwoText>> online;  // as many as the board can show
  std::array<Ref<InputTwoText>, 3> home;
  std::string mspace = "<mspace=0.6em>";
  Ref<NewMainControl> controller;  // where uploads run; empty: the scene's NewMainControl

  static constexpr float statusWait = 1.05f;  // seconds an upload message shows before the wait goes on
  static constexpr std::size_t nameLength = 21;  // characters of an online name shown

  // The local rows, the upload when allowed, then LoadingScoresOnline. true: Time, false: Hits.
  void LoadAndUploadHomeScores(bool value) override;
  // Waits waitingOnline seconds (game time), reads the board of WS.crrentMode's mode and shows it.
  Routine LoadingScoresOnline();
  // The entries of a pipe answer (lines of six '|'-separated fields, each line ended by '\n'), in
  // the answer's order: name = field 1, score = field 2, rank = field 6. Takes any bytes and never
  // reads out of range: fewer than seven pieces give no entry; the walk counts six pieces at a time
  // back from the end, so an answer that does not end with its line break (or has a line of more
  // or fewer fields) is read off by the pieces it lacks, the way the format's readers do; fields are
  // taken as they stand (they may hold anything but '|' and '\n').
  static std::vector<OnlinePlayerInformation> OnlineProcessFromPipe(std::string_view input);
  void UpdateBackgroundColorsTime();
  void UpdateBackgroundColorsHits();
  static void InputTextColor(InputTwoText* input, Color colr);

  // HighScoresRole.
  Button* ExitButton() override { return exitButton.Get(); }
  void ColorForMode(bool timeMode) override;

  // What an online row shows for an entry shown at `index` (also the place when the rank is not a
  // number): "<mspace=0.6em>" + place (two digits at least) + "-" + the name's first 21 characters.
  std::string OnlineRowA(const OnlinePlayerInformation& entry, std::size_t index) const;
  // The place shown for `rank` (the answer's position, from 0): rank + 1, or index + 1 when the
  // rank is not a whole number from 0 to 999999.
  static int PlaceOf(std::string_view rank, std::size_t index, bool* valid = nullptr);
  // `score` with at least four digits ("D4").
  static std::string D4(int score);
  // Up to `limit` bytes of `text` with anything outside printable ASCII escaped, for the log.
  static std::string Excerpt(std::string_view text, std::size_t limit = 80);

  // The state the panel's layout has reached (tests, the developer report).
  bool ShowingBoard() const { return showingBoard; }

private:
  void Colour(Color c);
  NewMainControl* Controller();
  bool showingBoard = false;
};

}  // namespace inward
