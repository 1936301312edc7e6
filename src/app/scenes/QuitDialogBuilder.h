#pragma once
// QuitDialogBuilder: the back key (Escape) on the menu asks before the application quits. It adds
// an invisible back button under the menu's root (so it only counts while the menu shows) and puts
// it last in the controller's back-button list; pressing it opens the scene's modal dialog
// (PopUpScript, PopUpBuilder's window) with "Quit the game?", QUIT (the application quits) and
// STAY (the dialog shrinks away). The dialog's cancel button goes first in the list, so the back
// key on an open dialog closes it.
//
//   GameScene game = GameSceneBuilder::BuildGame(scene, content, shooting, options);
//   QuitDialogBuilder::Build(scene, game.menu, game.goBack);
namespace inward {

class Button;
class ButtonInvoke;
class GameObject;
class PopUpScript;
class Scene;

class QuitDialogBuilder {
public:
  struct Pieces {
    Button* askButton = nullptr;  // "QuitAskButton" under the menu's root
    PopUpScript* popUp = nullptr; // the scene's dialog, or null when the scene has none
  };

  // `popUp` null: the scene's own dialog (found, inactive included). Without a dialog the back
  // key on the menu does nothing (logged).
  static Pieces Build(Scene& scene, GameObject* menuRoot, ButtonInvoke* goBack, PopUpScript* popUp = nullptr);
  // The dialog's texts and actions for the question; then it grows in.
  static void Ask(PopUpScript& popUp);
};

}  // namespace inward
