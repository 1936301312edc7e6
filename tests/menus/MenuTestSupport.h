#pragma once
// The menu on its own in a headless engine over a fresh save folder: the world state loaded from
// the stores as the game controller loads it, the menu built by MenuBuilder, and a scripted pointer.
#include <gtest/gtest.h>

#include <memory>

#include "app/scenes/MenuBuilder.h"
#include "flow/NewMainControl.h"
#include "menus/NewModeComp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "state/StateTestSupport.h"
#include "state/WS.h"
#include "toolkit/SteppedAnimators.h"

namespace inward::test {

class MenuTest : public SaveFolderTest {
protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    StartProcess();
  }
  void TearDown() override {
    engine.reset();
    SaveFolderTest::TearDown();
  }

  // A new engine with the world state from the stores and the menu, its slide in finished.
  void StartProcess() {
    engine.reset();
    EngineOptions options;
    options.seed = 11;
    engine = std::make_unique<Engine>(options);
    NewMainControl::LoadWorldState();
    menu = MenuBuilder::Build(engine->ActiveScene(), nullptr);
    menu.control->maxDistance = 10;  // 100 pixels of "Mouse X" travel
    engine->Step();
    Settle();
  }

  // Steps until no slide plays (bounded).
  void Settle() {
    for (int i = 0; i < 200 && menu.control->Sliding(); ++i) engine->Step();
    ASSERT_FALSE(menu.control->Sliding()) << "the slide did not end within 200 frames";
  }

  void Press() {
    Input::Current().Queue(InputEvent::Down(pointer));
    engine->Step();
  }
  void MoveBy(float dx) {
    pointer.x += dx;
    Input::Current().Queue(InputEvent::Move(pointer));
    engine->Step();
  }
  void Release() {
    Input::Current().Queue(InputEvent::Up(pointer));
    engine->Step();
  }
  void Key(KeyCode k) {
    Input::Current().Queue(InputEvent::Key(k));
    engine->Step();
    Input::Current().Queue(InputEvent::Key(k, false));
    engine->Step();
  }

  // Where a panel's card lies on screen: the centre of its rectangle.
  static Vector2 Centre(const NewModeComp* panel) {
    const Rect r = panel->GetComponent<RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  float StripX() const { return menu.slide->transform->LocalPosition().x; }

  std::unique_ptr<Engine> engine;
  MenuBuilder::Pieces menu;
  Vector2 pointer{270, 480};
};

}  // namespace inward::test
