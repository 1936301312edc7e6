/*
 * Carries a level-cleared celebration from the decision to the player's continue. RunWhenCleared
 * picks the milestone, stores its flag and parks the caller's `finish` in finishAction; after the
 * freeze, Opening dresses the panel and starts ShowingInfo. That routine ends by showing the
 * button, whose listeners run the parked action and then ButtonSkip. waitspeed and tokenEarned are
 * set at the decision but steer pace and sound during the reveal, so nothing may change them in
 * between.
 */
#include "field/GameClearedScript.h"

#include <string>

#include "effects/AnimateBackground.h"
#include "game/BordersRole.h"
#include "game/LauncherRole.h"
#include "game/REF.h"
#include "platform/core/Engine.h"
#include "platform/io/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"
#include "state/WS.h"
#include "toolkit/ChannelMixer.h"
#include "toolkit/SteppedAnimators.h"
#include "toolkit/Waiting.h"

namespace inward {
namespace {

// `value` indexes clearedInfo: time mode uses 0..3 and the other mode 4..7, so block 4 gives 1 or
// 5. `flag` points at the WS variable itself, which lets Stored replace the record in place.
struct Milestone {
  int value;
  Storing_FilePtr* flag;
  const char* key;
};

// The milestone of `block` in the current mode and variant; value -1 when no panel shows.
Milestone Lookup(int block) {
  const bool time = WS::crrentMode;
  if (WS::classicMode && block != 8) return {-1, nullptr, nullptr};
  switch (block) {
    case 2: return time ? Milestone{0, &WS::worldTokenA, "wrldTknA"} : Milestone{4, &WS::worldTokenW, "wrldTknW"};
    case 4: return time ? Milestone{1, &WS::worldTokenB, "wrldTknB"} : Milestone{5, &WS::worldTokenX, "wrldTknX"};
    case 6: return time ? Milestone{2, &WS::worldTokenC, "wrldTknC"} : Milestone{6, &WS::worldTokenY, "wrldTknY"};
    case 8: return time ? Milestone{3, &WS::worldTokenD, "wrldTknD"} : Milestone{7, &WS::worldTokenZ, "wrldTknZ"};
    default: return {-1, nullptr, nullptr};
  }
}

// The flag as stored: a world state that was never loaded holds a blank record, and deciding on it
// would replay a milestone already seen slowly and write its token again.
Storing_FilePtr& Stored(Storing_FilePtr& flag, const char* key) {
  if (!flag || flag->codename.empty()) flag = Saving_StoringFile::GenerateAndLoad(std::make_shared<Storing_File>(), key);
  return flag;
}

// The line's colour animation, on the line's object.
ColorSwift_v003* Shimmer(UiText* line) { return line ? line->gameObject->GetComponent<ColorSwift_v003>() : nullptr; }

}  // namespace

// Both refusals come before the flag is written or `finish` is moved, so a caller that gets false
// leaves no milestone recorded.
bool GameClearedScript::RunWhenCleared(int block, int skipLev, std::function<void()> finish) {
  if (skipLev > 1) return false;
  // Reset on each call, since an earlier repeat may have left shortSpeed here.
  waitspeed = 25;
  const Milestone m = Lookup(block);
  if (m.value < 0) return false;
  currentClearedValue = m.value;
  Storing_FilePtr& flag = Stored(*m.flag, m.key);
  // Must be read before the flag is set below; the pace and tokenEarned both depend on the old
  // value.
  const bool seen = flag->part.bool_value;
  // Block 8 keeps the slow reveal with line sounds even on a repeat; only its token chime is
  // dropped.
  if (block != 8 && seen) waitspeed = shortSpeed;
  tokenEarned = !seen;
  // Saved before the freeze, so the milestone counts as seen even if the panel goes before it
  // opens.
  if (!seen) {
    flag->part.bool_value = true;
    Saving_StoringFile::Saving(flag);
  }
  finishAction = std::move(finish);
  // The game's time comes back after the freeze even if the panel goes meanwhile; only the
  // opening is the panel's.
  Waiting::Freeze(freezeMilliseconds, [this] { Opening(); }, this);
  return true;
}

void GameClearedScript::Opening() {
  if (buttonProgram) {
    // Whatever an earlier opening left on the button goes; this opening's `finish` runs once.
    buttonProgram->onClick.RemoveAllListeners();
    // The action is moved out and the member cleared before the call: a second click finds nothing
    // to run, and an action stored during `finish` is not wiped afterwards.
    buttonProgram->onClick.AddListener([this] {
      if (!finishAction) return;
      auto finish = std::move(finishAction);
      finishAction = nullptr;
      finish();
    });
    buttonProgram->onClick.AddListener([this] { ButtonSkip(); });
  } else {
    Debug::LogError("LEVEL CLEARED: NO CONTINUE BUTTON");
  }
  REF* ref = REF::Find();
  fx = ref ? ref->Target<ChannelMixer>(REF::channelMixer) : nullptr;
  if (!fx) fx = Engine::Current().FindObjectOfType<ChannelMixer>();
  // Needs the mixer lookup above; with `fx` null the cue is silently skipped.
  PlayCue(3, 5);
  if (ref) {
    // Despite the name, false holds the launcher and true lets it work again, as ButtonSkip does.
    if (auto* nct = ref->Target<LauncherRole>(REF::centerThrow)) nct->SetWorkingPaused(false);
  }
  if (buttonProgram) buttonProgram->gameObject->SetActive(false);
  for (GameObject* h : hide) {
    if (h) h->SetActive(false);
  }
  for (UiText* line : textInfo) {
    if (!line) continue;
    // The shimmer goes off before the colour is reset, so a reused line starts plain white.
    if (auto* shimmer = Shimmer(line)) shimmer->SetEnabled(false);
    line->gameObject->SetActive(false);
    line->color = Color::White();
  }
  gameObject->SetActive(true);
  open = true;
  MeshChangingAnimation();
  StartRoutine(ShowingInfo());
}

// An index outside clearedInfo is logged and the previous look stays; the reveal still follows.
void GameClearedScript::MeshChangingAnimation() {
  if (currentClearedValue < 0 || currentClearedValue >= static_cast<int>(clearedInfo.size())) {
    Debug::LogError("LEVEL CLEARED: NO LOOK " + std::to_string(currentClearedValue));
    return;
  }
  const ClearedProperties& p = clearedInfo[static_cast<std::size_t>(currentClearedValue)];
  if (meshMat) meshMat->material = p.shapeMat;
  if (meshShape) {
    if (auto* animated = meshShape->GetComponent<AnimateBackground>()) {
      animated->SetEnabled(true);
      // The animation gets the same material as the image.
      animated->mat = p.shapeMat;
    }
    meshShape->SetActive(true);
  }
  if (background) background->material = p.bgMat;
  if (meshMat && !p.showShapes.empty()) meshMat->sprite = p.showShapes.front();
}

void GameClearedScript::PlayCue(int channel, int sound) const {
  if (!fx) return;
  if (ChannelController* c = fx->Channel(channel)) c->PlaySound(sound);
}

// The sound plays even when the line itself is missing.
void GameClearedScript::ShowLine(int index, bool withSound) {
  if (index < static_cast<int>(textInfo.size()) && textInfo[static_cast<std::size_t>(index)]) {
    textInfo[static_cast<std::size_t>(index)]->gameObject->SetActive(true);
  }
  if (withSound) PlayCue(0, 3);
}

Routine GameClearedScript::ShowingInfo() {
  if (static_cast<int>(textInfo.size()) < lineCount) {
    Debug::LogError("LEVEL CLEARED: " + std::to_string(textInfo.size()) + " OF 7 LINES");
  }
  auto line = [this](int i) -> UiText* {
    return i < static_cast<int>(textInfo.size()) ? textInfo[static_cast<std::size_t>(i)] : nullptr;
  };
  // Writing text does not show a line; ShowLine does that later, so most texts can be filled up
  // front.
  auto fill = [&](int i, std::string text) {
    if (UiText* t = line(i)) t->text = std::move(text);
  };
  const bool time = WS::crrentMode;
  fill(1, time ? "TIME" : "HITS");
  fill(3, "MOVES\n" + Mzc::ReceiveInt(time ? WS::totalMovesModeTime : WS::totalMovesModeHits));
  fill(4, "TOTAL SCORE\n" + Mzc::ReceiveInt(time ? WS::totalScoreModeTime : WS::totalScoreModeHits));
  fill(5, "HIGH SCORE\n" + Mzc::ReceiveInt(time ? WS::m1HighScoreNd : WS::m2HighScoreNd));
  fill(6, "GAMES PLAYED\n" + Mzc::ReceiveInt(time ? WS::gamesPlayedeModeTime : WS::gamesPlayedeModeHits));

  // Seven lines, then the button, each `waitspeed` fixed steps after the one before.
  const bool sounds = waitspeed == 25;
  // One pass more than there are lines, the last being only the wait before the button. At 25 the
  // lines appear after 25, 50 ... 175 fixed steps and the button after 200; at 11, after 11 ... 77
  // and 88.
  for (int step = 0; step <= lineCount; ++step) {
    for (int i = 0; i < waitspeed; ++i) co_await WaitFixedStep();
    if (step == lineCount) break;
    if (step == 0) fill(0, "CLEARED MODE");
    // Shows one less than the current block: 5 reads "BLOCK 4".
    if (step == 2) fill(2, "BLOCK\n" + std::to_string(WS::currentBlock - 1));
    ShowLine(step, sounds);
  }
  // The world token was the one reward without a sound of its own.
  if (tokenEarned) PlayCue(3, 6);
  if (buttonProgram) buttonProgram->gameObject->SetActive(true);
  for (UiText* t : textInfo) {
    if (auto* shimmer = Shimmer(t)) shimmer->SetEnabled(true);
  }
}

void GameClearedScript::ButtonSkip() {
  for (GameObject* h : hide) {
    if (h) h->SetActive(true);
  }
  if (REF* ref = REF::Find()) {
    if (auto* nct = ref->Target<LauncherRole>(REF::centerThrow)) nct->SetWorkingPaused(true);
    if (auto* borders = ref->Target<BordersRole>(REF::borderSystem)) {
      borders->ResetMovement();
      borders->StartBordersDetection();
      borders->EnablingColliders(false);
    }
  }
  cleanBordersFix = true;
  // The loop at the top has just switched entry 3 on with the others, so this must come after it.
  if (hide.size() > 3 && hide[3]) hide[3]->SetActive(false);
  open = false;
  gameObject->SetActive(false);
}

}  // namespace inward
