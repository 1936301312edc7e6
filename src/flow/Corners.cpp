#include "flow/Corners.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "effects/AnimateBackground.h"
#include "field/BricksGenerator.h"
#include "field/HexaGrid.h"
#include "flow/GameOverPanel.h"
#include "flow/NewMainControl.h"
#include "game/REF.h"
#include "platform/core/Engine.h"
#include "platform/core/TimedQueue.h"
#include "platform/io/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiText.h"
#include "shooting/NewCenterThrow.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"
#include "state/WS.h"
#include "toolkit/Quorvel_v012.h"
#include "toolkit/SteppedAnimators.h"
#include "toolkit/StringEx.h"

namespace inward {
namespace {

void Show(const Ref<UiText>& t, bool on) {
  if (t && t->gameObject->ActiveSelf() != on) t->gameObject->SetActive(on);
}

void Show(const Ref<GameObject>& o, bool on) {
  if (o && o->ActiveSelf() != on) o->SetActive(on);
}

GameObject* FirstChild(const Ref<GameObject>& panel) {
  if (!panel || panel->Children().empty()) return nullptr;
  return panel->Children().front().get();
}

}  // namespace

void Corners::Awake() {
  if (!reference) reference = REF::Find();
  Show(inputScore, false);
}

// At Start, not Awake: a builder adds this component before it makes the buttons it is given.
void Corners::Start() {
  if (!reference) reference = REF::Find();
  if (pause) pause->onClick.AddListener([this] { Pause(); });
  if (unpause) unpause->onClick.AddListener([this] { Unpause(); });
  if (quit) quit->onClick.AddListener([this] { StartRoutine(PauseQuit()); });
}

void Corners::ScoreBrick(const std::string& value) {
  const long long sum = static_cast<long long>(Mzc::ToInt(scoreTemp)) + Mzc::ToInt(value);
  scoreTemp = StringEx::Padded(sum, 4);
  Mzc::OperationPlusInt(WS::lckScore, value);
  if (!inputScore) return;
  inputScore->text = scoreTemp;
  Show(inputScore, true);
  if (auto* pop = inputScore->GetComponent<AnitransformLight_v003>()) pop->LockAnimation(0);
}

int Corners::ClassicReduction(int turnScore, int plusBalls) {
  // One step of 0.049 per count, 1 from the 21st count on. The float steps are the stored rule
  // (20 of them give a little less than 0.98); the count stops at 21, since x stays 1 from there and
  // a damaged upgrade level near INT_MAX would otherwise spin here for ever.
  float x = 0;
  const int counts = std::min(plusBalls, 20);
  for (int i = 0; i <= counts; ++i) x = i + 1 <= 20 ? x + 0.049f : 1.f;
  const float t = static_cast<float>(turnScore);
  return static_cast<int>(std::ceil(t - x * t));
}

void Corners::ScoreImplemented() {
  if (score) score->text = StringEx::Padded(Mzc::ToInt(Mzc::ReceiveInt(WS::lckScore)), 4);
  WS::AddingTotalScore(scoreTemp);
  if (WS::classicMode) {
    const int reduce = ClassicReduction(Mzc::ToInt(scoreTemp), Mzc::ToInt(Mzc::ReceiveInt(WS::currentPlusBalls)));
    if (!scoreReduceTotal) scoreReduceTotal = Saving_StoringFile::GenerateAndLoad(std::make_shared<Storing_File>(), "red_uce");
    if (scoreReduceTotal) {
      const long long total = static_cast<long long>(scoreReduceTotal->part.int_value) + reduce;
      scoreReduceTotal->part.int_value = static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
      Saving_StoringFile::Saving(scoreReduceTotal);
    }
  }
  if (score) {
    if (auto* flash = score->GetComponent<ColorSwift_v003>()) flash->AnimationFrames(8);
  }
  Show(inputScore, false);
  scoreTemp = "0";
}

void Corners::TextBricks() {
  auto* grid = reference ? reference->Target<HexaGrid>(REF::hexaGrid) : nullptr;
  if (bricksText && grid) bricksText->text = StringEx::Padded(grid->CountTotalBricks(), 3);
}

void Corners::TextBallsAmmount() {
  auto* nct = reference ? reference->Target<NewCenterThrow>(REF::centerThrow) : nullptr;
  if (ballsText && nct) ballsText->text = StringEx::Padded(nct->currentBullets, 3);
}

void Corners::ShowBlockAndBonus() {
  if (showBlock) {
    showBlock->text = "BLOCK " + std::to_string(WS::currentBlock);
    Show(showBlock, true);
    if (auto* blink = showBlock->GetComponent<ColorAnimator_v003>()) {
      Ref<UiText> banner = showBlock;
      blink->runWhenOver = [banner] { Show(banner, false); };
      blink->AnimationTimes(animationTimes);
    }
  }
  auto* gen = reference ? reference->Target<BricksGenerator>(REF::bricksGenerator) : nullptr;
  if (WS::currentBlock > 1 && gen && gen->skipLevels == 1) ScoreBrick("100");
  TimedQueue::Current().Sequence("CornersBanner", this).Wait(0.6f).Call([this] { ScoreImplemented(); });
}

void Corners::ShowPause(bool on) {
  if (pause) pause->gameObject->SetActive(on);
}

bool Corners::IsPaused() const { return pausePanel && pausePanel->ActiveSelf(); }

void Corners::Pause() {
  Quorvel_v012::SpeedPaused(true);
  Show(showBlock, true);
  Show(pausePanel, true);
  AnimateBackground::ActivationAll(false);
  if (auto* nct = reference ? reference->Target<NewCenterThrow>(REF::centerThrow) : nullptr) nct->workingPaused = false;
}

void Corners::Unpause() {
  Quorvel_v012::SpeedPaused(false);
  Show(showBlock, false);
  Show(pausePanel, false);
  AnimateBackground::ActivationAll(true);
  if (auto* nct = reference ? reference->Target<NewCenterThrow>(REF::centerThrow) : nullptr) nct->workingPaused = true;
}

Routine Corners::PauseQuit() {
  if (quitting) co_return;
  quitting = true;
  autoPausePending = false;
  if (GameObject* content = FirstChild(pausePanel)) content->SetActive(false);
  Show(showBlock, false);
  Quorvel_v012::SpeedPaused(false);
  // The pause switched the animated backgrounds off; the menu that follows shows them again.
  AnimateBackground::ActivationAll(true);
  co_await WaitSeconds(0.64f);

  if (auto* nct = reference ? reference->Target<NewCenterThrow>(REF::centerThrow) : nullptr) nct->workingPaused = true;
  if (GameObject* content = FirstChild(pausePanel)) content->SetActive(true);
  if (auto* grid = reference ? reference->Target<HexaGrid>(REF::hexaGrid) : nullptr) {
    grid->StartRoutine(grid->SetAllBricksEmptyAnimation(false));
  }
  if (!score || Mzc::ToInt(score->text) <= 0) {
    // The turn in flight is abandoned with the hidden game and never closes: its points would
    // open the next game's first turn score and be folded into the mode's total there.
    scoreTemp = "0";
    Show(inputScore, false);
    if (auto* control = reference ? reference->Target<NewMainControl>(REF::mainControl) : nullptr) {
      control->ShowTheMenu(true);
      control->ShowTheGame(false);
    } else {
      Debug::LogError("CORNERS: NO GAME CONTROLLER TO RETURN TO THE MENU");
    }
  } else {
    if (GameOverPanel* over = FindGameOver()) {
      over->RunGameOver();
    } else {
      Debug::LogError("CORNERS: NO GAME-OVER PANEL TO END THE GAME");
    }
  }
  // The steps above may have hidden this object (the game), which ends this routine at its next
  // wait: there is none, so the panel still closes.
  Show(pausePanel, false);
  quitting = false;
}

void Corners::OnDisable() {
  // Hiding the display ends the quit routine; left half done, it would keep every later quit and
  // auto-pause out, the launcher deaf, and open the next pause without its buttons.
  if (!quitting) return;
  quitting = false;
  if (auto* nct = reference ? reference->Target<NewCenterThrow>(REF::centerThrow) : nullptr) nct->workingPaused = true;
  if (GameObject* content = FirstChild(pausePanel)) content->SetActive(true);
  Show(pausePanel, false);
}

GameOverPanel* Corners::FindGameOver() const {
  auto* control = reference ? reference->Target<NewMainControl>(REF::mainControl) : nullptr;
  if (GameOverPanel* over = control ? control->showGameOver.Get() : nullptr) return over;
  return Engine::Current().FindObjectOfType<GameOverPanel>(true);
}

bool Corners::GameOverRunning() const {
  const GameOverPanel* over = FindGameOver();
  return over && over->lockedGameOver;
}

bool Corners::CanAutoPause() const {
  if (IsPaused() || quitting || !pausePanel) return false;
  if (!pause || !pause->gameObject->ActiveInHierarchy() || !pause->IsEnabled() || !pause->interactable) return false;
  return Time::TimeScale() == 1.f;
}

void Corners::Update() {
  if (Input::Current().FocusLostThisFrame() && !IsPaused() && !quitting) autoPausePending = true;
  if (!autoPausePending) return;
  if (IsPaused() || quitting || GameOverRunning()) {
    autoPausePending = false;
    return;
  }
  if (!CanAutoPause()) return;  // the pause button is hidden for now, or a freeze holds the game
  autoPausePending = false;
  Debug::Log("CORNERS: FOCUS LOST, PAUSED");
  Pause();
}

}  // namespace inward
