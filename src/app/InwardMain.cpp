// inward: the game. Windowed by default; --headless runs it without a window (see --help).
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/PlaySession.h"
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

// Scene 0 until the loading scene is built: the name over a dark field and a few hexes.
void BuildPlaceholderScene(Scene& scene) {
  GameObject* cam = scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  Camera* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = 5.55f;
  camera->backgroundColor = Color::FromBytes(18, 20, 28);

  const struct {
    Vector2 at;
    Color color;
    int number;
  } hexes[] = {{{-0.87f, -1.5f}, Color::FromBytes(231, 76, 60), 12},
               {{0.87f, -1.5f}, Color::FromBytes(52, 152, 219), 7},
               {{0.f, -3.0f}, Color::FromBytes(46, 204, 113), 3}};
  for (const auto& h : hexes) {
    GameObject* cell = scene.CreateObject("Hex");
    cell->transform.SetPosition(h.at);
    auto* sprite = cell->AddComponent<SpriteRenderer>();
    sprite->sprite = Sprite::Hexagon(false);
    sprite->size = {1.9f, 1.9f};
    sprite->color = h.color;
    GameObject* number = scene.CreateObject("Number", cell);
    auto* text = number->AddComponent<WorldText>();
    text->text = std::to_string(h.number);
    text->fontSize = 0.6f;
    text->bold = true;
    text->sortingOrder = 1;
  }

  GameObject* canvasObject = scene.CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  GameObject* title = scene.CreateObject("Title", canvasObject);
  auto* rect = title->AddComponent<RectTransform>();
  rect->Place({0.5f, 0.62f}, {1000, 300});
  auto* label = title->AddComponent<UiText>();
  label->text = "Inward";
  label->fontSize = 180;
  label->bold = true;
  label->color = Color::FromBytes(236, 240, 241);
}

// What the command line asks of scene 1.
struct PlayOptions {
  bool direct = false;  // --play: straight into a game, without the menu
  bool timeMode = true;
  bool classic = false;
  int block = 1;
  bool autoplay = false;
  int games = 0;
  std::string report;
};
PlayOptions play;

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
  WS::classicMode = play.classic;
  if (play.direct) {
    game.field.generator->skipLevels = play.block;
    StoredColorsData::currentValuesUnlocking = {play.timeMode ? 0 : 1, 0};
  }
  PlaySession& session = *game.session;
  session.autoplay = play.autoplay;
  session.modeChoice = play.direct ? (play.timeMode ? 0 : 1) : 2;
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
  commandLine.AddFlag("--autoplay", "the game plays itself: start buttons, automatic shooting, panels",
                      [&] {
                        play.autoplay = true;
                        firstScene = 1;
                      });
  commandLine.AddOption("--games", "N", "with --autoplay: stop after N games", [&](const std::string& v) {
    char* end = nullptr;
    const long n = std::strtol(v.c_str(), &end, 10);
    if (!end || *end || n < 1 || n > 100000) return false;
    play.games = static_cast<int>(n);
    return true;
  });
  commandLine.AddOption("--report", "FILE", "write a JSON report of the games and turns played, and a summary",
                        [&](const std::string& v) {
                          if (v.empty()) return false;
                          play.report = v;
                          return true;
                        });
  commandLine.AddOption("--scene", "N", "start in scene N: 0 the title, 1 the game (default 0)",
                        [&](const std::string& v) {
                          if (v != "0" && v != "1") return false;
                          firstScene = v[0] - '0';
                          return true;
                        });
  if (const CommandLine::Result r = commandLine.Parse(argc, argv, std::cout, std::cerr); !r.run) return r.exitCode;

  Application app(launch);
  // A portrait game: in a landscape window the picture keeps 9:16 between black bars.
  app.GetEngine().Service<Renderer>().SetMaxAspect(9.f / 16.f);
  app.GetEngine().scenes.RegisterScene(0, "Loading", BuildPlaceholderScene);
  app.GetEngine().scenes.RegisterScene(1, "Game", BuildGameScene);
  // The colour unlocks are read once a run, before the first scene.
  StoredColorsData::RunAtStart();
  if (!app.Start(firstScene)) return 1;
  return app.Run();
}
