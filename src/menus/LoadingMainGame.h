#pragma once
// LoadingMainGame: the loading scene's one component. It shows the version ("Ver. 0.1.0"), then
// asks the first-run file whether "Tut" is new: the very first start loads the tutorial (scene 2),
// every later one the game scene (scene 1). The load runs asynchronously with its activation held
// back while the progress text ("D2" of ceil(progress x 111), then "%") and the bar's horizontal
// scale (progress x 1.11) follow it; at 0.89 the text reads "100%", the bar is full, and the scene
// activates when `load` allows it (with `load` false the loading scene stays on "100%").
//
//   auto* loading = object->AddComponent<LoadingMainGame>();
//   loading->sourceTxt = percentText; loading->version = versionText; loading->scaleRect = barFill;
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"

namespace inward {

class RectTransform;
class UiText;

class LoadingMainGame : public Component {
public:
  static constexpr int gameScene = 1;
  static constexpr int tutorialScene = 2;
  static constexpr float doneProgress = 0.89f;

  Ref<UiText> sourceTxt;
  Ref<UiText> version;
  Ref<RectTransform> scaleRect;  // its pivot sits at its left edge, so the bar grows rightward
  bool load = true;
  std::shared_ptr<AsyncOperation> asyncOperation;

  Routine LoadScene();
  // The display for the load's present progress (nothing without a load).
  void UpdateText();
  // ceil(progress x 111) with at least two digits, then "%": 0.5 -> "56%", 0.05 -> "06%".
  static std::string ProgressText(float progress);

protected:
  void Start() override;

private:
  void SetBar(float scale);
};

}  // namespace inward
