#pragma once
// LoadingBuilder: scene 0, the loading scene: a camera over the game's dark background and one
// canvas 1080 units wide (game/UiStyle.h) holding the game's mark (seven hexagons, the launcher's
// ring in the middle) and name in the upper half, the progress text over the progress bar below
// the centre, and the version label at the bottom edge. LoadingMainGame drives the text and the
// bar and loads the next scene (the tutorial on a first start, else the game scene).
//
//   engine.scenes.RegisterScene(0, "Loading", [](Scene& s) { LoadingBuilder::Build(s); });
//
// The mark and the bar are anchored to the centre and the label to the bottom, so the layout holds
// from 9:16 to 9:21 and in a letterboxed wide window.
namespace inward {

class GameObject;
class LoadingMainGame;
class RectTransform;
class Scene;
class UiText;

class LoadingBuilder {
public:
  struct Pieces {
    LoadingMainGame* loading = nullptr;  // on "LoadingControl"
    GameObject* canvas = nullptr;        // "LoadingCanvas"
    UiText* progressText = nullptr;      // "Progress"
    RectTransform* bar = nullptr;        // "BarFill", scaled by the load
    UiText* versionText = nullptr;       // "Version"
  };

  static constexpr float barWidth = 720, barHeight = 28;

  // `load` false keeps the loading scene at "100%" (tests, pictures).
  static Pieces Build(Scene& scene, bool load = true);
};

}  // namespace inward
