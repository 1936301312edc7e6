/*
 * Ends a game in two strands: recording its result and revealing it. RunGameOver takes a lock,
 * reports the score, stops play and starts StartGameOver, which records the table, shows the
 * captions in timed stages and hands over to writingScore for the count-up. The exit button then
 * leads through GoingToMenu to GoToMenu, which frees the lock and hides the panel. RecordAtQuit
 * does the recording without the reveal, and the two once-only flags keep both paths from
 * recording a game twice. OnDisable cleans up after a panel hidden at any stage, so the lock, the
 * sound and the heads-up display are not left behind.
 */
#include "flow/GameOverPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "field/BricksGenerator.h"
#include "field/HexaGrid.h"
#include "flow/Corners.h"
#include "flow/NewMainControl.h"
#include "game/MenuControlRole.h"
#include "game/PlayGames.h"
#include "game/REF.h"
#include "game/StoredColorsData.h"
#include "platform/core/GameObject.h"
#include "platform/io/Debug.h"
#include "platform/render/Screen.h"
#include "platform/render/WorldText.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "shooting/NewCenterThrow.h"
#include "shooting/NewestBorderSystem.h"
#include "shooting/ParticlesPlayer.h"
#include "state/Mezcla_Storing.h"
#include "state/Mzc.h"
#include "state/WS.h"
#include "toolkit/ChannelMixer.h"
#include "toolkit/Quorvel_v012.h"
#include "toolkit/SteppedAnimators.h"
#include "toolkit/StringEx.h"
#include "toolkit/Timeless.h"

