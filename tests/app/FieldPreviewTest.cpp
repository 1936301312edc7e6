#include <gtest/gtest.h>

#include "app/FieldPreview.h"
#include "field/FieldTestSupport.h"
#include "flow/GameOverPanel.h"
#include "platform/core/GameObject.h"

namespace inward::test {
namespace {

class FieldPreviewTest : public FieldTest {};

// The preview plays across seconds of frames; whichever of its two parts goes mid-step, it stops
// without touching it again (the sanitizer build checks) and the rest of the field lives on.
TEST_F(FieldPreviewTest, StopsWhenTheGeneratorOrThePanelGoesMidStep) {
  for (const bool generatorGoes : {true, false}) {
    SCOPED_TRACE(generatorGoes ? "generator" : "panel");
    RebuildField();
    auto* preview = engine->ActiveScene().CreateObject("FieldPreview")->AddComponent<FieldPreview>();
    preview->generator = field.generator;
    preview->gameOver = field.gameOver;
    preview->stepSeconds = 0.1f;
    preview->restartSeconds = 0.1f;
    // Built, then inside the first inward step (one brick per frame, far more bricks than frames).
    for (int i = 0; i < 20; ++i) engine->Step();
    ASSERT_GT(field.grid->CountTotalBricks(), 0);
    engine->Destroy(generatorGoes ? field.generator->gameObject : field.gameOver->gameObject);
    // Long enough for a step that keeps going on its own to end, and for a restart to have begun.
    for (int i = 0; i < 240; ++i) engine->Step();
    EXPECT_EQ(engine->RoutineCount(), 0u) << "the preview has stopped";
    engine->Destroy(preview->gameObject);
    engine->Step();
  }
}

}  // namespace
}  // namespace inward::test
