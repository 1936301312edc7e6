/*
 * Runs the loading screen as a coroutine: Start writes the version and starts LoadScene, which
 * begins an asynchronous load and has UpdateText copy its progress to the text and the bar once
 * per frame. Activation stays held back until the load reaches doneProgress and the final display
 * is set.
 */
#include "menus/LoadingMainGame.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/runtime/Application.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiText.h"
#include "state/ValueIsDetectedOnce.h"

namespace inward {

void LoadingMainGame::Start() {
  if (version) version->text = "Ver. " + Application::Version();
  StartRoutine(LoadScene());
}

std::string LoadingMainGame::ProgressText(float progress) {
  // In double: 0.5f x 111 must stay 55.5 and round up to 56, not pick up float noise above 56.
  const double percent = std::ceil(static_cast<double>(progress) * 111.0 - 1e-9);
  // Room for any int with its sign, the percent sign and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "%02d%%", static_cast<int>(percent));
  return text;
}

void LoadingMainGame::SetBar(float scale) {
  if (scaleRect) scaleRect->gameObject->transform.SetLocalScale({scale, 1, 1});
}

void LoadingMainGame::UpdateText() {
  if (!asyncOperation) return;
  const float progress = asyncOperation->progress;
  if (sourceTxt) sourceTxt->text = ProgressText(progress);
  SetBar(progress * 1.11f);
}

Routine LoadingMainGame::LoadScene() {
  co_await NextFrame();
  const bool firstStart = ValueIsDetectedOnce::DetectForever("Tut");
  asyncOperation = Engine::Current().scenes.LoadSceneAsync(firstStart ? tutorialScene : gameScene);
  // Set before the first wait, or a quick load could change scenes before "100%" is shown.
  asyncOperation->allowSceneActivation = false;
  while (asyncOperation->progress < doneProgress) {
    co_await WaitEndOfFrame();
    UpdateText();
  }
  if (sourceTxt) sourceTxt->text = "100%";
  SetBar(1);
  if (load) asyncOperation->allowSceneActivation = true;
}

}  // namespace inward
