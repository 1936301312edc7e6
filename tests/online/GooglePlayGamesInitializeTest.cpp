// The platform sign-in in the game scene: the routine's waits in game time, the sign-in with its
// time scale and status images, the options starting it at each opening (two in quick succession
// both run to their end), and a failed sign-in that changes nothing.
#include <gtest/gtest.h>

#include <cerrno>

#include "app/scenes/GameSceneBuilder.h"
#include "field/FieldTestSupport.h"
#include "menus/OptionsControl.h"
#include "online/GooglePlayGamesInitialize.h"
#include "platform/core/GameObject.h"
#include "platform/core/GameTime.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "platform/services/GameServices.h"
#include "platform/services/LocalGameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace inward::test {
namespace {

class SignInTest : public FieldTest {
protected:
  void SetUp() override {
    FieldTest::SetUp();
    GooglePlayGamesInitialize::authenticated = false;
  }
  void TearDown() override {
    GooglePlayGamesInitialize::authenticated = false;
    FieldTest::TearDown();
  }
  void Build() {
    GameSceneOptions options;
    options.ignoreSlowStart = true;
    options.addSession = false;
    game = GameSceneBuilder::BuildGame(engine->ActiveScene(), ShippedContent(), {}, options);
    signIn = game.signIn;
    ASSERT_NE(signIn, nullptr);
  }
  // Frames until `done` or `seconds` more of game time, bounded; the game time it took.
  template <class Done>
  double Until(Done done, double seconds = 30) {
    const double start = Time::GameTimePrecise();
    for (int i = 0; i < 20000 && !done() && Time::GameTimePrecise() - start < seconds; ++i) engine->Step();
    return Time::GameTimePrecise() - start;
  }
  void For(double seconds) {
    Until([] { return false; }, seconds);
  }
  bool SignedIn() const { return GameServices::Current().LocalPlayer().signedIn; }
  UiImage& Image(int i) const { return *signIn->wifiAndPlayStore[static_cast<std::size_t>(i)]; }

  GameScene game;
  GooglePlayGamesInitialize* signIn = nullptr;
};

TEST_F(SignInTest, TheRoutineSignsInAfterTwoSecondsAndUpdatesTheImagesAfterFive) {
  Build();
  signIn->readyText->text = "from the scene";
  engine->Step();
  EXPECT_FALSE(Image(0).gameObject->ActiveSelf()) << "hidden at creation";
  EXPECT_TRUE(Image(1).gameObject->ActiveSelf());
  EXPECT_EQ(signIn->readyText->text, "") << "emptied at once";
  EXPECT_FALSE(SignedIn());
  // A slower game: the waits are game time, and a sign-in puts the speed back to normal.
  Time::SetTimeScale(0.6f);
  const double signedInAt = Until([&] { return SignedIn(); });
  EXPECT_NEAR(signedInAt, 2.0, 0.05) << "1 s + 1 s, then the answer a frame later";
  EXPECT_TRUE(GooglePlayGamesInitialize::authenticated);
  EXPECT_FLOAT_EQ(engine->time.timeScale, 1.f);
  EXPECT_TRUE(Files::Exists(LocalGameServices::FilePath()));
  EXPECT_TRUE(Image(1).gameObject->ActiveSelf()) << "until the routine's last step";

  const double updatedAt = signedInAt + Until([&] { return !Image(1).gameObject->ActiveSelf(); });
  EXPECT_NEAR(updatedAt, 5.0, 0.05);
  EXPECT_EQ(Image(0).sprite, signIn->icons[1]);
  EXPECT_FLOAT_EQ(Image(0).color.a, GooglePlayGamesInitialize::statusAlpha);
  EXPECT_FLOAT_EQ(Image(1).color.a, GooglePlayGamesInitialize::statusAlpha);
  EXPECT_FALSE(Image(0).gameObject->ActiveSelf()) << "nothing shows image 0 again";
}

TEST_F(SignInTest, EachOpeningOfTheOptionsStartsARoutineAndTwoInQuickSuccessionBothEnd) {
  Build();
  Until([&] { return !Image(1).gameObject->ActiveSelf(); });  // the scene's own routine is over
  ASSERT_TRUE(SignedIn());
  Button* corner = game.options->cornerButton.Get();
  Button* back = game.options->continueButton.Get();
  const std::size_t before = engine->RoutineCount();
  ASSERT_TRUE(corner->Click());
  ASSERT_TRUE(back->Click());
  For(0.5);
  ASSERT_TRUE(corner->Click());
  EXPECT_EQ(engine->RoutineCount(), before + 2);

  // Each routine authenticates again: the first answer, then (after a slow-down) the second.
  For(1.6);  // 2.1 s after the first opening
  EXPECT_FLOAT_EQ(engine->time.timeScale, 1.f);
  Time::SetTimeScale(0.5f);
  For(0.5);  // 2.1 s after the second
  EXPECT_FLOAT_EQ(engine->time.timeScale, 1.f) << "the second routine's sign-in answered";

  // Each ends with the status update: the first hides image 1, shown again, the second hides it again.
  Image(1).gameObject->SetActive(true);
  For(2.65);  // 5.25 s after the first opening, 4.75 s after the second
  EXPECT_FALSE(Image(1).gameObject->ActiveSelf()) << "the first routine ended";
  Image(1).gameObject->SetActive(true);
  For(0.5);
  EXPECT_FALSE(Image(1).gameObject->ActiveSelf()) << "the second routine ended";
  EXPECT_EQ(engine->RoutineCount(), before);
}

TEST_F(SignInTest, AFailedSignInLeavesTheSpeedAndTheFlag) {
  Files::SystemCalls calls;
  calls.open = [](const char*, int, unsigned) {
    errno = EROFS;
    return -1;
  };
  Files::SetSystemCallsForTesting(calls);
  Build();
  engine->Step();
  Time::SetTimeScale(0.4f);
  LogCapture log;
  For(2.5);
  Files::SetSystemCallsForTesting({});
  EXPECT_TRUE(log.Contains("PLAY GAMES: SIGN-IN FAILED"));
  EXPECT_FALSE(SignedIn());
  EXPECT_FALSE(GooglePlayGamesInitialize::authenticated);
  EXPECT_FLOAT_EQ(engine->time.timeScale, 0.4f);
  EXPECT_FALSE(GooglePlayGamesInitialize::IsAuthenticatedOnline());

  // The next opening of the options tries again, and the folder works now.
  For(3);
  ASSERT_TRUE(game.options->cornerButton->Click());
  Until([&] { return SignedIn(); });
  EXPECT_TRUE(GooglePlayGamesInitialize::authenticated);
}

}  // namespace
}  // namespace inward::test
