#include "flow/NewMainControl.h"

#include "game/ModePanelRole.h"

namespace inward {

ModePanelRole* NewMainControl::Panel(const Ref<Component>& panel) const {
  Component* c = panel.Get();
  return c ? c->gameObject->GetComponent<ModePanelRole>() : nullptr;
}

void NewMainControl::ShowTheMenu(bool value) {
  if (ModePanelRole* p = Panel(modeTime)) p->MenuRefresh();
  if (ModePanelRole* p = Panel(modeHits)) p->MenuRefresh();
  for (const Ref<GameObject>& o : showMenu)
    if (o) o->SetActive(value);
}

void NewMainControl::ShowTheGame(bool value) {
  for (const Ref<GameObject>& o : showGame)
    if (o) o->SetActive(value);
}

// The rest of the controller lands with the start-up sequence.
void NewMainControl::LoadGameTime() {}
void NewMainControl::LoadGameHits() {}
void NewMainControl::ShowHighScoreTimes() {}
void NewMainControl::ShowHighScoreHits() {}
void NewMainControl::HighScoresExit() {}
void NewMainControl::LoadingStart() {}
void NewMainControl::InitiateBlackScreen() {}
void NewMainControl::FixCameraSize() {}
float NewMainControl::CameraSizeFor(float) { return 5.55f; }
void NewMainControl::UploadScoreInitiation(const std::string&, const std::string&, int) {}
void NewMainControl::LoadWorldState() {}
void NewMainControl::Start() {}
void NewMainControl::Update() {}

}  // namespace inward
