#pragma once
// Devices for the cloud save's tests: each "device" is a data folder of its own, lived in by a
// fresh engine running the whole game scene (the game controller loads the progress from that
// folder as at every start), with the same signed-in player and one cloud store shared by all.
// Pressing the options' cloud button and stepping frames until its chain ends is what a player
// does; the labels seen along the way are kept.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/scenes/GameSceneBuilder.h"
#include "field/FieldTestSupport.h"
#include "flow/Corners.h"
#include "game/StoredColorsData.h"
#include "menus/OptionsControl.h"
#include "online/CloudSaving.h"
#include "online/TessalyCloudSave.h"
#include "platform/core/Engine.h"
#include "platform/core/GameTime.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "platform/services/GameServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"
#include "state/Mezcla_Storing.h"
#include "state/Mzc.h"
#include "state/Saving_StoringFile.h"
#include "state/StateTestSupport.h"
#include "state/WS.h"

namespace inward::test {

inline std::tm At(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  return t;
}

// The progress a device holds, written into its save folder as play would.
struct Progress {
  int movesTime = 0, movesHits = 0;
  int bestTime = 0, bestHits = 0;
  int plusBalls = 0;
  bool tokenB = false, tokenX = false;
  int reduce = 0;
  int reachTime = 0, reachHitsClassic = 0;
};

class CloudDevicesTest : public ::testing::Test {
protected:
  void SetUp() override {
    root = std::filesystem::temp_directory_path() /
           ("inward-cloud-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    cloudFolder = root / "shared-cloud";
  }
  void TearDown() override {
    Leave();
    TessalyCloudSave::clock = nullptr;
    ResetState();
    std::filesystem::remove_all(root);
  }

  // The store every device uses; set before the first Live.
  std::map<std::string, std::string> storeSettings() const {
    if (webdavBase.empty()) return {{"cloud.store", "folder"}, {"cloud.folder", cloudFolder.string()}};
    return {{"cloud.store", "webdav"},
            {"cloud.webdavBase", webdavBase},
            {"cloud.webdavUser", webdavUser},
            {"cloud.webdavPassword", webdavPassword}};
  }

  // Ends the running engine, if any: the application closes.
  void Leave() {
    game = {};
    engine.reset();
    Corners::scoreReduceTotal.reset();
    StoredColorsData::ResetForTesting();
  }

  // Starts the game on `device`'s data folder with the clock at `now`.
  void Live(const std::string& device, std::tm now = At(2026, 3, 5, 14, 7, 9), std::string playerId = "abcd1234") {
    Leave();
    ResetState();
    const std::filesystem::path data = root / device;
    std::filesystem::create_directories(data);
    Files::SetPersistentDataPath(data.string());
    EngineOptions eo;
    eo.seed = 5;
    engine = std::make_unique<Engine>(eo);
    Files::SetPersistentDataPath(data.string());
    Settings::Set("services.reachable", "true");
    for (const auto& [k, v] : storeSettings()) Settings::Set(k, v);
    GameServices::Current().SetLocalPlayer({true, "Tess", playerId});
    TessalyCloudSave::clock = [now] { return now; };
    StoredColorsData::RunAtStart();
    engine->scenes.RegisterScene(1, "Game", [this](Scene& scene) {
      GameSceneOptions o;
      o.ignoreSlowStart = true;
      o.addSession = false;
      game = GameSceneBuilder::BuildGame(scene, ShippedContent(), {}, o);
    });
    engine->scenes.LoadSceneNow(1);
    engine->Step();
    // The scene signs its own local profile in two seconds after it starts (a new random id for
    // each data folder); the devices then take the test's player, as two machines signed in to one
    // account would.
    player = playerId;
    SignInAsThePlayer();
    ASSERT_TRUE(game.cloud);
    ASSERT_TRUE(WS::totalMovesModeTime) << "the controller loaded the progress";
  }

  // Writes `p` into the running device's save folder (the stores' files).
  static void Play(const Progress& p) {
    const auto set = [](const MezclaPtr& lock, int v) { Mzc::OperationEqualsInt(lock, std::to_string(v)); };
    set(WS::totalMovesModeTime, p.movesTime);
    set(WS::totalMovesModeHits, p.movesHits);
    set(WS::m1HighScoreSt, p.bestTime);
    set(WS::m2HighScoreSt, p.bestHits);
    set(WS::currentPlusBalls, p.plusBalls);
    Mezcla_Storing::Saving(WS::totalMovesModeTime);  // writes every lock
    WS::worldTokenB->part.bool_value = p.tokenB;
    WS::worldTokenX->part.bool_value = p.tokenX;
    Corners::scoreReduceTotal->part.int_value = p.reduce;
    Saving_StoringFile::GenerateAndLoad(nullptr, "ReachBlocksTime")->part.int_value = p.reachTime;
    Saving_StoringFile::GenerateAndLoad(nullptr, "ReachClassicHits")->part.int_value = p.reachHitsClassic;
    Saving_StoringFile::Saving(WS::worldTokenB);  // writes every named value
  }

  // What the running device holds now, read from memory.
  static Progress Held() {
    const auto get = [](const MezclaPtr& lock) { return Mzc::ToInt(Mzc::ReceiveInt(lock)); };
    Progress p;
    p.movesTime = get(WS::totalMovesModeTime);
    p.movesHits = get(WS::totalMovesModeHits);
    p.bestTime = get(WS::m1HighScoreSt);
    p.bestHits = get(WS::m2HighScoreSt);
    p.plusBalls = get(WS::currentPlusBalls);
    p.tokenB = WS::worldTokenB->part.bool_value;
    p.tokenX = WS::worldTokenX->part.bool_value;
    p.reduce = Corners::scoreReduceTotal->part.int_value;
    p.reachTime = Saving_StoringFile::GenerateAndLoad(nullptr, "ReachBlocksTime")->part.int_value;
    p.reachHitsClassic = Saving_StoringFile::GenerateAndLoad(nullptr, "ReachClassicHits")->part.int_value;
    return p;
  }

  UiText* Label() const { return game.options->textButtons.at(14).Get(); }
  // A press of the cloud button, the options being opened first when they are not.
  void SignInAsThePlayer() {
    for (int i = 0; i < 180; ++i) engine->Step();
    GameServices::Current().SetLocalPlayer({true, "Tess", player});
  }
  // Opening the options signs the profile in again: the test's player follows.
  void OpenOptions() {
    if (!game.options->optionButtons.at(18)->gameObject->ActiveInHierarchy()) {
      ASSERT_TRUE(game.options->cornerButton->Click());
      SignInAsThePlayer();
    }
  }
  void Press() {
    OpenOptions();
    ASSERT_TRUE(game.options->optionButtons.at(18)->Click());
  }
  // Steps frames until the chain ends (10 s of real time at most: the WebDAV store answers in
  // real time), keeping each label text and the time scale under "Saving"/"Loading" texts.
  void Finish() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    Note();
    while (game.cloud->Busy()) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the cloud chain did not end";
      engine->Step();
      Note();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  void PressAndFinish() {
    labels.clear();
    scales.clear();
    Press();
    Finish();
  }
  void Note() {
    const std::string t = Label() ? Label()->text : "<none>";
    if (labels.empty() || labels.back() != t) labels.push_back(t);
    if (t == "Saving") scales.push_back(Time::TimeScale());
  }

  // Every file of the running device's save folder, by name.
  std::map<std::string, Files::Bytes> SaveFiles() const {
    std::map<std::string, Files::Bytes> out;
    const std::string folder = Files::PersistentDataPath() + "/SaveData/";
    for (const std::string& name : Files::ListFiles(folder)) out[name] = Files::ReadAll(folder + name).value_or(Files::Bytes{});
    return out;
  }

  std::filesystem::path root;
  std::filesystem::path cloudFolder;
  std::string webdavBase, webdavUser, webdavPassword;
  std::unique_ptr<Engine> engine;
  std::string player;  // the test's player id, the same on every device
  GameScene game;
  std::vector<std::string> labels;
  std::vector<float> scales;
  static inline int counter = 0;
};

inline bool operator==(const Progress& a, const Progress& b) {
  return a.movesTime == b.movesTime && a.movesHits == b.movesHits && a.bestTime == b.bestTime &&
         a.bestHits == b.bestHits && a.plusBalls == b.plusBalls && a.tokenB == b.tokenB && a.tokenX == b.tokenX &&
         a.reduce == b.reduce && a.reachTime == b.reachTime && a.reachHitsClassic == b.reachHitsClassic;
}
inline std::ostream& operator<<(std::ostream& o, const Progress& p) {
  return o << "{moves " << p.movesTime << "+" << p.movesHits << ", best " << p.bestTime << "/" << p.bestHits
           << ", balls " << p.plusBalls << ", tokens " << p.tokenB << p.tokenX << ", reduce " << p.reduce
           << ", reach " << p.reachTime << "/" << p.reachHitsClassic << "}";
}

}  // namespace inward::test
