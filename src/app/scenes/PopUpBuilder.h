#pragma once
// PopUpBuilder: the offer dialogs of the game scene, on a canvas of their own above every other:
// the modal dialog (PopUpScript: a full-screen shade that catches the pointer, and a centred window
// with the information line and the accept and cancel buttons) and, inside the same window, the
// continue offer's panel (PopUpOptions: the offer line, a coin and "X" + count) in place of the
// information line. Everything is built inactive; nothing opens it until the game's flow does.
//
//   PopUpBuilder::Pieces popUps = PopUpBuilder::Build(scene, root);
//   PopUpBuilder::UseOfferLayout(popUps, true);         // the continue offer instead of the line
//   popUps.offer->ChangeInfo(0); popUps.offer->Coins(coins);
//   popUps.popUp->ShowTwoButtons(true); popUps.popUp->Showing();
//
// Laid out in UiStyle's canvas units (1080 wide); the window is centred, so it holds from 9:16 to
// 9:21. The dialog's button places are the design's, times PopUpScript::layoutScale.
namespace inward {

class CoinsMaker;
class GameObject;
class PopUpOptions;
class PopUpScript;
class Scene;

class PopUpBuilder {
public:
  struct Pieces {
    GameObject* canvas = nullptr;     // "PopUpCanvas", active: the dialog's shrink-out may run on it
    PopUpScript* popUp = nullptr;     // on "PopUp" (the shade), inactive; its rt is "Window"
    GameObject* infoLine = nullptr;   // "Info", the dialog's information line
    PopUpOptions* offer = nullptr;    // on "ContinueOffer" inside the window, inactive
    CoinsMaker* coins = nullptr;      // on the canvas: the currencies, for the buttons' actions
  };

  static constexpr float windowWidth = 900, windowHeight = 620;
  static constexpr float layoutScale = 4.5f;  // canvas units per design unit of the button places
  static constexpr int sortingOrder = 40;     // above the HUD and the launcher's controls

  static Pieces Build(Scene& scene, GameObject* parent);
  // The window shows the continue offer (true) or the information line (false).
  static void UseOfferLayout(const Pieces& pieces, bool offer);
};

}  // namespace inward
