// inward: the game. Windowed by default; --headless runs it without a window (see --help).
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/PlaySession.h"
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
  bool aimBot = false;
  int menuMode = 2;  // the mode the bot starts from the menu: 0 Time, 1 Hits, 2 both in turn
};
PlayOptions play;

// Scene 0: the loading scene; for the bot also its walker, which outlives the scenes.
void BuildLoadingScene(Scene& scene) {
  LoadingBuilder::Build(scene);
  if (play.autoplay && !Engine::Current().PersistentScene().FindObjectOfType<PlayWalker>(true)) {
    scene.CreateObject("PlayWalker")->AddComponent<PlayWalker>();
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
  options.ignoreSlowStart = play.autoplay;
  GameScene game = GameSceneBuilder::BuildGame(scene, content, shooting, options);
  // The back key on the menu asks before the application quits.
  QuitDialogBuilder::Build(scene, game.menu, game.goBack);
  WS::classicMode = play.classic;
  if (play.direct) {
    game.field.generator->skipLevels = play.block;
    StoredColorsData::currentValuesUnlocking = {play.timeMode ? 0 : 1, 0};
  }
  PlaySession& session = *game.session;
  session.autoplay = play.autoplay;
  session.modeChoice = play.direct ? (play.timeMode ? 0 : 1) : play.menuMode;
  session.aimBot = play.aimBot;
  session.games = play.games;
  session.reportPath = play.report;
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
  commandLine.AddOption("--report", "FILE", "write a JSON report of the games and turns played, and a summary",
                        [&](const std::string& v) {
                          if (v.empty()) return false;
                          play.report = v;
                          return true;
                        });
  commandLine.AddOption("--scene", "N", "start in scene N: 0 loading, 1 the game, 2 the tutorial (default 0)",
                        [&](const std::string& v) {
                          if (v != "0" && v != "1" && v != "2") return false;
                          firstScene = v[0] - '0';
                          return true;
                        });
  if (const CommandLine::Result r = commandLine.Parse(argc, argv, std::cout, std::cerr); !r.run) return r.exitCode;

  Application app(launch);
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
  // The colour unlocks are read once a run, before the first scene.
  StoredColorsData::RunAtStart();
  if (!app.Start(firstScene)) return 1;
  return app.Run();
}