namespace inward {
namespace {

constexpr int countUpTimer = 0;  // Timeless slot of the count-up

// Accepts null, so callers can pass scene pieces that may be absent, and leaves an object alone
// when its own active flag already matches.
void Show(Component* c, bool on) {
  if (c && c->gameObject->ActiveSelf() != on) c->gameObject->SetActive(on);
}

int RunningScore() { return Mzc::ToInt(Mzc::ReceiveInt(WS::lckScore)); }

std::string D4(int value) { return StringEx::Padded(value, 4); }

// With n at 0 or below the routine finishes without waiting, so a waitPower of 0 runs the reveal
// stages together.
Routine WaitSteps(int n) {
  for (int i = 0; i < n; ++i) co_await WaitFixedStep();
}

void SetLocalHeight(Component* c, float y) {
  if (!c) return;
  Vector3 p = c->transform->LocalPosition();
  p.y = y;
  c->transform->SetLocalPosition(p);
}

}  // namespace

// ---------------------------------------------------------------- start and end

void GameOverPanel::Start() {
  if (!reference) reference = REF::Find();
  if (exitButton) {
    exitButton->onClick.AddListener([this] {
      // Effects 1 to 4 are the whole range writingScore can start: 1 for a score that did not
      // place, 2 to 4 for places 1 to 3. Stopping all four saves remembering which one is playing.
      if (auto* particles = reference ? reference->Target<ParticlesPlayer>(REF::particlesPlayer) : nullptr) {
        for (int i = 1; i <= 4; ++i) particles->StopOnly(i);
      }
      GoingToMenu();
    });
  }
  // The press only raises a flag. writingScore reads it on its next step and jumps to the final
  // score there, so the count-up still ends through its one normal exit.
  if (skippingButton) skippingButton->onClick.AddListener([this] { skipping = true; });
  BindNmc();
}

void GameOverPanel::BindNmc() {
  if (!nmc && reference) nmc = reference->Target<MenuControlRole>(REF::menuControl);
}

void GameOverPanel::OnDisable() {
  // The routines end with the panel. The looping count-up sound must not outlive them, and the
  // lock must not: a game over that can never return to the menu would swallow every later one.
  if (counting.IsRunning() || sequence.IsRunning()) {
    // Channel 0 carries the counting sound. Its mixer group goes back to changingMixers[0], as the
    // normal end of the count-up would have done.
    if (auto* mixer = reference ? reference->Target<ChannelMixer>(REF::channelMixer) : nullptr) {
      if (ChannelController* ch = mixer->Channel(0)) {
        ch->Quiet();
        if (!changingMixers.empty() && changingMixers[0]) ch->ChangingMixer(changingMixers[0]);
      }
    }
  }
  // Hidden by anyone but the way back to the menu (which hands the display to the game controller
  // with the rest of the game): the next game needs its display.
  const bool going = IsDestroyed() || gameObject->IsDestroyed();  // the scene ends: wake nothing
  // GoToMenu sets returningToMenu just before it hides the panel, which keeps the display hidden
  // on that path. hiddenHud is filled only if this game over found the display active, so one that
  // was already hidden is not woken here.
  if (!going && !returningToMenu && hiddenHud && !hiddenHud->IsDestroyed() && !hiddenHud->ActiveSelf()) {
    hiddenHud->SetActive(true);
  }
  hiddenHud = {};
  returningToMenu = false;
  if (lockedGameOver) {
    Debug::LogWarning("GAME OVER: THE PANEL WAS HIDDEN BEFORE IT RETURNED TO THE MENU; THE LOCK IS RELEASED");
    lockedGameOver = false;
  }
}

// The lock is taken before anything else, so a second call during the same game over returns
// without reporting or recording again. The score is read once, before the board is emptied, and
// targetScoreValue carries that reading through the rest of the sequence.
void GameOverPanel::RunGameOver() {
  if (lockedGameOver) return;
  lockedGameOver = true;
  if (!reference) reference = REF::Find();

  const int s = RunningScore();
  ReportResult(s);
  tableRecorded = unlocksRecorded = false;

  // The panel must be active before StartRoutine below, because its routines live only while it
  // does. The check on sequence catches the case where this call was not enough.
  gameObject->SetActive(true);
  if (reference) {
    // This routine is started on the grid rather than on the panel, so hiding the panel does not
    // cut the emptying of the board short.
    if (auto* grid = reference->Target<HexaGrid>(REF::hexaGrid)) grid->StartRoutine(grid->SetAllBricksEmptyAnimation(true));
    if (auto* gen = reference->Target<BricksGenerator>(REF::bricksGenerator)) gen->stopProcess = true;
    if (auto* nct = reference->Target<NewCenterThrow>(REF::centerThrow)) nct->SetEnabled(false);
    if (auto* borders = reference->Target<NewestBorderSystem>(REF::borderSystem)) borders->ResetMovement();
  }
  targetScoreValue = s;
  sequence = StartRoutine(StartGameOver());
  if (!sequence.IsRunning()) {
    // The panel sits under an inactive parent: nothing can be shown. The score still goes into
    // the table, and the lock goes, so that a later game over can run.
    Debug::LogError("GAME OVER: THE PANEL " + gameObject->name + " CANNOT SHOW (AN INACTIVE PARENT); THE SCORE IS RECORDED");
    TopThreeUpdate();
    DetectHighScoreValue();
    lockedGameOver = false;
  }
}

// The level event is sent for any score, while achievements need at least 100 points. The point
// steps add up: a score of 5000 advances the mode's game counters and unlocks the 2500 and 5000
// entries, but not the 10000 one.
void GameOverPanel::ReportResult(int s) {
  Analytics::Current().CustomEvent("ReachedLevel", {{"ReachedLevel", WS::currentBlock}});
  if (s < 100) return;
  // The checked path: offline or signed out, every one of these is dropped.
  const std::string mode = WS::crrentMode ? "time" : "hits";
  if (WS::crrentMode) {
    for (const char* name : {"achievement_time_10_games", "achievement_time_50_games", "achievement_time_100_games",
                             "achievement_time_1000_games"}) {
      PlayGames::AchievementsIncrement(PlayGames::Id(name));
    }
  } else {
    for (const char* name : {"achievement_hits_10_games", "achievement_hits_50_games", "achievement_hits_100_games"}) {
      PlayGames::AchievementsIncrement(PlayGames::Id(name));
    }
  }
  if (s >= 2500) PlayGames::AchievementsUnlock(PlayGames::Id("achievement_" + mode + "_2500_points"));
  if (s > 4999) PlayGames::AchievementsUnlock(PlayGames::Id("achievement_" + mode + "_5000_points"));
  if (s > 9999) PlayGames::AchievementsUnlock(PlayGames::Id("achievement_" + mode + "_10000_points"));
}

// StartGameOver and RecordAtQuit both come here, and the flag makes the second call harmless. The
// order matters: DetectHighScoreValue searches the list that TopThreeUpdate has just sorted.
void GameOverPanel::RecordTable() {
  if (tableRecorded) return;
  tableRecorded = true;
  TopThreeUpdate();
  DetectHighScoreValue();
}

void GameOverPanel::RecordUnlocks() {
  if (unlocksRecorded) return;
  unlocksRecorded = true;
  ColorsUnlocking();
  // UpgradeCheck gives up on a null nmc before SliderOperation could bind it, so the binding has
  // to happen here. plusBalls is then loaded as the level that UpgradeCheck compares against,
  // which is why this method must run before the first check.
  BindNmc();
  if (nmc) nmc->UpdateScoreForUpgrading(targetScoreValue);
  plusBalls = Mzc::ToInt(Mzc::ReceiveInt(WS::currentPlusBalls));
}

// A held lock means RunGameOver has already reported the game and set targetScoreValue, so only
// the records still missing are made up. Without the lock the score is read and reported here, and
// both flags are cleared so that the two record calls take effect.
void GameOverPanel::RecordAtQuit() {
  if (!reference) reference = REF::Find();
  if (!lockedGameOver) {
    // A game still in play: what RunGameOver and its sequence would record, without the show.
    targetScoreValue = RunningScore();
    ReportResult(targetScoreValue);
    tableRecorded = unlocksRecorded = false;
    Debug::Log("GAME OVER AT QUIT: SCORE " + std::to_string(targetScoreValue) + " RECORDED");
  }
  RecordTable();
  RecordUnlocks();
  // The count-up awards the upgrade as it goes; the rest of it at once, for the whole score.
  UpgradeCheck(targetScoreValue);
}

// ---------------------------------------------------------------- top three

void GameOverPanel::InputHighScores() { TopThreeUpdate(); }

// Keeps one entry per running game although it is called repeatedly. The previous call's score,
// kept in WS::lastScore, is removed before sorting. With a table of 500, 300, 200, a lastScore of
// 300 and a running score of 450, the list 450, 500, 300, 200 loses the 300 and sorts to 500, 450,
// 200. If lastScore is not found, four values remain and the lowest drops out.
void GameOverPanel::TopThreeUpdate() {
  MezclaPtr* table[3] = {&WS::m2HighScoreSt, &WS::m2HighScoreNd, &WS::m2HighScoreRd};
  if (WS::crrentMode) {
    table[0] = &WS::m1HighScoreSt;
    table[1] = &WS::m1HighScoreNd;
    table[2] = &WS::m1HighScoreRd;
  }
  arranging.clear();
  const int running = RunningScore();
  arranging.push_back(running);
  for (MezclaPtr* place : table) arranging.push_back(Mzc::ToInt(Mzc::ReceiveInt(*place)));
  // At most one of the four entries is erased, even when equal values exist, so the three indices
  // written below stay valid.
  if (auto it = std::find(arranging.begin(), arranging.end(), WS::lastScore); it != arranging.end()) arranging.erase(it);
  std::sort(arranging.begin(), arranging.end(), std::greater<int>());
  for (std::size_t i = 0; i < 3; ++i) {
    if (!*table[i]) continue;  // not loaded: Mzc would only log
    Mzc::OperationEqualsInt(*table[i], std::to_string(arranging[i]));
  }
  for (MezclaPtr* place : table) {
    if (*place) Mezcla_Storing::Saving(*place);
  }
  // Remembered so that the next call replaces this entry instead of adding a second one for the
  // same game.
  WS::lastScore = running;
}

// Equal scores get the better place: with 500, 450, 450 and a running score of 450 the result is
// 2. A fourth value left in the list is not looked at, so a score that dropped out of the table
// gives 0.
void GameOverPanel::DetectHighScoreValue() {
  const int running = RunningScore();
  highScoreValue = 0;
  for (std::size_t i = 0; i < 3 && i < arranging.size(); ++i) {
    if (arranging[i] == running) {
      highScoreValue = static_cast<int>(i) + 1;
      break;
    }
  }
}

// ---------------------------------------------------------------- the reveal

Routine GameOverPanel::StartGameOver() {
  // Recorded before the first wait, so a panel hidden halfway through the reveal has already
  // stored the score. It also sets highScoreValue, which picks the captions below.
  RecordTable();
  if (auto* hud = reference ? reference->Target<Corners>(REF::corners) : nullptr) {
    if (hud->gameObject->ActiveSelf()) hiddenHud = hud->gameObject;
    hud->gameObject->SetActive(false);
  }
  Screen::KeepAwake(false);
  for (Component* c : std::initializer_list<Component*>{score, highScore, actualScore, unlockedText, showBulletsIncrement,
                                                        sliderBulletsIncrement}) {
    Show(c, false);
  }
  Show(skippingButton, true);
  if (showBulletsIncrement) showBulletsIncrement->text.clear();
  // The empty text is also a signal: writingScore offers its skip hint only while nothing has been
  // written here.
  if (unlockedText) unlockedText->text.clear();
  unlocked = false;
  showScores = false;
  ReadyShow(false);

  static constexpr const char* places[] = {"1ST PLACE", "2ND PLACE", "3RD PLACE"};
  if (highScoreValue >= 1 && highScoreValue <= 3) {
    if (highScore) highScore->text = places[highScoreValue - 1];
    // Each place has its own pair of frames: place 1 uses 0 and 1, place 2 uses 2 and 3, place 3
    // uses 4 and 5. A score that did not place takes 6 and 7.
    if (highScoreColors) highScoreColors->animateFramesRange = {2 * (highScoreValue - 1), 2 * (highScoreValue - 1) + 1};
    if (score) score->text = "HIGH SCORE";
    showScores = true;
  } else {
    if (score) score->text = "SCORE";
    if (highScoreColors) highScoreColors->animateFramesRange = {6, 7};
  }

  ChannelController* ch0 = nullptr;
  if (auto* mixer = reference ? reference->Target<ChannelMixer>(REF::channelMixer) : nullptr) ch0 = mixer->Channel(0);

  co_await WaitSteps(waitPower);
  if (ch0) ch0->PlaySound(0);
  for (UiText* t : {score, highScore, actualScore}) {
    if (t) t->color = Color::White();
  }
  Show(score, true);

  // A placed score gets one stage more for its place line. With waitPower at 25 the big score
  // appears after 75 fixed steps, against 50 without a place.
  if (showScores) {
    co_await WaitSteps(waitPower);
    SetLocalHeight(actualScore, scoreYPosition);
    if (ch0) ch0->PlaySound(0);
    Show(highScore, true);
  } else {
    SetLocalHeight(actualScore, scoreYPositionFail);
  }
  co_await WaitSteps(waitPower);

  RecordUnlocks();
  // The skip button is visible from the start of the reveal, so a press made before the count-up
  // is dropped here and only later ones count.
  skipping = false;
  // Sets the bar to its state for zero points before it becomes visible, so it does not appear
  // with an old fill.
  SliderOperation(0);
  Show(sliderBulletsIncrement, true);
  // In classic mode writingScore jumps to the full score on its first pass, so there is no count
  // for the sound to accompany.
  if (!WS::classicMode && ch0) {
    if (changingMixers.size() > 1 && changingMixers[1]) ch0->ChangingMixer(changingMixers[1]);
    ch0->PlaySound(1);
  }
  Show(actualScore, true);
  // The count-up is a routine of its own and sequence ends here, which is why OnDisable and
  // InSequence look at both handles.
  counting = StartRoutine(writingScore());
}

// Picks the first of thresholds 0 to 10 that is not below the value. If the list began 100, 500, a
// score of 300 would take waitingDuration[1]. Above threshold 10, a value below threshold 11 takes
// duration 11, and one equal to it or higher takes duration 12.
float GameOverPanel::CountUpDuration(int value) const {
  float d = 0;
  bool found = false;
  for (std::size_t i = 0; i <= 10 && !found; ++i) {
    if (value <= waitingList[i]) {
      d = waitingDuration[i];
      found = true;
    }
  }
  if (!found && value > waitingList[10]) {
    d = value < waitingList[11] ? waitingDuration[11] : waitingDuration[12];
    found = true;
  }
  // A duration that is not positive would give an endless or undefined progress.
  if (!found || !(d > 0)) d = 0.001f;
  return d;
}

// Runs once per fixed step. The end of the timer is tested at the top of the loop, so a skipped
// count and a full one finish through the same branch, which writes the exact score, swaps the
// sounds and shows the exit button.
Routine GameOverPanel::writingScore() {
  const float d = CountUpDuration(targetScoreValue);
  Debug::Log("GAME OVER: SCORE " + std::to_string(targetScoreValue) + " COUNTS UP IN " + std::to_string(d) + " S");
  currentScore = 0;
  Timeless::SetUpDuration(countUpTimer, d);
  ChannelController* ch0 = nullptr;
  if (auto* mixer = reference ? reference->Target<ChannelMixer>(REF::channelMixer) : nullptr) ch0 = mixer->Channel(0);

  while (true) {
    if (Timeless::DurationFrame(countUpTimer)) {
      Show(skippingButton, false);
      if (actualScore) actualScore->text = D4(targetScoreValue);
      // Without unlocks this text can hold only the skip hint, which is removed. An unlock list
      // stays on show.
      if (!unlocked && unlockedText) unlockedText->text.clear();
      if (ch0) {
        ch0->Quiet();
        if (!changingMixers.empty() && changingMixers[0]) ch0->ChangingMixer(changingMixers[0]);
        ch0->PlaySound(2);
      }
      ReadyShow(true);
      if (auto* particles = reference ? reference->Target<ParticlesPlayer>(REF::particlesPlayer) : nullptr) {
        particles->PlayOnly(highScoreValue >= 1 && highScoreValue <= 3 ? highScoreValue + 1 : 1);
      }
      co_return;
    }

    // The timer's last unfinished reading can pass 1: the count never goes beyond the score.
    const auto& timer = Timeless::transcurredDurations[countUpTimer];
    const double progress = std::min(1.0, timer ? static_cast<double>(timer->progress) : 1.0);
    currentScore = static_cast<int>(std::nearbyint(progress * targetScoreValue));
    if (currentScore < 0) currentScore = targetScoreValue;
    if (actualScore) actualScore->text = D4(currentScore);
    if (currentScore > 499 && unlockedText && unlockedText->text.empty()) {
      // The text is written before the random choice and even if the hint stays hidden. Being no
      // longer empty, it keeps the choice from being made again on each later step.
      unlockedText->text = "Skip";
      if (Quorvel_v012::RandomOften(50)) {
        unlockedText->fontSize = skipFontSize;
        if (unlockedColors) unlockedColors->SetEnabled(false);
        unlockedText->color = {1, 1, 1, 0.188f};
        Show(unlockedText, true);
      }
    }

    if (WS::classicMode || skipping) {
      currentScore = targetScoreValue;
      if (actualScore) actualScore->text = D4(currentScore);
      // The steps in between are passed over, so the upgrade is checked for the whole score here.
      // FinishNow then lets the test at the top of the loop end the count on a later pass.
      UpgradeCheck(targetScoreValue);
      Timeless::FinishNow(countUpTimer);
    } else {
      UpgradeCheck(currentScore);
    }
    co_await WaitFixedStep();
  }
}

// ---------------------------------------------------------------- ball upgrade

Vector3Int GameOverPanel::SliderOperation(int inputScore) {
  // Here x is the amount gathered, y the amount needed and z the upgrade level. An x of 30 and a y
  // of 120 fill a quarter of the bar; the casts matter, because integer division would give 0.
  // Without a menu controller the result is all zeros and the bar is untouched.
  BindNmc();
  if (!nmc) return {};
  const Vector3Int t = nmc->ReceiveUpgradeValue(inputScore);
  // y is 0 only for an empty table: nothing left to gather, the bar stays full.
  const float fill = t.y > 0 ? Mathf::Clamp01(static_cast<float>(t.x) / static_cast<float>(t.y)) : 1.f;
  if (sliderBulletsIncrement) sliderBulletsIncrement->fillAmount = fill;
  return t;
}

// Called with a growing value, it acts only when the level changes. From level 3, a value that
// yields 4 plays the sound, adds a "+" and stores 4; the next step yields 4 again and returns
// early. A lower level is stored without sound or sign.
void GameOverPanel::UpgradeCheck(int value) {
  if (!nmc) return;  // no arithmetic to ask: the stored level stays as it is
  const Vector3Int t = SliderOperation(value);
  if (t.z == plusBalls) return;
  if (t.z > plusBalls) {
    if (auto* mixer = reference ? reference->Target<ChannelMixer>(REF::channelMixer) : nullptr) {
      if (ChannelController* ch = mixer->Channel(3)) ch->PlaySound(4);
    }
    if (showBulletsIncrement) {
      Show(showBulletsIncrement, true);
      showBulletsIncrement->text += "+";
    }
  }
  Mzc::OperationEqualsInt(WS::currentPlusBalls, std::to_string(t.z));
  if (WS::currentPlusBalls) Mezcla_Storing::Saving(WS::currentPlusBalls);
  const int stored = Mzc::ToInt(Mzc::ReceiveInt(WS::currentPlusBalls));
  if (stored != t.z) Debug::LogError("GAME OVER: THE BALL UPGRADE " + std::to_string(t.z) + " WAS NOT STORED");
  plusBalls = t.z;
}

// Called with false at the start of the reveal and with true at the end of the count-up, so the
// colour animations and the exit button become available together.
void GameOverPanel::ReadyShow(bool value) {
  for (ColorSwift_v003* a : {scoreColors, highScoreColors, actualScoreColors}) {
    if (!a) continue;
    a->currentAnimation = 1;
    a->playStart = value;
  }
  Show(exitButton, value);
}

// ---------------------------------------------------------------- colour unlocks

void GameOverPanel::ColorsUnlocking() {
  // x selects the track and y how far along it the player got. Unlocks are cumulative: x 0 with y
  // 5 gives upTo 3, so flags 1 to 3 are granted and those already set are skipped. An upTo of 0
  // means nothing is earned, and nothing is saved.
  const Vector2Int at = StoredColorsData::currentValuesUnlocking;
  int upTo = 0;  // flags first..upTo of the track
  int first = 0;
  if (at.y <= 12) {
    switch (at.x) {
      case 0:
        first = 1;
        upTo = at.y == 2 ? 1 : (at.y == 3 || at.y == 4) ? 2 : at.y == 5 ? 3 : at.y >= 6 ? 4 : 0;
        break;
      case 1:
        first = 5;
        upTo = at.y == 1 ? 5 : (at.y == 2 || at.y == 3) ? 6 : at.y == 4 ? 7 : at.y >= 5 ? 8 : 0;
        break;
      case 2:
        first = 9;
        upTo = at.y == 3 ? 9 : at.y >= 4 ? 10 : 0;
        break;
      default: break;
    }
  }
  if (upTo == 0) return;

  std::vector<bool>& flags = StoredColorsData::colorsEnabled;
  // Grown before any flag is indexed, in case the stored list is shorter; the added entries start
  // locked.
  if (static_cast<int>(flags.size()) < StoredColorsData::colorCount) flags.resize(StoredColorsData::colorCount, false);
  const ColorsForItems& table = StoredColorsData::colorSource;
  for (int f = first; f <= upTo; ++f) {
    if (flags[static_cast<std::size_t>(f)]) continue;
    flags[static_cast<std::size_t>(f)] = true;
    // Flags run on across the three tables: 1 to 4 are time entries 0 to 3, 5 to 8 are hits
    // entries 0 to 3, and 9 and 10 are classic entries 0 and 1. The ranges in the switch above
    // must stay in step with these offsets.
    const ColorsAndName& entry = f <= 4 ? table.At(table.time, f - 1) : f <= 8 ? table.At(table.hits, f - 5) : table.At(table.classic, f - 9);
    SingleColorUnlock(entry);
  }
  StoredColorsData::SavingColors();
  // Every colour the table can give (flags 11 and up are unused, so "all 21" could never be met).
  bool all = true;
  // The test includes flag 0, which none of the tracks grants, so it must already be set for the
  // achievement to unlock.
  for (int f = 0; f < StoredColorsData::unlockableCount; ++f) all = all && flags[static_cast<std::size_t>(f)];
  if (all) PlayGames::AchievementsUnlock(PlayGames::Id("achievement_unlock_all_colors"));
}

// Only the display is handled here. The caller has already set the flag, so a missing text does
// not lose the unlock. The first colour of a game over writes the heading and sets unlocked; later
// ones add a line, and the whole text takes the colour of the latest.
void GameOverPanel::SingleColorUnlock(const ColorsAndName& can) {
  if (!unlockedText) return;
  if (!unlocked) {
    unlocked = true;
    unlockedText->fontSize = unlockedFontSize;
    unlockedText->text = "Unlocked:";
    if (unlockedColors) unlockedColors->SetEnabled(true);
    unlockedText->color = Color::White();
  }
  unlockedText->text += "\n" + can.name;
  unlockedText->color = can.color;
  // The list's shimmer stays in the colour just unlocked.
  if (unlockedColors) unlockedColors->targetsColor = {can.color, Color::Lerp(can.color, Color::White(), 0.55f)};
  Show(unlockedText, true);
}

// ---------------------------------------------------------------- back to the menu

void GameOverPanel::GoingToMenu() {
  // A second press during the delay in GoToMenu would start the return twice, so it is ignored
  // while that routine runs.
  if (leaving.IsRunning()) return;
  for (Component* c : std::initializer_list<Component*>{score, highScore, actualScore, exitButton, showBulletsIncrement,
                                                        sliderBulletsIncrement}) {
    Show(c, false);
  }
  InitiateMenu();
}

void GameOverPanel::InitiateMenu() { leaving = StartRoutine(GoToMenu()); }

Routine GameOverPanel::GoToMenu() {
  Show(exitButton, false);
  if (auto* grid = reference ? reference->Target<HexaGrid>(REF::hexaGrid) : nullptr) grid->SetAllBricksEmpty();
  if (auto* hud = reference ? reference->Target<Corners>(REF::corners) : nullptr) {
    // The display is hidden at this point, but its texts are reset so that the next game does not
    // open with the old score. They stay decimal because quitting from the pause reads the score
    // text as a number.
    if (hud->score) hud->score->text = "0000";
    if (hud->inputScore) hud->inputScore->text = "0000";
  }
  co_await WaitSeconds(0.6);

  if (highScore) highScore->text.clear();
  if (actualScore) actualScore->text.clear();
  // The lock and the flag must be set before the panel is hidden: OnDisable reads both, and would
  // otherwise log a warning and bring the display back.
  lockedGameOver = false;
  returningToMenu = true;
  gameObject->SetActive(false);
  // The panel's routines end with it, so the hand-over below must follow without another wait; a
  // co_await placed here might not resume, and the menu would not appear.
  if (auto* main = reference ? reference->Target<NewMainControl>(REF::mainControl) : nullptr) {
    main->ShowTheMenu(true);
    main->ShowTheGame(false);
    if (showScores) {
      if (WS::crrentMode) main->ShowHighScoreTimes();
      else main->ShowHighScoreHits();
    }
  } else {
    Debug::LogError("GAME OVER: NO GAME CONTROLLER IN SLOT 0; THE MENU CANNOT BE SHOWN");
  }
}

}  // namespace inward
