#pragma once
// The options panel in a small headless game scene of its own: the panel from its builder, a menu
// object as `fixMenu`, a corner button, a game controller in slot 0 (disabled: only ShowTheMenu is
// used), the menu controller with the shipped upgrade table in slot 1 and the shipped sound mixer in
// slot 8, over a fresh save folder with the game's locks loaded and the colour data read.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "app/scenes/ClearedBuilder.h"
#include "app/scenes/GameOverBuilder.h"
#include "app/scenes/OptionsBuilder.h"
#include "app/scenes/UiPieces.h"
#include "flow/GameOverTestSupport.h"
#include "flow/NewMainControl.h"
#include "game/OptionValues.h"
#include "game/REF.h"
#include "game/StoredColorsData.h"
#include "menus/AchievementsView.h"
#include "menus/NewMenuControl.h"
#include "menus/OptionsControl.h"
#include "platform/audio/Audio.h"
#include "platform/core/Engine.h"
#include "platform/io/Debug.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"
#include "state/Saving_StoringFile.h"
#include "state/StateTestSupport.h"
#include "state/WS.h"
#include "toolkit/ChannelMixer.h"
#include "toolkit/ChannelTable.h"

namespace inward::test {

class OptionsTest : public SaveFolderTest {
protected:
  void SetUp() override {
    SaveFolderTest::SetUp();
    ResetOptionValues();
    EngineOptions eo;
    eo.seed = 11;
    engine = std::make_unique<Engine>(eo);
    LoadGameLocks();
    StoredColorsData::ResetForTesting();
    StoredColorsData::RunAtStart();
  }
  void TearDown() override {
    engine.reset();
    Corners::scoreReduceTotal.reset();
    StoredColorsData::ResetForTesting();
    ResetOptionValues();
    SaveFolderTest::TearDown();
  }

  static void ResetOptionValues() {
    OptionValues::waitingOnline = 2;
    OptionValues::waitingAuto = 6;
    OptionValues::animateDisabled = false;
    OptionValues::uploadTime = OptionValues::uploadHits = false;
  }

  // The scene as a load builds it, then one frame: the options bind their buttons and load at
  // Start. `open`: then the corner button opens the panel, so its buttons take presses.
  void Build(bool open = true) {
    engine->scenes.RegisterScene(1, "Options", [this](Scene& scene) { BuildInto(scene); });
    engine->scenes.LoadSceneNow(1);
    engine->Step();
    if (open) {
      ASSERT_TRUE(corner->Click());
    }
  }
  void BuildInto(Scene& scene) {
    GameObject* root = scene.CreateObject("Field");
    reference = root->AddComponent<REF>();
    static const ChannelTable channels = ChannelTable::LoadShipped();
    sounds = BuildChannelMixer(scene, channels);
    reference->Set(REF::channelMixer, sounds);
    nmc = GameOverBuilder::BuildMenuControl(scene, root);
    reference->Set(REF::menuControl, nmc);
    menu = scenes::AddCanvas(scene, nullptr, "Menu", 20);
    shownMenu = scene.CreateObject("ShownByTheController");
    shownMenu->SetActive(false);
    corner = scenes::AddButton(scene, menu, "OptionsButton", {1, 1}, {200, 120}, {-48, -48}, "OPTIONS",
                               Color::White(), Color::Black(), 40);
    control = root->CreateChild("NewMainControl")->AddComponent<NewMainControl>();
    control->SetEnabled(false);
    control->showMenu = {Ref<GameObject>(shownMenu)};
    reference->Set(REF::mainControl, control);
    static const std::vector<ClearedProperties> looks = ClearedBuilder::LoadShippedLooks();
    pieces = OptionsBuilder::Build(scene, nullptr, corner, menu, looks, sounds->defaultMixer);
    options = pieces.options;
    options->reference = reference;
    for (const auto& extra : alsoBuild) extra(scene);
  }

  std::string LabelText(int label) const {
    UiText* t = options->textButtons.at(static_cast<std::size_t>(label)).Get();
    return t ? t->text : "<no label>";
  }
  Button* OptionButton(int i) const { return options->optionButtons.at(static_cast<std::size_t>(i)).Get(); }
  void Press(int button) {
    Button* b = OptionButton(button);
    ASSERT_NE(b, nullptr) << "button " << button;
    ASSERT_TRUE(b->Click()) << "button " << button << " did not take the press";
  }
  float VolumeDb() const {
    float dB = 1;
    sounds->defaultMixer->audioMixer->GetFloat("Volume", dB);
    return dB;
  }
  // The named value as the file holds it: the store forgets what it holds first.
  Storing_FilePtr StoredAfterRelaunch(const char* key) {
    Relaunch();
    auto probe = std::make_shared<Storing_File>();
    probe->part.int_value = -12345;
    return Saving_StoringFile::GenerateAndLoad(probe, key);
  }
  // An edited save: `key` holds `value` in the file, read by a new run.
  void StoreInt(const char* key, int value) {
    Storing_FilePtr r = Saving_StoringFile::GenerateAndLoad(nullptr, key);
    r->part.int_value = value;
    Saving_StoringFile::Saving(r);
    Relaunch();
    LoadGameLocks();
  }
  static void Unlock(std::initializer_list<int> indexes) {
    StoredColorsData::colorsEnabled.assign(StoredColorsData::colorCount, false);
    StoredColorsData::colorsEnabled[0] = true;
    for (int i : indexes) StoredColorsData::colorsEnabled[static_cast<std::size_t>(i)] = true;
  }

  std::vector<std::function<void(Scene&)>> alsoBuild;  // more of the scene, built after the options
  std::unique_ptr<Engine> engine;
  REF* reference = nullptr;
  ChannelMixer* sounds = nullptr;
  NewMenuControl* nmc = nullptr;
  NewMainControl* control = nullptr;
  GameObject* menu = nullptr;
  GameObject* shownMenu = nullptr;
  Button* corner = nullptr;
  OptionsBuilder::Pieces pieces;
  OptionsControl* options = nullptr;
};

}  // namespace inward::test
