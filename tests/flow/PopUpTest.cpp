// The offer dialogs as the game scene builds them (PopUpBuilder) in a headless engine: the grow-in
// and shrink-out with their time scale, when the buttons take clicks, the button places, the texts,
// and that the nearly stopped time never outlives the dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "app/scenes/PopUpBuilder.h"
#include "flow/PopUpOptions.h"
#include "flow/PopUpScript.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/core/Scene.h"
#include "platform/io/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRichText.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiText.h"
#include "platform/render/Renderer.h"

namespace inward::test {
namespace {

class PopUpTest : public ::testing::Test {
public:  // the cases of a table reach into the fixture
  void SetUp() override {
    engine = std::make_unique<Engine>();  // 1/60 s a frame
    pieces = PopUpBuilder::Build(engine->ActiveScene(), nullptr);
    popUp = pieces.popUp;
    engine->Step();
  }

  GameObject* Dialog() const { return popUp->gameObject; }
  float Scale() const { return popUp->rt->transform->LocalScale().x; }
  Button& Accept() const { return *popUp->acceptButton; }
  Button& Cancel() const { return *popUp->cancelButton; }
  // Frames stepped until `done` holds (at most `limit`; -1 when it never did).
  int FramesUntil(const std::function<bool()>& done, int limit = 400) {
    for (int f = 1; f <= limit; ++f) {
      engine->Step();
      if (done()) return f;
    }
    return -1;
  }
  void OpenFully() {
    popUp->Showing();
    ASSERT_GT(FramesUntil([&] { return !popUp->IsAnimating(); }), 0);
  }

  std::unique_ptr<Engine> engine;
  PopUpBuilder::Pieces pieces;
  PopUpScript* popUp = nullptr;
};

TEST_F(PopUpTest, GrowInSlowsTimeAndLetsTheButtonsBeClickedOnlyOnceFullyGrown) {
  ASSERT_FALSE(Dialog()->ActiveSelf());
  int accepted = 0;
  popUp->ProgramButtonsDouble([&] { ++accepted; }, [] {});
  popUp->Showing();
  EXPECT_TRUE(Dialog()->ActiveInHierarchy());
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.01f);
  EXPECT_EQ(Scale(), 0);
  EXPECT_FALSE(Accept().interactable);
  EXPECT_FALSE(Cancel().interactable);
  EXPECT_FALSE(Accept().Click());
  // 90 a second of game time at time scale 0.01: 0.9 a second of real time, 0.015 a frame.
  float last = Scale();
  const int frames = FramesUntil([&] {
    EXPECT_GE(Scale(), last) << "only grows";
    last = Scale();
    if (Scale() < 1) {
      EXPECT_FALSE(Accept().interactable) << "clickable before fully grown, at " << Scale();
    }
    return Accept().interactable;
  });
  EXPECT_GE(frames, 67);
  EXPECT_LE(frames, 69) << "about 1.1 s of real time";
  EXPECT_EQ(Scale(), 1) << "ends at exactly 1";
  EXPECT_TRUE(Cancel().interactable);
  EXPECT_TRUE(Accept().Click());
  EXPECT_EQ(accepted, 1);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.01f) << "open: time stays nearly stopped";
}

TEST_F(PopUpTest, ShrinkOutTakes152PassesAndThenGivesTimeBack) {
  OpenFully();
  popUp->Hiding();
  EXPECT_FALSE(Accept().interactable) << "unclickable at once";
  EXPECT_FALSE(Cancel().interactable);
  EXPECT_NEAR(Scale(), 1 - 0.0066f, 1e-6) << "the first pass runs in the call";
  const int frames = FramesUntil([&] {
    if (Dialog()->ActiveSelf()) {
      EXPECT_FLOAT_EQ(Time::TimeScale(), 0.01f);
    }
    return !Dialog()->ActiveSelf();
  });
  EXPECT_EQ(frames + 1, 152) << "passes, one a frame";
  EXPECT_EQ(Scale(), 0);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(popUp->HoldsSlowTime());
}

