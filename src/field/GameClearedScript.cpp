#include "field/GameClearedScript.h"

#include "game/BordersRole.h"
#include "game/LauncherRole.h"
#include "game/REF.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/core/TimedQueue.h"
#include "state/Saving_StoringFile.h"
#include "state/WS.h"

namespace inward {
namespace {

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

void SetFlag(Storing_FilePtr& flag, const char* key) {
  if (!flag) flag = std::make_shared<Storing_File>();
  flag->part.bool_value = true;
  if (flag->codename.empty()) flag = Saving_StoringFile::GenerateAndLoad(flag, key);
  flag->part.bool_value = true;
  Saving_StoringFile::Saving(flag);
}

}  // namespace

bool GameClearedScript::RunWhenCleared(int block, int skipLev, std::function<void()> finish) {
  if (skipLev > 1) return false;
  waitspeed = 25;
  const Milestone m = Lookup(block);
  if (m.value < 0) return false;
  currentClearedValue = m.value;
  const bool seen = *m.flag && (*m.flag)->part.bool_value;
  if (block != 8 && seen) waitspeed = shortSpeed;
  if (!seen) SetFlag(*m.flag, m.key);
  finishAction = std::move(finish);
  // The freeze: game time stops for 1200 ms of real time, then the panel opens.
  Time::SetTimeScale(0);
  TimedQueue::Current().Sequence("GameClearedFreeze", this, TimedClock::Real).Wait(1.2f).Call([this] {
    Time::SetTimeScale(1);
    Opening();
  });
  return true;
}

void GameClearedScript::Opening() {
  if (REF* ref = REF::Find()) {
    if (auto* nct = ref->Target<LauncherRole>(REF::centerThrow)) nct->SetWorkingPaused(false);
  }
  if (buttonProgram) buttonProgram->SetActive(false);
  for (GameObject* h : hide) {
    if (h) h->SetActive(false);
  }
  gameObject->SetActive(true);
  open = true;
}

void GameClearedScript::Continue() {
  if (!open) return;
  if (finishAction) {
    auto finish = std::move(finishAction);
    finishAction = nullptr;
    finish();
  }
  ButtonSkip();
}

void GameClearedScript::ButtonSkip() {
  for (GameObject* h : hide) {
    if (h) h->SetActive(true);
  }
  if (REF* ref = REF::Find()) {
    if (auto* nct = ref->Target<LauncherRole>(REF::centerThrow)) nct->SetWorkingPaused(true);
    if (auto* borders = ref->Target<BordersRole>(REF::borderSystem)) borders->ResetMovement();
  }
  cleanBordersFix = true;
  if (hide.size() > 3 && hide[3]) hide[3]->SetActive(false);
  open = false;
  gameObject->SetActive(false);
}

}  // namespace inward
