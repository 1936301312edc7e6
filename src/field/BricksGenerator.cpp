#include "field/BricksGenerator.h"

#include "effects/AnimateBackground.h"

#include <algorithm>
#include <cassert>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>

#include "field/GameClearedScript.h"
#include "field/GridObject.h"
#include "field/HexaGrid.h"
#include "field/CloseItemChanger.h"
#include "game/BallSetRole.h"
#include "game/BordersRole.h"
#include "game/HeadsUpRole.h"
#include "game/LauncherRole.h"
#include "game/OptionValues.h"
#include "game/REF.h"
#include "game/StoredColorsData.h"
#include "platform/io/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"
#include "state/WS.h"
#include "toolkit/Quorvel_v012.h"

namespace inward {
namespace {

constexpr Color wallGrey{0.06603771f, 0.06603771f, 0.06603771f, 1};
constexpr Color wallWarning{0.09f, 0.03f, 0.03f, 1};
constexpr Color warningColor{0.89f, 0.f, 0.f, 0.4666667f};

// Hits-mode growth by the level at the start of the pass: balls (classic, other) and strength.
struct HitsGrowth {
  int ballsClassic, ballsOther, strength;
};
HitsGrowth HitsGrowthAt(int level) {
  switch (level) {
    case 0: return {2, 1, 2};
    case 1: return {6, 3, 1};
    case 2: return {1, 0, 3};
    case 3: return {1, 0, 9};
    default: return {3, 2, 4};
  }
}

// Halves to even, as the game's rounding does.
int RoundHalfEven(float v) { return static_cast<int>(std::nearbyint(v)); }

// Quorvel_v012::Random(min, max) for one range drawn again and again: the very same engine draws in the
// same order, so a seed builds the same board, with the spans and rejection limits of its 7 to 22
// uniform draws worked out once. The balance makes one such draw per point of energy (14000 at the end
// of the time table), where working them out on every draw cost most of the level's time.
class QuarteredDraw {
public:
  QuarteredDraw(RandomSource& source, int min, int max) : source(source) {
    const int hi = max + 1;  // callers keep max below INT_MAX
    const int d = hi - min;
    const int mid = min + d / 2;
    const int quarter = d / 4;
    count = Span(5, 20);
    whole = Span(min, hi);
    lowerHalf = Span(min, mid);
    upperHalf = Span(mid, hi);
    lowerQuarter = mid - quarter;
    upperQuarter = mid + quarter;
    lowerNear = Span(lowerQuarter, mid);
    lowerFar = Span(min, lowerQuarter);
    upperNear = Span(mid, upperQuarter);
    upperFar = Span(upperQuarter, hi);
    this->mid = mid;
  }

  int Next() {
    const int n = Draw(count);
    int b = whole.min;
    if (whole.span > 0 && n > 0) {
      // Only the last of the n draws is kept, so only it needs reducing to the range.
      std::uint32_t v = 0;
      for (int i = 0; i < n; ++i) v = Accepted(whole);
      b = whole.min + static_cast<int>(v % whole.span);
    }
    if (b < mid) {
      const int c = Draw(lowerHalf);
      return c >= lowerQuarter ? Draw(lowerNear) : Draw(lowerFar);
    }
    const int c = Draw(upperHalf);
    return c < upperQuarter ? Draw(upperNear) : Draw(upperFar);
  }

private:
  // RandomSource::Range(min, maxExclusive), worked out ahead.
  struct Range {
    int min = 0;
    std::uint32_t span = 0;  // 0: the range is empty and the draw takes nothing from the source
    std::uint64_t limit = 0;
  };
  static Range Span(int min, int maxExclusive) {
    Range r;
    r.min = min;
    if (maxExclusive <= min) return r;
    r.span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - min);
    r.limit = (0x100000000ull / r.span) * r.span;
    return r;
  }
  std::uint32_t Accepted(const Range& r) {
    std::uint64_t v;
    do {
      v = source.NextUInt();
    } while (v >= r.limit);
    return static_cast<std::uint32_t>(v);
  }
  int Draw(const Range& r) { return r.span == 0 ? r.min : r.min + static_cast<int>(Accepted(r) % r.span); }

  RandomSource& source;
  Range count, whole, lowerHalf, upperHalf, lowerNear, lowerFar, upperNear, upperFar;
  int mid = 0, lowerQuarter = 0, upperQuarter = 0;
};

}  // namespace

void BricksGenerator::Awake() {
  if (!reference) reference = REF::Find();
}