TEST_F(PopUpTest, HidingAnInactiveDialogStillRunsTheShrinkOutAndSetsTimeScaleOneAtItsEnd) {
  Time::SetTimeScale(0.5f);  // left by something else
  popUp->Hiding();
  EXPECT_TRUE(popUp->IsAnimating()) << "runs on the active canvas above the dialog";
  const int frames = FramesUntil([&] {
    EXPECT_FALSE(Dialog()->ActiveSelf()) << "never shows";
    return !popUp->IsAnimating();
  });
  EXPECT_EQ(frames + 1, 152);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(Dialog()->ActiveSelf());

  // With nothing active above it, no frame would come for it: it ends in the call.
  pieces.canvas->SetActive(false);
  Time::SetTimeScale(0.5f);
  popUp->Hiding();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  EXPECT_EQ(Scale(), 1) << "Hide's full size";
}

TEST_F(PopUpTest, ShowAndHideAreImmediate) {
  popUp->Show();
  EXPECT_TRUE(Dialog()->ActiveSelf());
  EXPECT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.01f);
  // No grow-in to wait for: a dialog shown at once takes clicks at once, as its flags say.
  EXPECT_TRUE(Accept().interactable);
  EXPECT_TRUE(Cancel().interactable);
  popUp->Hide();
  EXPECT_FALSE(Dialog()->ActiveSelf());
  EXPECT_EQ(Scale(), 1);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);

  popUp->cancelIsInteractable = false;
  popUp->Show();
  EXPECT_TRUE(Accept().interactable);
  EXPECT_FALSE(Cancel().interactable);
  // Opened again with the grow-in, the buttons wait for it, though they were clickable before.
  popUp->Hide();
  popUp->Showing();
  EXPECT_FALSE(Accept().interactable);
  popUp->Hide();

  // Under a hidden canvas nobody could see or close it: time is left alone.
  pieces.canvas->SetActive(false);
  LogCapture log;
  popUp->Showing();
  popUp->Show();
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
  EXPECT_FALSE(popUp->HoldsSlowTime());
  EXPECT_EQ(log.Count("THE POP-UP (PopUp) CANNOT SHOW UNDER AN INACTIVE PARENT"), 2);
}

// Every way the dialog can go while time is nearly stopped for it ends with time scale 1, and a
// dialog switched off from outside stays closed.
TEST_F(PopUpTest, NoWayOfLosingTheDialogLeavesTimeNearlyStopped) {
  struct Case {
    const char* what;
    bool growing;  // still growing in (else fully open)
    std::function<void(PopUpTest&)> lose;
  };
  const Case cases[] = {
      {"its object switched off while growing", true, [](PopUpTest& t) { t.Dialog()->SetActive(false); }},
      {"the canvas switched off while open", false, [](PopUpTest& t) { t.pieces.canvas->SetActive(false); }},
      {"the canvas switched off while growing", true, [](PopUpTest& t) { t.pieces.canvas->SetActive(false); }},
      {"the component disabled while open", false, [](PopUpTest& t) { t.popUp->SetEnabled(false); }},
      {"the dialog destroyed while growing", true, [](PopUpTest& t) { t.engine->Destroy(t.Dialog()); }},
      {"the canvas destroyed while open", false, [](PopUpTest& t) { t.engine->Destroy(t.pieces.canvas); }},
      {"switched off while shrinking", false,
       [](PopUpTest& t) {
         t.popUp->Hiding();
         t.engine->Step();
         t.Dialog()->SetActive(false);
       }},
      {"the scene unloaded while open", false,
       [](PopUpTest& t) {
         t.engine->scenes.RegisterScene(3, "empty", [](Scene&) {});
         t.engine->scenes.LoadSceneNow(3);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine = std::make_unique<Engine>();
    pieces = PopUpBuilder::Build(engine->ActiveScene(), nullptr);
    popUp = pieces.popUp;
    engine->Step();
    if (c.growing) {
      popUp->Showing();
      for (int f = 0; f < 10; ++f) engine->Step();
    } else {
      OpenFully();
    }
    ASSERT_FLOAT_EQ(Time::TimeScale(), 0.01f);
    const bool scriptSurvives = std::string(c.what).find("destroyed") == std::string::npos &&
                                std::string(c.what).find("unloaded") == std::string::npos;
    c.lose(*this);
    engine->Step();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    if (!scriptSurvives) continue;
    EXPECT_FALSE(popUp->HoldsSlowTime());
    pieces.canvas->SetActive(true);
    popUp->SetEnabled(true);
    engine->Step();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
    if (c.what != std::string("the component disabled while open")) {
      EXPECT_FALSE(Dialog()->ActiveInHierarchy()) << "closed for good, not back without its slow time";
    }
    // And it opens again as new.
    OpenFully();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.01f);
    EXPECT_TRUE(Accept().interactable);
  }
}

TEST_F(PopUpTest, TheLastOfShowingAndHidingWins) {
  // Opened again while shrinking: the shrink-out must not close it afterwards.
  OpenFully();
  popUp->Hiding();
  for (int f = 0; f < 40; ++f) engine->Step();
  popUp->Showing();
  FramesUntil([] { return false; }, 300);
  EXPECT_TRUE(Dialog()->ActiveSelf());
  EXPECT_EQ(Scale(), 1);
  EXPECT_TRUE(Accept().interactable);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 0.01f);

  // Closed while growing: the grow-in must not make the buttons clickable during the shrink-out.
  popUp->Hide();
  popUp->Showing();
  for (int f = 0; f < 30; ++f) engine->Step();
  popUp->Hiding();
  const int frames = FramesUntil([&] {
    EXPECT_FALSE(Accept().interactable);
    return !Dialog()->ActiveSelf();
  });
  EXPECT_GT(frames, 0);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1);
}

