#include "flow/Corners.h"

#include <cmath>
#include <cstdio>

#include "field/BricksGenerator.h"
#include "field/HexaGrid.h"
#include "game/REF.h"
#include "platform/core/TimedQueue.h"
#include "platform/render/WorldText.h"
#include "shooting/NewCenterThrow.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"
#include "state/WS.h"
#include "toolkit/StringEx.h"

namespace inward {
namespace {

void Show(WorldText* t, bool on) {
  if (t && t->gameObject->ActiveSelf() != on) t->gameObject->SetActive(on);
}

}  // namespace

void Corners::Awake() {
  if (!reference) reference = REF::Find();
  Show(inputScore, false);
}

void Corners::ScoreBrick(const std::string& value) {
  const long long sum = static_cast<long long>(Mzc::ToInt(scoreTemp)) + Mzc::ToInt(value);
  scoreTemp = StringEx::Padded(sum, 4);
  Mzc::OperationPlusInt(WS::lckScore, value);
  if (inputScore) inputScore->text = scoreTemp;
  Show(inputScore, true);
}

void Corners::ScoreImplemented() {
  if (score) score->text = StringEx::Padded(Mzc::ToInt(Mzc::ReceiveInt(WS::lckScore)), 4);
  WS::AddingTotalScore(scoreTemp);
  if (WS::classicMode) {
    const int t = Mzc::ToInt(scoreTemp);
    const int plus = Mzc::ToInt(Mzc::ReceiveInt(WS::currentPlusBalls));
    float x = 0;
    for (int i = 0; i <= plus; ++i) x = i + 1 <= 20 ? x + 0.049f : 1.f;  // one step per count, 1 from the 21st
    if (!scoreReduceTotal) scoreReduceTotal = Saving_StoringFile::GenerateAndLoad(std::make_shared<Storing_File>(), "red_uce");
    if (scoreReduceTotal) {
      scoreReduceTotal->part.int_value += static_cast<int>(std::ceil(static_cast<float>(t) - x * static_cast<float>(t)));
      Saving_StoringFile::Saving(scoreReduceTotal);
    }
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
  if (showBlock) showBlock->text = "BLOCK " + std::to_string(WS::currentBlock);
  Show(showBlock, true);
  auto* gen = reference ? reference->Target<BricksGenerator>(REF::bricksGenerator) : nullptr;
  if (WS::currentBlock > 1 && gen && gen->skipLevels == 1) ScoreBrick("100");
  TimedQueue::Current().Sequence("CornersBanner", this).Wait(0.6f).Call([this] { ScoreImplemented(); });
}

}  // namespace inward
