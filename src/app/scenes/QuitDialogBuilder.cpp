#include "app/scenes/QuitDialogBuilder.h"

#include "app/scenes/UiPieces.h"
#include "flow/PopUpOptions.h"
#include "flow/PopUpScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/io/Debug.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiText.h"
#include "toolkit/ButtonInvoke.h"

namespace inward {

void QuitDialogBuilder::Ask(PopUpScript& popUp) {
  // The window may last have shown the continue offer: the information line is this question's.
  if (popUp.infoText) popUp.infoText->gameObject->SetActive(true);
  if (auto* offer = popUp.gameObject->GetComponentInChildren<PopUpOptions>(true)) offer->gameObject->SetActive(false);
  popUp.ProgramButtonsClear();
  popUp.ConfigurateInfoText("Quit the game?");
  popUp.ConfigurateButtonsText("QUIT", "STAY");
  Ref<PopUpScript> dialog = &popUp;
  popUp.ProgramButtonsDouble(
      [] {
        Debug::Log("QUIT: THE PLAYER LEFT FROM THE MENU");
        Engine::Current().Quit();
      },
      [dialog] {
        if (dialog) dialog->Hiding();
      });
  popUp.ShowTwoButtons(true);
  popUp.Showing();
}

QuitDialogBuilder::Pieces QuitDialogBuilder::Build(Scene& scene, GameObject* menuRoot, ButtonInvoke* goBack,
                                                   PopUpScript* popUp) {
  Pieces p;
  p.popUp = popUp ? popUp : scene.FindObjectOfType<PopUpScript>(true);
  // No rect, no graphic: nothing to see or tap, only the back key reaches it.
  GameObject* ask = scene.CreateObject("QuitAskButton", menuRoot);
  p.askButton = ask->AddComponent<Button>();
  Ref<PopUpScript> dialog = p.popUp;
  p.askButton->onClick.AddListener([dialog] {
    if (!dialog) {
      Debug::LogWarning("QUIT: THE SCENE HAS NO DIALOG TO ASK WITH");
      return;
    }
    // A second back press while the question grows in must not restart it.
    if (dialog->gameObject->ActiveSelf()) return;
    Ask(*dialog);
  });
  if (goBack) {
    if (p.popUp && p.popUp->cancelButton) goBack->goBackButtons.insert(goBack->goBackButtons.begin(), p.popUp->cancelButton);
    goBack->goBackButtons.push_back(p.askButton);
  }
  return p;
}

}  // namespace inward