bool BricksGenerator::TimeMode() const { return WS::crrentMode; }

Color BricksGenerator::LevelColor(const std::vector<Color>& table, int level, std::size_t tableLength) {
  if (table.empty()) return Color::White();
  long index = level <= static_cast<long>(tableLength) ? level : level - 8;
  const long n = static_cast<long>(table.size());
  // Past the table a long game would run off the end; stepping back by eight keeps the last eight
  // colours cycling, which is what the single step back does for the first levels past the table.
  while (index >= n) index -= n >= 8 ? 8 : n;
  if (index < 0) index = 0;
  return table[static_cast<std::size_t>(index)];
}

float BricksGenerator::EnergyWeight(int e) {
  std::string digits = std::to_string(std::abs(e));
  if (digits.size() < 2) digits = "0" + digits;
  return std::strtof(("1." + digits).c_str(), nullptr);
}

void BricksGenerator::RestartStoredBlocks() {
  if (unlockedBlocks > static_cast<int>(sourceHidden.blocks.size())) unlockedBlocks = static_cast<int>(sourceHidden.blocks.size());
  blocksThisRun = source.blocks;
  for (int i = 0; i < unlockedBlocks; ++i) blocksThisRun.push_back(sourceHidden.blocks[static_cast<std::size_t>(i)]);

  if (auto* nct = reference ? reference->Target<LauncherRole>(REF::centerThrow) : nullptr) {
    nct->TintArrow(WS::_ShooterColor * Color{0.5f, 0.5f, 0.5f, 0.425f});
  }

  storingMaxEnergy = 0;
  stopProcess = false;
  if (auto* balls = reference ? reference->Target<BallSetRole>(REF::bulletsController) : nullptr) {
    balls->ActivateGravity(false);
    balls->SetLockCoroutine(false);
    balls->SetGravityPower(0);
    balls->SetBallSpeed(3.5f);
  }

  for (GameObject* bg : gameObject->GetScene() ? gameObject->GetScene()->FindObjectsWithTag("HEXAGON_BG")
                                               : std::vector<GameObject*>{}) {
    std::vector<SpriteRenderer*> renderers;
    bg->GetComponentsInChildren<SpriteRenderer>(renderers, true);
    for (SpriteRenderer* r : renderers) {
      const float a = OptionValues::trasparentDisabled ? 1.f : Quorvel_v012::Vec2Random({0.33f, 1.057f});
      r->color = {0.7f, 0.7f, 0.7f, a};
    }
  }

  for (const Ref<SpriteRenderer>& w : outerWalls) {
    if (w) w->color = wallGrey;
  }
  if (wait) wait->gameObject->SetActive(false);
  if (auto* borders = reference ? reference->Target<BordersRole>(REF::borderSystem) : nullptr) borders->ResetMovement();

  Mzc::OperationEqualsInt(WS::lckScore, "0");
  WS::currentBlock = 0;
  currentLevel = -1;
  storedRanThisRun.clear();
}

void BricksGenerator::RaiseRecord(int level0) {
  const bool time = TimeMode();
  const bool classic = WS::classicMode;
  int& record = time ? (classic ? WS::reachBlockTimeClassic : WS::reachBlockTime)
                     : (classic ? WS::reachBlockHitsClassic : WS::reachBlockHits);
  const char* key = time ? (classic ? "ReachClassicTime" : "ReachBlocksTime")
                         : (classic ? "ReachClassicHits" : "ReachBlocksHits");
  if (record >= level0 + 2) return;
  Storing_FilePtr stored = Saving_StoringFile::GenerateAndLoad(std::make_shared<Storing_File>(), key);
  if (stored) {
    stored->part.int_value = level0 + 2;
    Saving_StoringFile::Saving(stored);
  }
  record = level0 + 2;
}