// While open, a press anywhere lands on the dialog, so the launcher (which ignores presses over the
// interface) takes no shot under it; closed, the field is free again.
TEST_F(PopUpTest, TheOpenDialogCatchesEveryPressAroundItAndTheClosedOneNone) {
  Renderer::Current().SetOffscreenSize(540, 960);
  const Vector2 corner{20, 20}, field{270, 200};
  UiEventSystem& events = UiEventSystem::Current();
  EXPECT_EQ(events.RaycastGraphic(corner), nullptr);
  popUp->Show();
  for (Vector2 at : {corner, field}) {
    const UiGraphic* hit = events.RaycastGraphic(at);
    ASSERT_TRUE(hit) << at.x << "," << at.y;
    EXPECT_EQ(hit->gameObject, Dialog()) << "the shade";
  }
  EXPECT_EQ(events.ButtonAt(corner), nullptr) << "the shade is no button";
  const Rect accept = Accept().GetComponent<RectTransform>()->ScreenRect();
  EXPECT_EQ(events.ButtonAt({accept.x + 5, accept.y + 5}), &Accept());
  popUp->Hide();
  EXPECT_EQ(events.RaycastGraphic(field), nullptr);
}

TEST_F(PopUpTest, OneOrTwoButtonsTakeTheDesignPlacesOnOurCanvas) {
  const float k = PopUpBuilder::layoutScale;
  struct Case {
    bool isDouble;
    bool cancelShown;
    float acceptX;
  };
  for (const Case& c : {Case{true, true, -44 * k}, Case{false, false, 0}, Case{true, true, -44 * k}}) {
    SCOPED_TRACE(c.isDouble ? "two" : "one");
    popUp->ShowTwoButtons(c.isDouble);
    EXPECT_TRUE(Accept().gameObject->ActiveSelf());
    EXPECT_EQ(Cancel().gameObject->ActiveSelf(), c.cancelShown);
    EXPECT_EQ(Accept().transform->LocalPosition().x, c.acceptX);
    EXPECT_EQ(Accept().transform->LocalPosition().y, -36 * k);
    if (c.cancelShown) {
      EXPECT_EQ(Cancel().transform->LocalPosition(), (Vector3{44 * k, -36 * k, -5}));
    }
  }
  // On screen the pair sits side by side inside the window, centred under it.
  popUp->Show();
  const Rect window = popUp->rt->ScreenRect();
  const Rect accept = Accept().GetComponent<RectTransform>()->ScreenRect();
  const Rect cancel = Cancel().GetComponent<RectTransform>()->ScreenRect();
  EXPECT_LT(accept.x + accept.width, cancel.x) << "no overlap";
  EXPECT_GT(accept.x, window.x);
  EXPECT_LT(cancel.x + cancel.width, window.x + window.width);
  EXPECT_GT(accept.y, window.y);
  EXPECT_NEAR((accept.x - window.x), (window.x + window.width) - (cancel.x + cancel.width), 1);
}

