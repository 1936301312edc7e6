// inward: the game. Windowed by default; --headless runs it without a window (see --help).
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/PlaySession.h"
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

// What scene 1 plays until the game controller and the menu stand in front of it.
struct PlayOptions {
  bool timeMode = true;
  bool classic = false;
  int block = 1;
  bool autoplay = false;
  std::string report;
};
PlayOptions play;

// Scene 1: the game scene, playing games in the chosen mode from the chosen block.
void BuildGameScene(Scene& scene) {
  static const BoardContent content = BoardContent::LoadShipped();
  static const ShootingContent shooting = ShootingContent::LoadShipped();
  GameSceneBuilder::AddCamera(scene, content);
  FieldScene field = GameSceneBuilder::Build(scene, content, shooting);
  auto* session = PlaySession::AddTo(scene, field);
  session->timeMode = play.timeMode;
  session->classic = play.classic;
  session->startBlock = play.block;
  session->autoplay = play.autoplay;
  session->reportPath = play.report;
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
  commandLine.AddFlag("--autoplay", "automatic shooting from the start: the game plays its own turns",
                      [&] { play.autoplay = true; });
  commandLine.AddOption("--report", "FILE", "write a JSON report of the turns played (one entry a turn, a summary)",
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
  app.GetEngine().scenes.RegisterScene(0, "Loading", BuildPlaceholderScene);
  app.GetEngine().scenes.RegisterScene(1, "Game", BuildGameScene);
  if (!app.Start(firstScene)) return 1;
  return app.Run();
}
