#pragma once
// The game scene's play field with the heads-up display, a game controller in slot 0 (disabled, so
// only its ShowTheMenu / ShowTheGame work), a menu object, an animated background and a camera
// fitted the way the controller fits it, in a headless engine with a 540 x 960 picture.
#include <gtest/gtest.h>

#include <cmath>

#include "effects/AnimateBackground.h"
#include "field/FieldTestSupport.h"
#include "flow/Corners.h"
#include "flow/GameOverPanel.h"
#include "flow/NewMainControl.h"
#include "game/REF.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"

namespace inward::test {

class HudTest : public FieldTest {
public:  // the case tables of the tests reach the scene through their fixture
  void SetUp() override {
    FieldTest::SetUp();
    // The reduction total is the display's static record: a test before may have left one.
    Corners::scoreReduceTotal.reset();
    WS::_BulletsColor = WS::_ShooterColor = Color::White();
    Scene& scene = engine->ActiveScene();
    Renderer::Current().SetOffscreenSize(540, 960);
    camera = GameSceneBuilder::AddCamera(scene, ShippedContent())->GetComponent<Camera>();
    FitCamera();
    GameObject* bgObject = scene.CreateObject("Background");
    background = bgObject->AddComponent<AnimateBackground>();
    background->isMesh = true;
    background->possibleColors = {Color::White(), Color::Black()};
    background->mat = std::make_shared<Material>();
    menu = scene.CreateObject("Menu");
    BuildField();
    hud = field.hud;
    ASSERT_NE(hud, nullptr);
    GameObject* controlObject = scene.CreateObject("Controller");
    control = controlObject->AddComponent<NewMainControl>();
    control->SetEnabled(false);  // no start-up sequence here: the tests play the game themselves
    control->showMenu = {Ref<GameObject>(menu)};
    control->showGame = {Ref<GameObject>(field.root)};
    control->showGameOver = field.gameOver;
    control->references = field.reference;
    field.reference->Set(REF::mainControl, control);
    menu->SetActive(false);
    engine->Step();
  }
  void TearDown() override {
    Time::SetTimeScale(1);
    FieldTest::TearDown();
  }

  // The game controller's camera fit for the current picture: 5.55, larger below an aspect of 0.58.
  void FitCamera() {
    const Renderer& r = Renderer::Current();
    const float a = static_cast<float>(r.ScreenWidth()) / static_cast<float>(r.ScreenHeight());
    camera->orthographicSize = a < 0.58f ? 5.55f + std::pow(1.67f - a, 6.f) - 1.75f : 5.55f;
  }

  using FieldTest::field;

  void Seconds(double real) {
    for (double t = 0; t < real - 1e-9; t += 1.0 / 60) engine->Step();
  }
  Vector2 ScreenOf(Vector2 world) const {
    const Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
  }
  // A press and release at a screen point; the click lands in the second frame.
  void TapScreen(Vector2 p) {
    Input::Current().QueueTap(p, Time::FrameCount() + 1);
    engine->Step();
    engine->Step();
  }
  void TapWorld(Vector2 world) { TapScreen(ScreenOf(world)); }
  static Vector2 CentreOf(const Component& c) {
    const Rect r = c.GetComponent<RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  void Press(const Ref<Button>& b) {
    ASSERT_TRUE(b);
    TapScreen(CentreOf(*b));
  }
  // A turn of `balls` balls shot straight up, run until they are in flight.
  void ShootTurn(int balls) {
    field.launcher->currentBullets = balls;
    TapWorld({0.3f, 3});
    ASSERT_TRUE(field.launcher->isShooting);
    for (int i = 0; i < 120 && field.balls->ballsThatAreMoving.size() < 3; ++i) engine->Step();
    ASSERT_GE(field.balls->ballsThatAreMoving.size(), 3u) << "balls in flight";
  }

  Camera* camera = nullptr;
  AnimateBackground* background = nullptr;
  GameObject* menu = nullptr;
  Corners* hud = nullptr;
  NewMainControl* control = nullptr;
};

}  // namespace inward::test