TEST_F(PopUpTest, TextsButtonsActionsAndTheUnlockLine) {
  popUp->SetCoinsText(150);
  const std::string line = popUp->infoText->text;
  EXPECT_EQ(line, "Unlock for 150 <sprite index=0> ?");
  const std::vector<TextRun> runs = UiRichText::Parse(line, 72);
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(runs[1].spriteIndex, 0) << "the coin is drawn, not the tag";
  popUp->SetCustomText("Retry?");
  EXPECT_EQ(popUp->infoText->text, "Retry?");
  popUp->ConfigurateInfoFontSize(40);
  EXPECT_EQ(popUp->infoText->fontSize, 40);
  popUp->ConfigurateButtonsText("UNLOCK", "LATER");
  popUp->ConfigurateButtonsFontSize(60, 50);
  EXPECT_EQ(popUp->acceptText->text, "UNLOCK");
  EXPECT_EQ(popUp->cancelText->text, "LATER");
  EXPECT_EQ(popUp->cancelText->fontSize, 50);

  std::string clicks;
  popUp->ProgramButtonsDouble([&] { clicks += "a"; }, [&] { clicks += "c"; });
  popUp->ProgramButtonSingle([&] { clicks += "A"; });
  popUp->Show();
  Accept().Click();
  Cancel().Click();
  EXPECT_EQ(clicks, "aAc");
  popUp->ProgramButtonsClear();
  Accept().Click();
  Cancel().Click();
  EXPECT_EQ(clicks, "aAc");
  // Found by name, as the bot presses them.
  EXPECT_EQ(Button::FindByName("PopUpAccept"), &Accept());
  EXPECT_EQ(Button::FindByName("PopUpCancel"), &Cancel());
}

TEST_F(PopUpTest, TheContinueOfferNamesItsCostInWhiteAndTheFailureInRed) {
  PopUpOptions& offer = *pieces.offer;
  UiText& txt = *offer.txt;
  struct Step {
    int value;
    const char* text;
    Color color;
  };
  const Color white = Color::White(), red{0.8f, 0.15f, 0.15f, 1};
  const Step steps[] = {
      {3, "Cannot connect to server...", red},
      {0, "Spend 2 coins and survive?", white},
      {3, "Cannot connect to server...", red},
      {7, "Cannot connect to server...", white},  // unknown: the text stays, the colour is reset
      {1, "Spend 1 coin and survive?", white},
      {2, "Watch an Ad and survive?", white},
      {-1, "Watch an Ad and survive?", white},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.value);
    offer.ChangeInfo(s.value);
    EXPECT_EQ(txt.text, s.text);
    EXPECT_EQ(txt.color, s.color);
  }
  offer.Coins(12);
  EXPECT_EQ(offer.coinTxt->text, "X12");
  offer.Coins(-3);
  EXPECT_EQ(offer.coinTxt->text, "X-3");

  PopUpBuilder::UseOfferLayout(pieces, true);
  popUp->Show();
  EXPECT_TRUE(offer.gameObject->ActiveInHierarchy());
  EXPECT_FALSE(pieces.infoLine->ActiveInHierarchy());
  PopUpBuilder::UseOfferLayout(pieces, false);
  EXPECT_FALSE(offer.gameObject->ActiveInHierarchy());
  EXPECT_TRUE(pieces.infoLine->ActiveInHierarchy());
}

}  // namespace
}  // namespace inward::test
