#pragma once
// The play field in a headless engine with a seeded random source, over a fresh save folder: the
// shipped board and levels, or a small board of the test's own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "field/BoardContent.h"
#include "field/BricksGenerator.h"
#include "app/scenes/GameSceneBuilder.h"
#include "field/GridObject.h"
#include "field/HexaGrid.h"
#include "platform/core/Engine.h"
#include "state/Mzc.h"
#include "state/StateTestSupport.h"
#include "state/WS.h"

namespace inward::test {

// The shipped content, loaded once for the whole run (it is only read).
inline const BoardContent& ShippedContent() {
  static const BoardContent content = BoardContent::LoadShipped();
  return content;
}

class FieldTest : public SaveFolderTest {
protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    EngineOptions options;
    options.seed = seed;
    engine = std::make_unique<Engine>(options);
    WS::lckScore = Mzc::GenerateLock("0", "field-test-score");
    WS::currentPlusBalls = Mzc::GenerateLock("0", "field-test-balls");
    WS::totalScoreModeTime = Mzc::GenerateLock("0", "field-test-total-time");
    WS::totalScoreModeHits = Mzc::GenerateLock("0", "field-test-total-hits");
  }
  void TearDown() override {
    engine.reset();
    SaveFolderTest::TearDown();
  }

  // Builds the shipped field and lets the board start (it empties itself in its first frame).
  void BuildField(const BoardContent& content = ShippedContent()) {
    field = GameSceneBuilder::Build(engine->ActiveScene(), content);
    engine->Step();
  }

  // A fresh field in place of the current one (the old one goes at the end of a frame first).
  void RebuildField() {
    if (field.root) engine->Destroy(field.root);
    engine->Step();
    BuildField();
  }

  // Starts a game in the given mode and waits for the first board.
  void StartGame(bool timeMode, bool classic, int skip = 1) {
    WS::crrentMode = timeMode;
    WS::classicMode = classic;
    field.generator->skipLevels = skip;
    field.generator->RestartStoredBlocks();
    field.generator->InputBlock();
    FinishBoard();
  }

  // Steps frames until the running generation has finished (bounded).
  void FinishBoard() {
    generated = false;
    field.generator->onGenerated = [this] { generated = true; };
    for (int i = 0; i < 20 && !generated; ++i) engine->Step();
    ASSERT_TRUE(generated) << "the board was not built within 20 frames";
  }

  // The board cleared by play: every brick gone, then the next level.
  void ClearAndAdvance() {
    field.grid->SetAllBricksEmpty();
    field.generator->InputBlock();
    FinishBoard();
  }

  GridObject* Cell(int index) const { return field.grid->allBricks.at(static_cast<std::size_t>(index)); }

  std::uint32_t seed = 7;
  std::unique_ptr<Engine> engine;
  FieldScene field;
  bool generated = false;
};

}  // namespace inward::test