int BricksGenerator::InputBlock() {
  const int level0 = currentLevel;
  const bool time = TimeMode();
  const bool classic = WS::classicMode;
  if (classic) {
    skipLevels = 1;
    StoredColorsData::currentValuesUnlocking.x = 2;
  }
  auto* nct = reference ? reference->Target<LauncherRole>(REF::centerThrow) : nullptr;
  auto* balls = reference ? reference->Target<BallSetRole>(REF::bulletsController) : nullptr;
  for (int pass = 0; pass < skipLevels; ++pass) {
    const int level = currentLevel;
    WS::currentBlock += 1;
    StoredColorsData::currentValuesUnlocking.y = WS::currentBlock;
    if (WS::currentBlock == 1) {
      const int start = Mzc::ToInt(Mzc::ReceiveInt(WS::currentPlusBalls)) - WS::totalBulletsReduceInt + 1;
      if (time) {
        if (nct) nct->SetCurrentBullets(classic ? 10 : start);
        int& record = classic ? WS::reachBlockTimeClassic : WS::reachBlockTime;
        if (record == 0) record = 1;
        if (nct) nct->SetWaitingTime(3.8f);
      } else {
        if (nct) nct->SetCurrentBullets(classic ? 18 : start);
        int& record = classic ? WS::reachBlockHitsClassic : WS::reachBlockHits;
        if (record == 0) record = 1;
        if (balls) balls->SetHits(1);
      }
    } else {
      if (balls && balls->BallSpeed() < 5.7f) balls->SetBallSpeed(balls->BallSpeed() + balls->SpeedPlus());
      if (time) {
        if (nct) nct->SetCurrentBullets(nct->CurrentBullets() + (classic ? 4 : (level == 3 ? 0 : 1)));
        if (nct) nct->SetWaitingTime(nct->WaitingTime() + 0.2f);
        if (level >= static_cast<int>(energyLevel.size()) - 1) {
          storingMaxEnergy += static_cast<float>(storingMaxMultiply * 100 + 300);
          storingMaxMultiply += 1;
        }
      } else {
        const HitsGrowth g = HitsGrowthAt(level);
        if (nct) nct->SetCurrentBullets(nct->CurrentBullets() + (classic ? g.ballsClassic : g.ballsOther));
        if (balls) balls->SetHits(balls->Hits() + g.strength);
        if (level >= static_cast<int>(energyLevelHits.size()) - 1) {
          storingMaxEnergy = static_cast<float>(storingMaxMultiply * 500 + 1000);
          storingMaxMultiply += 1;
        }
      }
      RaiseRecord(level0);
    }
    currentLevel += 1;
  }
  if (nct) nct->HidingAuto();
  auto* panel = Engine::Current().FindObjectOfType<GameClearedScript>(true);
  if (!panel || !panel->RunWhenCleared(currentLevel, skipLevels, [this] { FinishGeneration(); })) FinishGeneration();
  skipLevels = 1;
  return currentLevel;
}

void BricksGenerator::FinishGeneration() {
  if (auto* hud = reference ? reference->Target<HeadsUpRole>(REF::corners) : nullptr) {
    hud->TextBallsAmmount();
    hud->ShowBlockAndBonus();
  }
  StartRoutine(ThisGeneration());
}

Routine BricksGenerator::ThisGeneration() {
  while (showClearPanel) co_await WaitFixedStep();
  Report report;
  report.level = currentLevel;
  auto started = std::chrono::steady_clock::now();
  sectorDrawsThisLevel = 0;
  if (!output) {
    Debug::LogError("LEVEL GENERATION: NO BOARD");
    co_return;
  }

  ApplyBrickRange();
  RunAttempts(report);

  if (auto* borders = reference ? reference->Target<BordersRole>(REF::borderSystem) : nullptr) borders->ResetMovement();

  // The animated backgrounds restart here, off for the rest of this frame and on again after it.
  report.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  AnimateBackground::ActivationAll(false);
  co_await WaitEndOfFrame();
  AnimateBackground::ActivationAll(true);
  started = std::chrono::steady_clock::now();
  if (!output) {
    Debug::LogError("LEVEL GENERATION: THE BOARD IS GONE (LEVEL " + std::to_string(currentLevel) + ")");
    co_return;
  }

  GiveEnergies(report);
  // A target at or above the brick count removes a brick each time the running sum meets the count;
  // on a small board that can go on until no brick is left, and an empty board would stand for ever
  // with nothing to clear and nothing to reach the ring. Such a level is built again.
  while (report.cells > 0 && output->CountTotalBricks() == 0 && report.rebuilds < maxRebuilds) {
    Debug::LogWarning(std::string(emptiedMessage) + std::to_string(currentLevel) + ")");
    ++report.rebuilds;
    RunAttempts(report);
    GiveEnergies(report);
  }
  // Only the attempt that was kept counts as this level's blocks.
  storedRanThisRun.insert(storedRanThisRun.end(), storedRanThisRunStored.begin(), storedRanThisRunStored.end());

  if (!TimeMode() && output->CountTotalBricks() > 0) {
    if (GridObject* gravity = output->GetRandomBrick()) {
      gravity->brickType = 1;
      gravity->ChooseBrickType();
    }
    if (GridObject* blast = output->GetRandomBrick()) {
      blast->brickType = 2;
      blast->ChooseBrickType();
    }
  }

  output->ScoreEnergyUpdate();
  if (auto* hud = reference ? reference->Target<HeadsUpRole>(REF::corners) : nullptr) hud->TextBricks();
  InputDanger();

  report.bricks = output->CountTotalBricks();
  report.energy = output->CountTotalEnergy();
  report.ms += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  lastReport = report;
  if (onGenerated) onGenerated();
}

