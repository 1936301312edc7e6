/*
 * Builds the loading screen's objects once and then hands over: nothing here runs per frame. Build
 * makes the camera first, then the canvas with the mark, labels and bar, and last a separate root
 * object whose LoadingMainGame receives pointers to the progress label, version label and bar.
 * That component must come last because it needs those pieces. The scene owns every object, so the
 * returned pointers hold only while the scene does.
 */
#include "app/scenes/LoadingBuilder.h"

#include <cmath>

#include "app/scenes/UiPieces.h"
#include "game/UiStyle.h"
#include "menus/LoadingMainGame.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace inward {

namespace {

using namespace scenes;

// The mark: a hexagon flower around the launcher, its petals in the bricks' colours.
void AddMark(Scene& scene, GameObject* parent) {
  // The box leaves room for the petals: the one straight above the middle reaches 163.68 + 88,
  // about 252 units, within the half-size of 280.
  GameObject* mark = AddRect(scene, parent, "Mark", {0.5f, 0.5f}, {560, 560}, {0, 330});
  const float cell = 176;  // pointy-top hexes: neighbours sit `spacing` apart
  const float spacing = cell * 0.93f;
  const Color petals[6] = {ui::timeAccent, ui::hitsAccent, ui::danger,
                           Color::FromBytes(46, 204, 113), ui::classicAccent, Color::FromBytes(26, 188, 156)};
  // Display text only; nothing is computed from these numbers. Each entry pairs with the petal
  // colour at the same index, so both arrays need six.
  const int energies[6] = {7, 12, 3, 9, 5, 4};
  for (int i = 0; i < 6; ++i) {
    // Sixty-degree steps starting at 30, in radians: i = 0 lands at about (142, 82), i = 1
    // straight up at (0, 164). Adjacent petals are then as far from each other as from the middle.
    const float a = (30.f + 60.f * static_cast<float>(i)) * 3.14159265f / 180.f;
    GameObject* hex = AddRect(scene, mark, "Petal", {0.5f, 0.5f}, {cell, cell},
                              {spacing * std::cos(a), spacing * std::sin(a)});
    UiImage* image = AddFill(*hex, petals[i], 0);
    image->sprite = Sprite::Hexagon(false);
    image->raycastTarget = false;
    AddLabel(scene, hex, "Energy", {0.5f, 0.5f}, {cell, cell}, {}, std::to_string(energies[i]), ui::heading,
             ui::text, TextAnchor::MiddleCenter, true);
  }
  GameObject* centre = AddRect(scene, mark, "Launcher", {0.5f, 0.5f}, {cell * 0.8f, cell * 0.8f});
  UiImage* ring = AddFill(*centre, ui::text, 0);
  ring->sprite = Sprite::Shape(SpriteShape::Ring);
  // Set after the sprite is assigned, since that assignment replaces the whole sprite, thickness
  // included.
  ring->sprite.thickness = 0.28f;
  ring->raycastTarget = false;
  GameObject* dot = AddRect(scene, centre, "Ball", {0.5f, 0.5f}, {cell * 0.22f, cell * 0.22f});
  AddFill(*dot, ui::text, 0)->sprite = Sprite::Shape(SpriteShape::Circle);
}

}  // namespace

LoadingBuilder::Pieces LoadingBuilder::Build(Scene& scene, bool load) {
  Pieces p;
  GameObject* cam = scene.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform.SetPosition({0, 0, -10});
  Camera* camera = cam->AddComponent<Camera>();
  // Half the visible height, so the view spans 11.1 world units from top to bottom.
  camera->orthographicSize = 5.55f;
  camera->backgroundColor = ui::background;

  p.canvas = AddCanvas(scene, nullptr, "LoadingCanvas", 0);
  AddMark(scene, p.canvas);
  AddLabel(scene, p.canvas, "Title", {0.5f, 0.5f}, {1000, 170}, {0, -40}, "INWARD", ui::display * 0.8f, ui::text,
           TextAnchor::MiddleCenter, true);
  AddLabel(scene, p.canvas, "Tagline", {0.5f, 0.5f}, {1000, 70}, {0, -150}, "Hold the centre", ui::caption,
           ui::textDim);

  // The bar: a dim track with the fill over it, the fill's pivot at its left end so its scale
  // grows it rightward from there.
  GameObject* track = AddRect(scene, p.canvas, "BarTrack", {0.5f, 0.5f}, {barWidth, barHeight}, {0, -420});
  AddFill(*track, ui::panelRaised, 0.5f)->raycastTarget = false;
  GameObject* fill = scene.CreateObject("BarFill", track);
  p.bar = fill->AddComponent<RectTransform>();
  p.bar->anchorMin = {0, 0.5f};
  p.bar->anchorMax = {0, 0.5f};
  p.bar->pivot = {0, 0.5f};
  p.bar->sizeDelta = {barWidth, barHeight};
  AddFill(*fill, ui::timeAccent, 0.5f)->raycastTarget = false;
  // Starts empty. Only x changes the filled length, so y and z stay 1: an x of 0.5 would show 360
  // of the 720 units.
  fill->transform.SetLocalScale({0, 1, 1});
  p.progressText = AddLabel(scene, p.canvas, "Progress", {0.5f, 0.5f}, {600, 90}, {0, -340}, "00%", ui::body,
                            ui::text, TextAnchor::MiddleCenter, true);

  p.versionText = AddLabel(scene, p.canvas, "Version", {0.5f, 0}, {600, 60}, {0, ui::margin + 30}, "", ui::small,
                           ui::textDim);

  GameObject* control = scene.CreateObject("LoadingControl");
  p.loading = control->AddComponent<LoadingMainGame>();
  p.loading->sourceTxt = p.progressText;
  p.loading->version = p.versionText;
  p.loading->scaleRect = p.bar;
  p.loading->load = load;
  return p;
}

}  // namespace inward
