// inward: the game. Windowed by default; --headless runs it without a window (see --help).
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "app/PlaySession.h"
#include "app/Replay.h"
#include "app/ScriptedInput.h"
#include "app/ScoresShortcut.h"
#include "app/scenes/LoadingBuilder.h"
#include "app/scenes/QuitDialogBuilder.h"
#include "app/scenes/UiPieces.h"
#if __has_include("app/scenes/TutorialBuilder.h")
#include "app/scenes/TutorialBuilder.h"
#endif
#include "game/UiStyle.h"
#include "menus/LoadLevelFast.h"
#include "platform/ui/Button.h"
#include "game/StoredColorsData.h"
#include "app/scenes/GameSceneBuilder.h"
#include "field/BoardContent.h"
#include "field/BricksGenerator.h"
#include "field/HexaGrid.h"
#include "shooting/NewBulletsController.h"
#include "shooting/NewCenterThrow.h"
#include "flow/GameOverPanel.h"
#include "shooting/ShootingContent.h"
#include "state/WS.h"

#include "platform/runtime/Application.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/io/CommandLine.h"
#include "platform/io/Debug.h"
#include "platform/io/Files.h"
#include "platform/io/Settings.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiText.h"
#include "platform/render/WorldText.h"

namespace inward {
namespace {

#if !__has_include("app/scenes/TutorialBuilder.h")
// Scene 2 until the tutorial lands: a line and the SKIP button back to the loading scene.
void BuildTutorialStandIn(Scene& scene) {
  GameObject* cam = scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>()->backgroundColor = ui::background;
  GameObject* canvas = scenes::AddCanvas(scene, nullptr, "TutorialCanvas", 0);
  scenes::AddLabel(scene, canvas, "Text", {0.5f, 0.6f}, {900, 200}, {}, "TUTORIAL", ui::title, ui::text,
                   TextAnchor::MiddleCenter, true);
  auto* fast = canvas->AddComponent<LoadLevelFast>();
  Button* skip = scenes::AddButton(scene, canvas, "SkipButton", {0.5f, 0}, {ui::buttonWidth, ui::buttonHeight},
                                   {0, ui::margin + ui::buttonHeight}, "SKIP", ui::panelRaised, ui::text, ui::heading);
  Ref<LoadLevelFast> load = fast;
  skip->onClick.AddListener([load] {
    if (load) load->LoadLevelInt(0);
  });
}
#endif

// What the command line asks of scene 1.
struct PlayOptions {
  bool direct = false;  // --play: straight into a game, without the menu
  bool timeMode = true;
  bool classic = false;
  int block = 1;
  bool autoplay = false;
  int games = 0;
  std::string report;
  bool botActs = true;  // false in a replay: the recorded taps stand in for the bot's
  int scores = -1;  // --scores: 1 Time, 0 Hits
  bool upload = false;
  bool aimBot = false;
  int menuMode = 2;  // the mode the bot starts from the menu: 0 Time, 1 Hits, 2 both in turn
};
PlayOptions play;

// Scene 0: the loading scene; for the bot also its walker, which outlives the scenes.
void BuildLoadingScene(Scene& scene) {
  LoadingBuilder::Build(scene);
  if (play.autoplay && !Engine::Current().PersistentScene().FindObjectOfType<PlayWalker>(true)) {
    scene.CreateObject("PlayWalker")->AddComponent<PlayWalker>()->acting = play.botActs;
  }
}

// Scene 1: the game scene: menu, field, panels and the game controller.
void BuildGameScene(Scene& scene) {
  static const BoardContent content = BoardContent::LoadShipped();
  static const ShootingContent shooting = ShootingContent::LoadShipped();
  GameSceneOptions options;
  options.startInMenu = !play.direct;
  options.currentMode = play.timeMode;
  // The bot does not wait for the menu's slow-motion start.
  options.ignoreSlowStart = play.autoplay || play.scores >= 0;
  if (play.scores >= 0 && play.upload) ScoresShortcut::StoreUploadOption(play.scores == 1);
  GameScene game = GameSceneBuilder::BuildGame(scene, content, shooting, options);
  // The back key on the menu asks before the application quits.
  QuitDialogBuilder::Build(scene, game.menu, game.goBack);
  WS::classicMode = play.classic;
  if (play.direct) {
    game.field.generator->skipLevels = play.block;
    StoredColorsData::currentValuesUnlocking = {play.timeMode ? 0 : 1, 0};
  }
  PlaySession& session = *game.session;
  session.autoplay = play.autoplay && play.botActs;
  session.modeChoice = play.direct ? (play.timeMode ? 0 : 1) : play.menuMode;
  session.aimBot = play.aimBot;
  session.games = play.games;
  session.reportPath = play.report;
  if (play.scores >= 0) ScoresShortcut::Add(scene, game, play.scores == 1);
}

// The play-shaping flags of this run, as a recording keeps them (the window's or picture's size
// is added once it is known). A new flag that changes the game belongs here and in
// Replay::IsRecordedFlag's list, or its runs replay as another game.
std::vector<std::string> RecordedFlags(int firstScene) {
  std::vector<std::string> flags;
  if (play.direct) flags.insert(flags.end(), {"--play", play.timeMode ? "time" : "hits"});
  if (play.classic) flags.push_back("--classic");
  if (play.block != 1) flags.insert(flags.end(), {"--block", std::to_string(play.block)});
  if (play.autoplay) flags.push_back("--autoplay");
  if (play.games > 0) flags.insert(flags.end(), {"--games", std::to_string(play.games)});
  if (play.aimBot) flags.insert(flags.end(), {"--bot", "aim"});
  if (play.menuMode != 2) flags.insert(flags.end(), {"--mode", play.menuMode == 0 ? "time" : "hits"});
  if (firstScene != 0 && !play.direct) flags.insert(flags.end(), {"--scene", std::to_string(firstScene)});
  return flags;
}

}  // namespace
}  // namespace inward

