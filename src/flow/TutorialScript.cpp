/*
 * Reads the tutorial's texts and brick layouts from JSON, checks them against the board and plays
 * them as a fixed run of stages. Loading goes on past a fault where it can, so `valid` tells
 * whether the content is complete. Start sets the shared WS state and launches one routine, which
 * sets up a stage, waits until the board holds no bricks, pauses and goes on to the next. The skip
 * button and the end of that routine both leave through LoadingScene, which resets the tutorial
 * flag and the time scale before the next scene loads.
 */
#include "flow/TutorialScript.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "field/BoardContent.h"
#include "field/GridObject.h"
#include "field/HexaGrid.h"
#include "game/REF.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/io/BoundedJson.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "state/WS.h"

namespace inward {

// ---- content ----------------------------------------------------------------------------------

namespace {

using nlohmann::json;

constexpr std::size_t kTextCount = 8;
constexpr std::size_t kMaxContentBytes = std::size_t{1} << 20;

// Logs and marks the content invalid without throwing; the caller decides whether to return or to
// go on and report further faults.
void Fault(TutorialContent& c, const std::string& path, const std::string& what) {
  Debug::LogError("TUTORIAL CONTENT: " + path + ": " + what);
  c.valid = false;
}

}  // namespace

TutorialContent TutorialContent::LoadShipped(const BoardContent& board) {
  return Load(AssetsFolder() + "/tutorial/tutorial.json", board);
}

TutorialContent TutorialContent::Load(const std::string& path, const BoardContent& board) {
  TutorialContent c;
  c.valid = true;
  // Eight empty texts from the outset, so the early returns below still hand back a full set.
  c.texts.assign(kTextCount, std::string());
  const std::optional<std::string> text = Files::ReadText(path, kMaxContentBytes);
  if (!text) {
    Fault(c, path, "cannot be read");
    return c;
  }
  const std::optional<json> parsed = ParseBoundedJson(*text, kMaxContentBytes, 16, nullptr);
  if (!parsed || !parsed->is_object()) {
    Fault(c, path, "not a JSON object");
    return c;
  }
  const json& root = *parsed;

  c.texts.clear();
  if (root.contains("texts") && root["texts"].is_array()) {
    // An entry that is not text becomes an empty string, which keeps the texts after it at their
    // own indexes.
    for (const json& t : root["texts"]) c.texts.push_back(t.is_string() ? t.get<std::string>() : std::string());
  }
  if (c.texts.size() != kTextCount) Fault(c, path, "\"texts\" needs eight texts");
  c.texts.resize(kTextCount);

  // Board rows by cell index, as the layouts write them.
  std::vector<int> rowSizes;
  // Counts the cells of each row: cells in rows 0, 0 and 1 give {2, 1}. Cells with a negative row
  // are left out.
  for (const BoardCell& cell : board.cells) {
    if (cell.row < 0) continue;
    if (static_cast<std::size_t>(cell.row) >= rowSizes.size()) rowSizes.resize(static_cast<std::size_t>(cell.row) + 1, 0);
    ++rowSizes[static_cast<std::size_t>(cell.row)];
  }
  const json* blocks = nullptr;
  if (root.contains("tutorialBlocks") && root["tutorialBlocks"].is_object() &&
      root["tutorialBlocks"].contains("blocks") && root["tutorialBlocks"]["blocks"].is_array()) {
    blocks = &root["tutorialBlocks"]["blocks"];
  }
  if (!blocks) {
    Fault(c, path, "missing \"tutorialBlocks\".\"blocks\"");
    return c;
  }
  for (std::size_t i = 0; i < blocks->size(); ++i) {
    const json& b = (*blocks)[i];
    const std::string where = "tutorialBlocks.blocks[" + std::to_string(i) + "]";
    SingleBlock block;
    if (b.is_object() && b.contains("nam") && b["nam"].is_string()) block.nam = b["nam"].get<std::string>();
    if (b.is_object() && b.contains("quality") && b["quality"].is_string()) block.quality = b["quality"].get<std::string>();
    const json* rows = b.is_object() && b.contains("bricks") ? &b["bricks"] : nullptr;
    bool ok = rows && rows->is_array() && rows->size() == rowSizes.size();
    if (!ok) Fault(c, path, where + ": needs one row text per board row (" + std::to_string(rowSizes.size()) + ")");
    for (std::size_t r = 0; ok && r < rows->size(); ++r) {
      if (!(*rows)[r].is_string()) {
        Fault(c, path, where + ": row " + std::to_string(r) + " is not text");
        ok = false;
        break;
      }
      std::istringstream in((*rows)[r].get<std::string>());
      std::string token;
      int count = 0;
      while (in >> token) {
        BricksBlock record;
        if (!BoardContent::ParseRecord(token, record)) {
          Fault(c, path, where + ": row " + std::to_string(r) + ": bad record \"" + token.substr(0, 8) + "\"");
          ok = false;
          break;
        }
        // Records of all rows go into one flat list, so a place in it depends on the row sizes:
        // with rows of 2 and 3 cells, row 1 starts at bricks[2]. That is why each row's count has
        // to match exactly.
        block.bricks.push_back(record);
        ++count;
      }
      if (ok && count != rowSizes[r]) {
        Fault(c, path, where + ": row " + std::to_string(r) + " holds " + std::to_string(count) + " records for " +
                           std::to_string(rowSizes[r]) + " cells");
        ok = false;
      }
    }
    // A broken layout places nothing rather than half a board.
    if (!ok) block.bricks.clear();
    // Pushed even when its bricks were cleared, because stages pick layouts by index and a dropped
    // one would shift those after it.
    c.tutorialBlocks.blocks.push_back(std::move(block));
  }
  // The highest layout index used by a stage, plus one: indexes 0 and 2 need 3 layouts. A stage
  // with -1 asks for none.
  int needed = 0;
  for (int b : TutorialScript::stageBlocks) needed = std::max(needed, b + 1);
  if (static_cast<int>(c.tutorialBlocks.blocks.size()) < needed) {
    Fault(c, path, "the stages need " + std::to_string(needed) + " layouts");
  }
  return c;
}

// ---- the script --------------------------------------------------------------------------------

float TutorialScript::CameraSize(float aspect) {
  // The narrower the screen, the larger the view: aspect 0.5 gives 5.55 + 1.17^6 - 1.75, about
  // 6.37.
  if (aspect < 0.58f) return 5.55f + std::pow(1.67f - aspect, 6.f) - 1.75f;
  return 5.55f;
}

void TutorialScript::SetTexts(const std::vector<std::string>& texts) {
  StringBig* fields[] = {&firstText, &secondText, &thirdText, &fourthText,
                         &fifthText, &sixthText, &seventhText, &eighthText};
  // Fields beyond the end of a short list are emptied rather than left with an earlier text.
  for (std::size_t i = 0; i < std::size(fields); ++i) fields[i]->value = i < texts.size() ? texts[i] : std::string();
}

const StringBig& TutorialScript::StageText(int index) const {
  const StringBig* fields[] = {&firstText, &secondText, &thirdText, &fourthText,
                               &fifthText, &sixthText, &seventhText, &eighthText};
  return *fields[static_cast<std::size_t>(std::clamp(index, 0, 7))];
}

// Looked up at each call and null when `reference` is empty or has no such target, so callers
// check the result.
HexaGrid* TutorialScript::Grid() const { return reference ? reference->Target<HexaGrid>(REF::hexaGrid) : nullptr; }

NewBulletsController* TutorialScript::Balls() const {
  return reference ? reference->Target<NewBulletsController>(REF::bulletsController) : nullptr;
}

NewCenterThrow* TutorialScript::Launcher() const {
  return reference ? reference->Target<NewCenterThrow>(REF::centerThrow) : nullptr;
}

void TutorialScript::Start() {
  WS::tutorialMode = true;
  // Full speed whatever the scene before left behind (a slow-motion start cut short by a load).
  Time::SetTimeScale(1);

  Camera* camera = cam ? cam.Get() : Camera::Main();
  if (camera) camera->orthographicSize = CameraSize(camera->Aspect());

  if (textBg) textBg->color = Color::Clear();
  if (skipButton) {
    // Only hidden here; TutorialRun shows the button once the first stage is set up.
    skipButton->onClick.AddListener([this] { LoadingScene(); });
    skipButton->gameObject->SetActive(false);
  }

  // Set before TintArrow below, which reads the shooter colour back from WS.
  WS::_ShooterColor = shooterGrey;
  WS::_BulletsColor = Color::White();
  // The arrow shows the launcher's colour as a game's start would tint it.
  if (NewCenterThrow* launcher = Launcher()) launcher->TintArrow(WS::_ShooterColor);

  StartRoutine(TutorialRun());
}

void TutorialScript::OnDestroy() {
  // The scene went without LoadingScene (a load from elsewhere, the end of the program): the game
  // that follows must still score.
  if (!left) WS::tutorialMode = false;
}

void TutorialScript::ClearText() {
  if (targetText) targetText->text.clear();
}

void TutorialScript::Setting(const std::string& textValue, int plusHits, int block) {
  // Added to the current hits, so the gains of successive stages pile up on the 1 that TutorialRun
  // starts with.
  if (NewBulletsController* balls = Balls()) balls->hits += plusHits;
  if (targetText) targetText->text = textValue;
  if (textBg) textBg->color = stageBg;
  HexaGrid* grid = Grid();
  // A negative block keeps the board as it is, as the closing text does with -1.
  if (block >= 0 && grid) {
    if (static_cast<std::size_t>(block) < tutorialBlocks.blocks.size()) {
      grid->GenBlocksInstant(tutorialBlocks.blocks[static_cast<std::size_t>(block)].bricks);
    } else {
      Debug::LogError("TUTORIAL HAS NO LAYOUT " + std::to_string(block));
    }
  }
  if (!grid) return;
  // Runs after the layout is placed, so the new bricks are tinted as well.
  for (GridObject* cell : grid->GiveBricksThatHaveSomething()) {
    if (cell->brickRenderer) cell->brickRenderer->color = brickGrey;
  }
}

std::vector<Vector2> TutorialScript::BrickPositions() const {
  std::vector<Vector2> out;
  if (HexaGrid* grid = Grid()) {
    for (GridObject* cell : grid->GiveBricksThatHaveSomething()) {
      const Vector3 p = cell->transform->Position();
      out.push_back({p.x, p.y});
    }
  }
  return out;
}

void TutorialScript::LoadingScene() {
  WS::tutorialMode = false;
  // Tells OnDestroy that the flag is already reset, so it does not write to WS again when this
  // scene is torn down.
  left = true;
  // Nothing of the tutorial's play goes on into the next scene: the time scale, the kept-awake screen
  // of automatic shooting, the balls in flight (the scene's routines end with its objects).
  Time::SetTimeScale(1);
  if (NewCenterThrow* launcher = Launcher()) launcher->HidingAuto();
  if (NewBulletsController* balls = Balls()) balls->RetireAllNow();
  StopAllRoutines();
  Engine::Current().scenes.LoadScene(firstScene);
}

Routine TutorialScript::PauseBetweenStages() {
  ClearText();
  // Started on the balls' own component and not awaited, so the pause lasts pauseSeconds however
  // long the removal takes.
  if (NewBulletsController* balls = Balls()) balls->StartRoutine(balls->RemoveAllBalls(0.001f));
  if (textBg) textBg->color = pauseBg;
  co_await WaitSeconds(pauseSeconds);
}

Routine TutorialScript::WaitForStage(int number) {
  // Stage `number` (1-based) ends once progress has moved past number - 1.
  while (progress <= number - 1) {
    // Waits before counting, so at least one fixed step passes between setting up a stage and
    // ending it.
    co_await WaitFixedStep();
    const HexaGrid* grid = Grid();
    // For stage 3 with progress at 2, the first step that finds no bricks makes it 3 and ends the
    // loop. A missing grid counts as an empty board, so the run cannot hang on it.
    if (!grid || grid->CountTotalBricks() == 0) ++progress;
  }
}

Routine TutorialScript::TutorialRun() {
  ClearText();
  if (NewBulletsController* balls = Balls()) {
    balls->StartRoutine(balls->RemoveAllBalls(0.001f));
    balls->hits = 1;
  }
  // False selects the Hits mode, matching the hits count set just above.
  WS::crrentMode = false;
  co_await WaitSeconds(1);
  // The board has emptied itself as it started by now.
  if (HexaGrid* grid = Grid(); grid && !dangerRing.empty()) grid->GenDanger(dangerRing);
  co_await PauseBetweenStages();

  for (int k = 0; k < static_cast<int>(stageBlocks.size()); ++k) {
    stage = k + 1;
    // Text, hits and layout share the index k, so stagePlusHits needs an entry for each one in
    // stageBlocks; `stage` itself counts from 1.
    Setting(StageText(k).value, stagePlusHits[static_cast<std::size_t>(k)], stageBlocks[static_cast<std::size_t>(k)]);
    if (k == 0 && skipButton) skipButton->gameObject->SetActive(true);
    co_await WaitForStage(stage);
    co_await PauseBetweenStages();
  }

  stage = 8;
  // The closing text adds no hits, places no layout and waits for time alone, not for an empty
  // board.
  Setting(eighthText.value, 0, -1);
  if (skipButton) skipButton->gameObject->SetActive(false);
  co_await WaitSeconds(closingSeconds);
  LoadingScene();
}

}  // namespace inward
