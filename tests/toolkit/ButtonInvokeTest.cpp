// ButtonInvoke: click sounds on the menu channel and the back key pressing the active back button.
#include <gtest/gtest.h>

#include "platform/ui/Button.h"
#include "toolkit/ButtonInvoke.h"
#include "toolkit/SoundTestSupport.h"

namespace inward {
namespace {

using soundtest::Clip;

TEST(ButtonInvokeTest, ClicksPlayTheirMenuSoundAndBackPressesTheFirstActiveBackButton) {
  Engine engine;
  Scene& scene = engine.ActiveScene();
  GameObject* channelObject = scene.CreateObject("menu sfx");
  channelObject->AddComponent<AudioSource>()->playOnAwake = false;
  auto* channel = channelObject->AddComponent<ChannelController>();
  // Drops the entry a new channel comes with, so the three sounds take indexes 0 to 2.
  channel->sounds.clear();
  for (const char* n : {"click", "click back", "start"}) {
    ChannelAudioData entry;
    entry.name = n;
    entry.clip = Clip(n);
    channel->sounds.push_back(entry);
  }
  channel->Ready(soundtest::Group("Fx"));

  auto button = [&](const char* name) { return scene.CreateObject(name)->AddComponent<Button>(); };
  Button* play = button("Play");
  Button* close = button("Close");
  Button* hiddenBack = button("HiddenBack");
  Button* back = button("Back");
  std::vector<std::string> pressed;
  // These listeners record the press itself, apart from the sounds ButtonInvoke adds, so a case
  // can tell a missing press from a missing sound.
  for (Button* b : {play, close, hiddenBack, back}) {
    b->onClick.AddListener([&pressed, b] { pressed.push_back(b->Name()); });
  }
  hiddenBack->gameObject->SetActive(false);

  auto* invoke = scene.CreateObject("Buttons")->AddComponent<ButtonInvoke>();
  invoke->menuSfx = channel;
  invoke->invokeButtonsSfx1 = {play};
  invoke->invokeButtonsSfx2 = {close, back};
  // The order matters: the inactive button comes first and must be skipped, and Back must win over
  // Close, which is active too.
  invoke->goBackButtons = {hiddenBack, back, close};
  engine.Step();  // Start binds the listeners

  // No extra samples were asked for, so this one source plays all the sounds.
  AudioSource* source = channel->allSources[0].Get();
  struct Case {
    const char* what;
    std::function<void()> act;
    const char* clip;
    const char* pressed;
  };
  const Case cases[] = {
      {"sfx1 button", [&] { play->Click(); }, "click", "Play"},
      {"sfx2 button", [&] { close->Click(); }, "click back", "Close"},
      {"sound effect C", [&] { invoke->SoundEffectInvokingC(); }, "start", ""},
      {"back key skips the inactive button", [&] { invoke->DetectBack(); }, "click back", "Back"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left, since two neighbouring cases could otherwise pass on an
    // old clip or an old press.
    source->Stop();
    source->clip = nullptr;
    pressed.clear();
    c.act();
    ASSERT_TRUE(source->clip);
    EXPECT_EQ(source->clip->name, c.clip);
    EXPECT_TRUE(source->IsPlaying());
    // An empty string stands for no press, as with the sound effect called directly. The size
    // check below rules out a second button.
    EXPECT_EQ(pressed.empty() ? "" : pressed.front(), std::string(c.pressed));
    EXPECT_LE(pressed.size(), 1u);
  }

  back->gameObject->SetActive(false);
  close->gameObject->SetActive(false);
  pressed.clear();
  invoke->DetectBack();
  EXPECT_TRUE(pressed.empty()) << "no back button is active";

  // The destruction takes effect in the following step. The Play button itself lives on, so its
  // click shows whether the sound listener went with the component. The source is stopped first
  // because the last case left it playing.
  engine.Destroy(invoke->gameObject);
  engine.Step();
  source->Stop();
  play->Click();
  EXPECT_FALSE(source->IsPlaying()) << "a click after the component is gone plays nothing";
}

}  // namespace
}  // namespace inward
