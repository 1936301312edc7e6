// inward: the game. Windowed by default; --headless runs it without a window (see --help).
#include <iostream>

#include "app/FieldPreview.h"
#include "app/scenes/GameSceneBuilder.h"
#include "field/BoardContent.h"
#include "field/BricksGenerator.h"
#include "flow/GameOverPanel.h"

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

// Scene 1 until the game controller exists: the play field running its level cycle on its own.
void BuildFieldPreviewScene(Scene& scene) {
  static const BoardContent content = BoardContent::LoadShipped();
  GameSceneBuilder::AddCamera(scene, content);
  FieldScene field = GameSceneBuilder::Build(scene, content);
  auto* preview = scene.CreateObject("FieldPreview")->AddComponent<FieldPreview>();
  preview->generator = field.generator;
  preview->gameOver = field.gameOver;
}

}  // namespace
}  // namespace inward

int main(int argc, char** argv) {
  using namespace inward;
  LaunchOptions launch;
  CommandLine commandLine("inward", "a brick breaker on a hex board");
  Application::AddStandardOptions(commandLine, launch);
  int firstScene = 0;
  commandLine.AddOption("--scene", "N", "start in scene N: 0 the title, 1 the play field preview (default 0)",
                        [&](const std::string& v) {
                          if (v != "0" && v != "1") return false;
                          firstScene = v[0] - '0';
                          return true;
                        });
  if (const CommandLine::Result r = commandLine.Parse(argc, argv, std::cout, std::cerr); !r.run) return r.exitCode;

  Application app(launch);
  app.GetEngine().scenes.RegisterScene(0, "Loading", BuildPlaceholderScene);
  app.GetEngine().scenes.RegisterScene(1, "Game", BuildFieldPreviewScene);
  if (!app.Start(firstScene)) return 1;
  return app.Run();
}