void BricksGenerator::ApplyBrickRange() {
  const std::vector<Vector2Int>& ranges = TimeMode() ? maxBricksTime : maxBricksHits;
  if (ranges.empty()) return;
  const std::size_t i = static_cast<std::size_t>(std::max(0, currentLevel));
  maxBricks = ranges[std::min(i, ranges.size() - 1)];
}

void BricksGenerator::RunAttempts(Report& report) {
  output->RefreshAllBricks();
  int attempts = 0;
  while (output->CountTotalBricks() < maxBricks.x || output->CountTotalBricks() > maxBricks.y) {
    if (attempts == maxAttempts) {
      Debug::LogWarning(std::string(attemptsMessage) + std::to_string(maxAttempts) + " ATTEMPTS, KEEPING " +
                        std::to_string(output->CountTotalBricks()) + " BRICKS (LEVEL " + std::to_string(currentLevel) + ")");
      report.bounded = true;
      break;
    }
    GenerationOfBlocks();
    ++attempts;
  }
  report.attempts += attempts;
  if (sectorDrawsThisLevel < 0) report.bounded = true;
  report.sectorDraws = sectorDrawsThisLevel;
}

void BricksGenerator::GiveEnergies(Report& report) {
  output->RefreshAllBricks();
  std::vector<GridObject*> list = output->GiveBricksThatHaveSomething();
  const int f = static_cast<int>(list.size());
  report.cells = f;

  const bool time = TimeMode();
  const std::vector<Vector3Int>& table = time ? energyLevel : energyLevelHits;
  const std::vector<Color>& colours = time ? colorLevel : colorLevelHits;
  const int n = static_cast<int>(table.size());
  float target = 0;
  int ry = 0, rz = 0;
  if (currentLevel < n) {
    target = static_cast<float>(table[static_cast<std::size_t>(currentLevel)].x);
  } else if (n > 0) {
    const Vector3Int& e = table.back();
    target = storingMaxEnergy + static_cast<float>(e.x);
    ry = e.y;
    rz = e.z;
  }
  if (time && WS::classicMode && currentLevel == 4) {
    target -= 900;
    // The classic cut is fixed, but the time table's level 4 is tuned for the block variant and may sit
    // below it; a target under 1 would leave nothing to balance, so the level asks 1 (every brick ends
    // at 1, as the balance's last step gives).
    if (target < 1) {
      static bool logged = false;
      if (!logged) {
        logged = true;
        Debug::Log("LEVEL GENERATION: THE CLASSIC CUT LEAVES NO TARGET AT LEVEL 4, USING 1");
      }
      target = 1;
    }
  }
  report.target = target;
  const int m = Quorvel_v012::Random(ry, rz);
  const Color base = LevelColor(colours, currentLevel, static_cast<std::size_t>(n));

  if (f == 0) {
    Debug::LogWarning("LEVEL GENERATION: NO BRICK TO GIVE ENERGY (LEVEL " + std::to_string(currentLevel) + ")");
  } else {
    for (GridObject* g : list) {
      const int e = g->energy;
      const float k = addingIntensityColor * (static_cast<float>(e) / 25.f / 2.1f + 0.3f - 0.4f);
      g->SetColor(base + Color{k, k, k, k});
      const float p = EnergyWeight(e);
      g->energy = RoundHalfEven((target / static_cast<float>(f)) * (p * static_cast<float>(m) - static_cast<float>(m)));
      g->SetText();
    }

    // Balance. The sum and the count are kept here as the cells change: only this loop touches the
    // cells, so they equal what CountTotalEnergy / CountTotalBricks would give (checked in debug
    // builds), and a pass costs a draw instead of two scans of the board.
    int sum = output->CountTotalEnergy();
    int full = output->CountTotalBricks();
    const long long cap = 16LL * (static_cast<long long>(std::fabs(target - static_cast<float>(sum))) + f) + 1000;
    long long passes = 0;
    QuarteredDraw pick(Engine::Current().random, 0, f - 1);  // Quorvel_v012::Random(0, f - 1)
    // A pass moves the sum by one point, so the balance costs as many passes as the start misses the
    // target by. Within the tables that is at most the table's largest target. Past them the target
    // grows with the square of the level and the weighted start misses it by up to a fifth: 500000
    // passes (0.1 s) at level 250, seconds further on, and a long game gets there. So past the
    // tables, while the sum is more than three points per brick away, every brick first takes an
    // even share of the distance in whole points, which is what the random passes give it on average;
    // the passes then settle the last two or three points per brick at random. A brick going down
    // keeps at least 1, as a pass leaves it; the share is taken only once the sum is above the brick
    // count, where no pass can empty a brick any more.
    const bool spreadEvenly = currentLevel >= n;
    auto spreadShare = [&]() -> bool {
      const long long gap = static_cast<long long>(target) - sum;
      const long long span = 3LL * full;
      if (full == 0 || sum <= full || (gap < span && -gap < span)) return false;
      const long long share = (gap > 0 ? gap : -gap) / full - 2;
      long long moved = 0;
      for (GridObject* g : list) {
        if (!g->hasSomething) continue;
        const long long step = gap > 0 ? share : -std::min<long long>(share, g->energy - 1);
        if (step == 0) continue;
        g->energy += static_cast<int>(step);
        moved += step;
        g->SetText();
      }
      sum += static_cast<int>(moved);
      return moved != 0;
    };
    while (static_cast<float>(sum) != target) {
      if (spreadEvenly && spreadShare()) continue;
      if (passes == cap) {
        Debug::LogWarning(std::string(balanceMessage) + std::to_string(passes) + " PASSES AT " + std::to_string(sum) +
                          " OF " + std::to_string(static_cast<long long>(target)) + " (LEVEL " +
                          std::to_string(currentLevel) + ")");
        report.bounded = true;
        break;
      }
      ++passes;
      GridObject* g = list[static_cast<std::size_t>(pick.Next())];
      const bool counts = g->hasSomething;  // an emptied cell stays in the list but no longer counts
      if (target > static_cast<float>(sum)) {
        g->energy += 1;
        if (counts) sum += 1;
      }
      if (target < static_cast<float>(sum) && g->energy >= 2) {
        g->energy -= 1;
        if (counts) sum -= 1;
      }
      if (full == sum) {
        if (counts) {
          sum -= g->energy;
          full -= HexaGrid::DetectFullBrick(g) ? 1 : 0;
        }
        g->energy = 0;
        g->SetEmpty();
      }
      g->SetText();
#ifndef NDEBUG
      if ((passes & 255) == 0) {
        assert(sum == output->CountTotalEnergy() && full == output->CountTotalBricks() && "balance lost track of the board");
      }
#endif
    }
    report.balancePasses += static_cast<int>(passes);

    for (GridObject* g : output->GiveBricksThatHaveSomething()) {
      if (g->energy <= 0) {
        g->energy = 1;
        g->SetText();
      }
    }
  }
}

