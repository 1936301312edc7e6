#pragma once
// MenuBuilder: the menu of the game scene as it stands for now: the title and the two mode panels
// (Time above Hits), each with its description, its statistics and a START button. The menu's swipe,
// starting-block choice and options join it later; the panels are already the menu's NewModeComp.
namespace inward {

class GameObject;
class NewModeComp;
class Scene;

class MenuBuilder {
public:
  struct Pieces {
    GameObject* root = nullptr;  // the menu's canvas: what the controller shows and hides
    NewModeComp* time = nullptr;
    NewModeComp* hits = nullptr;
  };

  static Pieces Build(Scene& scene, GameObject* parent);
};

}  // namespace inward