int main(int argc, char** argv) {
  using namespace inward;
  LaunchOptions launch;
  CommandLine commandLine("inward", "a brick breaker on a hex board");
  Application::AddStandardOptions(commandLine, launch);
  int firstScene = 0;
  commandLine.AddOption("--play", "time|hits", "straight into a game of that mode (scene 1)", [&](const std::string& v) {
    if (v != "time" && v != "hits") return false;
    play.timeMode = v == "time";
    play.direct = true;
    firstScene = 1;
    return true;
  });
  commandLine.AddFlag("--classic", "with --play: the classic variant", [&] { play.classic = true; });
  commandLine.AddOption("--block", "N", "with --play: start at block N (1..999, default 1)", [&](const std::string& v) {
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (!end || *end || n < 1 || n > 999) return false;
    play.block = static_cast<int>(n);
    return true;
  });
  commandLine.AddFlag("--autoplay",
                      "the game plays itself from the loading scene: tutorial, menu, start buttons, automatic "
                      "shooting, panels",
                      [&] { play.autoplay = true; });
  commandLine.AddOption("--games", "N", "with --autoplay: stop after N games", [&](const std::string& v) {
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (!end || *end || n < 1 || n > 100000) return false;
    play.games = static_cast<int>(n);
    return true;
  });
  commandLine.AddOption("--bot", "aim|auto",
                        "with --autoplay: auto taps the launcher (automatic shooting, the default); aim "
                        "chooses each turn's direction by flying it on a copy of the board",
                        [&](const std::string& v) {
                          if (v != "aim" && v != "auto") return false;
                          play.aimBot = v == "aim";
                          return true;
                        });
  commandLine.AddOption("--mode", "time|hits", "with --autoplay: start only that mode from the menu",
                        [&](const std::string& v) {
                          if (v != "time" && v != "hits") return false;
                          play.menuMode = v == "time" ? 0 : 1;
                          return true;
                        });
  commandLine.AddOption("--report", "FILE", "write a JSON report of the games and turns played, and a summary (with --scores: the panel's texts)",
                        [&](const std::string& v) {
                          if (v.empty()) return false;
                          play.report = v;
                          return true;
                        });
  commandLine.AddOption("--scores", "time|hits", "the game scene, then that mode's high-score panel", [&](const std::string& v) {
    if (v != "time" && v != "hits") return false;
    play.scores = v == "time" ? 1 : 0;
    firstScene = 1;
    return true;
  });
  commandLine.AddFlag("--upload", "with --scores: switch that mode's score upload on first", [&] { play.upload = true; });
  commandLine.AddOption("--scene", "N", "start in scene N: 0 loading, 1 the game, 2 the tutorial (default 0)",
                        [&](const std::string& v) {
                          if (v != "0" && v != "1" && v != "2") return false;
                          firstScene = v[0] - '0';
                          return true;
                        });
  std::string recordPath, replayPath;
  bool replayForce = false;
  commandLine.AddOption("--record", "FILE", "record the run (seed, flags, every frame's delta and input) in FILE",
                        [&](const std::string& v) {
                          if (v.empty()) return false;
                          recordPath = v;
                          return true;
                        });
  commandLine.AddOption("--replay", "FILE", "play a recording back and check that it reaches the same result",
                        [&](const std::string& v) {
                          if (v.empty()) return false;
                          replayPath = v;
                          return true;
                        });
  commandLine.AddFlag("--replay-force", "with --replay: play a recording of another build or other assets anyway",
                      [&] { replayForce = true; });
  std::vector<ScriptedStep> script;
  ScriptedInput::AddOptions(commandLine, script);
  if (const CommandLine::Result r = commandLine.Parse(argc, argv, std::cout, std::cerr); !r.run) return r.exitCode;

  std::optional<ReplayData> recording;
  if (!replayPath.empty()) {
    // The game is the recording's: its flags and seed, nothing of this command line's.
    if (!recordPath.empty() || play.direct || play.classic || play.block != 1 || play.autoplay || play.games > 0 ||
        play.aimBot || play.menuMode != 2 || firstScene != 0 || launch.hasSeed || launch.sizeGiven || !script.empty()) {
      std::cerr << "inward: --replay plays the recording's own game: it takes no --record, --play, --classic, --block, "
                   "--autoplay, --bot, --mode, --games, --scene, --seed, --size or scripted input\n";
      return 2;
    }
    std::string why;
    recording = Replay::Read(replayPath, &why);
    if (!recording) {
      std::cerr << "inward: cannot replay " << replayPath << ": " << why << "\n";
      Debug::LogError("REPLAY: THE RECORDING (" + replayPath + ") CANNOT BE PLAYED: " + why);
      return 1;
    }
    std::ostringstream ignored, err;
    if (const CommandLine::Result r = commandLine.Parse(recording->flags, ignored, err); !r.run) {
      // The parser's first line says what is wrong; the usage after it is not the reader's business here.
      const std::string first = err.str().substr(0, err.str().find('\n'));
      std::cerr << "inward: cannot replay " << replayPath << ": its flags do not parse (" << first << ")\n";
      Debug::LogError("REPLAY: THE RECORDING (" + replayPath + ") CARRIES FLAGS THAT DO NOT PARSE");
      return 1;
    }
    launch.hasSeed = true;
    launch.seed = recording->seed;
    play.botActs = false;
    // The recording decides when the run ends, not a screenshot's time.
    if (launch.seconds < 0) launch.seconds = 1e12;
  }

  Application app(launch);
  std::unique_ptr<ReplayRecorder> recorder;
  std::unique_ptr<ReplayPlayer> player;
  std::pair<int, int> recordedScreen;
  if (recording) {
    std::vector<std::string> forcedAway;
    const std::vector<std::string> refusals =
        recording->Refusals(Replay::BuildIdentity(), Replay::AssetFingerprint(AssetsFolder()),
                            Replay::SaveFingerprint(Files::PersistentDataPath()), replayForce, &forcedAway);
    for (const std::string& f : forcedAway) std::cerr << "inward: replaying anyway, though " << f << "\n";
    if (!refusals.empty()) {
      std::cerr << "inward: will not replay " << replayPath << ":\n";
      for (const std::string& line : refusals) std::cerr << "  " << line << "\n";
      std::cerr << "(--replay-force plays a recording of another build or other assets; the saves must be the "
                   "recording's)\n";
      Debug::LogError("REPLAY REFUSED: " + refusals.front());
      return 1;
    }
    recordedScreen = {recording->screenWidth, recording->screenHeight};
    player = std::make_unique<ReplayPlayer>(app, std::move(*recording));
    app.SetFrameObserver(player.get());
  } else if (!recordPath.empty()) {
    ReplayData header;
    header.build = Replay::BuildIdentity();
    header.version = Application::Version();
    header.assets = Replay::AssetFingerprint(AssetsFolder());
    header.seed = app.Seed();
    header.headless = launch.headless;
    // Before the game has read (or written) a save.
    header.saves = Replay::SaveFingerprint(Files::PersistentDataPath());
    recorder = std::make_unique<ReplayRecorder>(app, std::move(header));
    app.SetFrameObserver(recorder.get());
  }
  // A portrait game: in a landscape window the picture keeps 9:16 between black bars.
  app.GetEngine().Service<Renderer>().SetMaxAspect(9.f / 16.f);
  // Each scene's builder notes its index first, for the report's walk through the scenes.
  // (the game scene's panels are the session's to note).
  const auto recorded = [](int index, const char* panel, void (*build)(Scene&)) {
    return [index, panel, build](Scene& scene) {
      PlayRecord::EnterScene(index);
      if (panel) PlayRecord::Panel(panel);
      build(scene);
    };
  };
  SceneManager& scenes = app.GetEngine().scenes;
  // The game scene builds within a frame; two frames of load are enough for the progress to show
  // and keep the cold start to the menu short.
  scenes.asyncLoadFrames = 2;
  scenes.RegisterScene(0, "Loading", recorded(0, "loading", BuildLoadingScene));
  scenes.RegisterScene(1, "Game", recorded(1, nullptr, BuildGameScene));
#if __has_include("app/scenes/TutorialBuilder.h")
  scenes.RegisterScene(2, "Tutorial", recorded(2, "tutorial", TutorialBuilder::Build));
#else
  scenes.RegisterScene(2, "Tutorial", recorded(2, "tutorial", BuildTutorialStandIn));
#endif
  // The colour unlocks are read once a run, before the first scene (not from a folder that is
  // refused: Start says why and nothing there is touched).
  if (app.Usable()) StoredColorsData::RunAtStart();
  if (!app.Start(firstScene)) return 1;
  // After Start: the picture's size is known (taps are given from its top-left), and no frame has
  // run yet.
  if (!script.empty()) app.GetEngine().Service<ScriptedInput>().Schedule(script);
  if (recorder) {
    const Renderer& renderer = app.GetEngine().Service<Renderer>();
    ReplayData& header = recorder->Data();
    header.flags = RecordedFlags(firstScene);
    header.flags.insert(header.flags.end(),
                        {"--size", std::to_string(renderer.OutputWidth()) + "x" + std::to_string(renderer.ScreenHeight())});
    header.screenWidth = renderer.ScreenWidth();
    header.screenHeight = renderer.ScreenHeight();
  }
  if (player) {
    // Pointer positions are screen pixels: on another screen size the taps land elsewhere.
    const Renderer& renderer = app.GetEngine().Service<Renderer>();
    if (renderer.ScreenWidth() != recordedScreen.first || renderer.ScreenHeight() != recordedScreen.second) {
      std::cerr << "inward: the screen is " << renderer.ScreenWidth() << "x" << renderer.ScreenHeight()
                << ", the recording's was " << recordedScreen.first << "x" << recordedScreen.second
                << ": the replay may go another way\n";
    }
  }
  const int code = app.Run();
  if (recorder && !recorder->Finish(recordPath)) return code == 0 ? 1 : code;
  if (player) {
    const int outcome = player->Outcome(std::cout, std::cerr);
    return outcome != 0 ? outcome : code;
  }
  return code;
}