void BricksGenerator::GenerationOfBlocks() {
  // Empties and refreshes the board; no cell comes or goes during the attempt, so the blocks are laid
  // on that list without refreshing it for each one.
  output->SetAllBricksEmpty();
  generationPosition.Reset();
  emptyGenerated = 0;
  storedRanThisRunStored.clear();
  if (blocksThisRun.empty()) {
    Debug::LogError("LEVEL GENERATION: THE BLOCK POOL IS EMPTY");
    return;
  }
  const int poolSize = static_cast<int>(blocksThisRun.size());
  int draws = 0;
  while (!generationPosition.DetectCompleted()) {
    if (draws == maxSectorDraws) {
      Debug::LogWarning(std::string(sectorsMessage) + std::to_string(maxSectorDraws) + " DRAWS (LEVEL " +
                        std::to_string(currentLevel) + ")");
      sectorDrawsThisLevel = -1;  // marks the level as bounded
      return;
    }
    ++draws;
    const int a = Quorvel_v012::Random(0, poolSize - 1);
    const bool usedBefore = std::find(storedRanThisRun.begin(), storedRanThisRun.end(), a) != storedRanThisRun.end();
    if (!usedBefore || Quorvel_v012::Random(0, 100) < 20) PlaceBlock(a);
  }
  if (sectorDrawsThisLevel >= 0) sectorDrawsThisLevel += draws;
}

void BricksGenerator::PlaceBlock(int random) {
  const int r = Quorvel_v012::Random(0, 100);
  if (r >= 5) {
    if (random < 0 || random >= static_cast<int>(blocksThisRun.size())) return;
    // The block is only read, so the pool's own record serves as the copy.
    const SingleBlock& block = blocksThisRun[static_cast<std::size_t>(random)];
    generationPosition.buildBlock = [this, &block] { output->GenBlocksInstantCached(block.bricks); };
    if (generationPosition.Detection(block.positions)) storedRanThisRunStored.push_back(random);
    generationPosition.buildBlock = nullptr;
  } else if (emptyGenerated <= 1) {
    emptyGenerated += 1;
    if (sourceEmpty.blocks.empty()) return;
    const int e = Quorvel_v012::Random(0, static_cast<int>(sourceEmpty.blocks.size()) - 1);
    const SingleBlock& block = sourceEmpty.blocks[static_cast<std::size_t>(e)];
    generationPosition.buildBlock = [this, &block] { output->GenBlocksInstantCached(block.bricks); };
    generationPosition.Detection(block.positions);
    generationPosition.buildBlock = nullptr;
  }
}

void BricksGenerator::InputDanger() {
  if (output) output->GenDanger(dangerDefault.bricks);
}

Transform* BricksGenerator::ReceiveNearest(const std::vector<Transform*>& list) {
  Transform* best = nullptr;
  float bestDistance = 0;
  for (Transform* t : list) {
    const float d = t->Position().Magnitude();
    if (!best || d < bestDistance) {
      best = t;
      bestDistance = d;
    }
  }
  return best;
}

Vector3 BricksGenerator::ReceiveNearestBrick() {
  if (!output) return {};
  output->RefreshAllBricks();
  Transform* t = ReceiveNearest(output->GiveBricksThatHaveSomethingTransform());
  return t ? t->Position() : Vector3{};
}

Routine BricksGenerator::SuperSingleProcess() {
  bricksStored.clear();
  if (wait) {
    wait->gameObject->SetActive(false);
    wait->transform->SetLocalScale({1.17f, 1.17f, 0.3f});
  }
  if (!output) co_return;
  output->RefreshAllBricks();
  // Nearest first; the stable sort keeps cell-index order among equal distances, as taking the
  // nearest remaining one again and again does.
  const std::vector<Transform*> bricks = output->GiveBricksThatHaveSomethingTransform();
  bricksStored.assign(bricks.begin(), bricks.end());
  std::stable_sort(bricksStored.begin(), bricksStored.end(), [](const Ref<Transform>& a, const Ref<Transform>& b) {
    return a->Position().Magnitude() < b->Position().Magnitude();
  });
  // Looked up again after the waits: the display may be gone by then, the table is watched.
  auto hudNow = [this] { return reference ? reference->Target<HeadsUpRole>(REF::corners) : nullptr; };
  if (auto* hud = hudNow()) hud->ShowPause(false);

  for (std::size_t i = 0; i < bricksStored.size() && !stopProcess; ++i) {
    Transform* brick = bricksStored[i].Get();
    if (!brick) continue;  // its cell went since the step began
    if (auto* cell = brick->Owner().GetComponent<GridObject>(); cell && cell->coli) cell->coli->GridHexChange();
    co_await WaitEndOfFrame();
  }
  if (!output) {
    Debug::LogError("INWARD STEP: THE BOARD IS GONE");
    if (auto* hud = hudNow()) hud->ShowPause(true);
    co_return;
  }

  for (const Ref<SpriteRenderer>& w : outerWalls) {
    if (w) w->color = wallGrey;
  }
  output->RefreshAllBricks();
  bool warn = false;
  for (GridObject* g : output->allBricks) {
    if (HexaGrid::DetectFullBrick(g) && g->nearBrick) {
      warn = true;
      break;
    }
  }
  if (warn) {
    for (const Ref<SpriteRenderer>& w : outerWalls) {
      if (w) w->color = wallWarning;
    }
    if (wait) {
      wait->color = warningColor;
      wait->transform->SetLocalScale({1.36f, 1.36f, 0.3f});
      wait->gameObject->SetActive(true);
    }
  }
  if (auto* hud = hudNow()) hud->ShowPause(true);
  if (!stopProcess) {
    if (auto* balls = reference ? reference->Target<BallSetRole>(REF::bulletsController) : nullptr) {
      balls->StartFinishAndEnable(0);
    }
  }
}

}  // namespace inward
